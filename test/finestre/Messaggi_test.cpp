// Le finestre di messaggio: aiuto, About e l'avviso di una corsa rifiutata,
// lette mentre sono aperte.
#include <gtest/gtest.h>

#include <thread>

#include <QAction>
#include <QRegularExpression>
#include <QMenu>
#include <QMenuBar>

#include "Ambiente.h"
#include "NumeriPrimi.h"
#include "Risorse.h"
#include "versione.h"

using ambiente::Cornice;
using ambiente::LeggiScatola;
using ambiente::Scatola;
using ambiente::Svuota;

using ambiente::Scegli;

namespace {

// Common check for the boxes opened in these tests: shown, no title, no icon, a single OK button,
// plain text, owned by the frame. It uses EXPECT, not ASSERT, so one wrong property does not hide
// the others and the caller goes on to check the text.
void ComeLaScatolaDelProgramma(const Scatola& s, DMDIFrame* cornice) {
    EXPECT_TRUE(s.vista);
    EXPECT_EQ(s.titolo, "");
    EXPECT_EQ(s.icona, QMessageBox::NoIcon);
    EXPECT_EQ(s.pulsanti, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(s.quantiPulsanti, 1);
    EXPECT_EQ(s.formato, Qt::PlainText);
    EXPECT_EQ(s.proprietario, cornice);
}

}  // namespace

TEST_F(Cornice, AiutoSetteRigheEsatte) {
    const Scatola s = LeggiScatola([&] { Scegli(cornice, CM_AIUTO); });
    ComeLaScatolaDelProgramma(s, cornice);
    // The whole text is compared character by character, so the space before the second line break
    // and the three-space indent of the continuation line are part of what is expected.
    const QString atteso =
        "Questo programma calcola i numeri primi facendo uso\n"
        "del crivello di Eratostene. In pratica ripete ciclicamente le seguenti operazioni: \n"
        "\n"
        "1) crea una pagina di numeri consecutivi di 1000 elementi\n"
        "2) selezionando uno ad uno i numeri primi gia' calcolati elimina tutti quelli\n"
        "   della pagina che sono divisibili per quello scelto.\n"
        "3) aggiunge i numeri primi rimasti a quelli gia' calcolati.";
    EXPECT_EQ(s.testo, atteso);
    // Six line breaks split into seven pieces, and the empty line after the introduction counts as
    // one of them.
    EXPECT_EQ(s.testo.split('\n').size(), 7);
    EXPECT_TRUE(cornice->isVisible());
}

TEST_F(Cornice, AboutCinqueRighe) {
    const Scatola s = LeggiScatola([&] { Scegli(cornice, CM_ABOUT); });
    ComeLaScatolaDelProgramma(s, cornice);
    const QStringList righe = s.testo.split('\n');
    // This one is an ASSERT because the lines below index righe[0] to righe[4]; with fewer lines
    // those accesses would run past the end of the list.
    ASSERT_EQ(righe.size(), 5) << s.testo.toStdString();
    // Riconoscimento agli autori, che finisce con uno spazio solo.
    EXPECT_FALSE(righe[0].trimmed().isEmpty());
    EXPECT_TRUE(righe[0].endsWith(' '));
    EXPECT_FALSE(righe[0].endsWith("  "));
    EXPECT_FALSE(righe[0].startsWith(' '));
    // The version must close the line, followed by its single space: with VERSIONE equal to
    // "1.2.3" the line ends in ", versione 1.2.3 ".
    EXPECT_TRUE(righe[0].endsWith(QString(", versione ") + VERSIONE + " ")) << righe[0].toStdString();
    EXPECT_EQ(righe[1], "");
    // Licenza con l'anno, rientro di tre spazi.
    EXPECT_TRUE(righe[2].startsWith("   ") && !righe[2].startsWith("    "));
    // Matches a whole four-digit year from 1900 to 2099, so the test does not depend on which year
    // the licence line carries.
    EXPECT_TRUE(righe[2].contains(QRegularExpression("\\b(19|20)\\d\\d\\b")));
    EXPECT_TRUE(righe[2].contains("licenza MIT"));
    EXPECT_FALSE(s.testo.contains("riservati"));
    EXPECT_EQ(righe[3], "");
    EXPECT_TRUE(righe[4].startsWith("   ") && !righe[4].startsWith("    "));
    EXPECT_TRUE(righe[4].contains(QRegularExpression("[A-Za-z0-9._-]+@example\\.org")));
}

TEST_F(Cornice, CorsaRifiutataDettaDalThreadPrincipale) {
    // L'avviso arriva da un thread di lavoro, ma la scatola si apre solo
    // quando il thread principale serve la coda.
    auto registro = cornice->Registro();
    // The thread holds its own copy of the shared pointer and is joined at once, so the report has
    // been fully delivered to the registry before the next check.
    std::thread([registro] {
        registro->FineEsecuzione({0, Esito::FuoriIntervallo, numeroGrande(0), {}});
    }).join();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Serving the queue is what opens the box here, so Svuota is the action handed to
    // LeggiScatola, in place of the menu command used by the tests above.
    const Scatola s = LeggiScatola([] { Svuota(); });
    ComeLaScatolaDelProgramma(s, cornice);
    EXPECT_TRUE(s.testo.contains("ultimo.txt")) << s.testo.toStdString();
}

TEST_F(Cornice, QualiFiniSiDiconoAllUtente) {
    // `rivendicato` is copied into the reported FineCorsa, `detto` says whether a box must open,
    // and the last two are a text that must appear in it and one that must not.
    struct Caso {
        Esito esito;
        bool rivendicato;
        bool detto;
        const char* contiene;
        const char* manca;
    };
    // Every case reports the same interval 3000001 and the same empty-file reason. That is why
    // "3000001" can be the forbidden text when nothing was claimed: the number is available, but
    // the message must not name it.
    const Caso casi[] = {
        {Esito::FuoriIntervallo, false, true, "il numero più grande", "3000001"},
        {Esito::StatoNonValido, false, true, "il file è vuoto", "3000001"},
        {Esito::ErroreFile, true, true, "3000001", "Nessun intervallo"},
        {Esito::ErroreFile, true, true, ": il file è vuoto.\nL'intervallo resta rivendicato.", "Nessun intervallo"},
        // Fallita prima di rivendicare: nessun intervallo da nominare.
        {Esito::ErroreFile, false, true, ": il file è vuoto.\nNessun intervallo è stato rivendicato.", "3000001"},
        // Lo stato che non avanza non e' un errore di file, ma si dice lo stesso.
        {Esito::NonRivendicabile, false, true, "Nessun intervallo è stato rivendicato.", "3000001"},
        {Esito::InCorso, false, false, "", ""},
        {Esito::Fatto, true, false, "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(int(c.esito));
        auto registro = cornice->Registro();
        std::thread([registro, &c] {
            FineCorsa f{0, c.esito, numeroGrande(3000001), motivi::Stato{motivi::Stato::Vizio::Vuoto}};
            f.rivendicato = c.rivendicato;
            registro->FineEsecuzione(f);
        }).join();
        const Scatola s = LeggiScatola([] { Svuota(); });
        EXPECT_EQ(s.vista, c.detto);
        // Without a box there is no text to judge, so the empty strings in the InCorso and Fatto
        // rows are never used.
        if (c.detto) {
            EXPECT_TRUE(s.testo.contains(c.contiene)) << s.testo.toStdString();
            EXPECT_FALSE(s.testo.contains(c.manca)) << s.testo.toStdString();
            // Il primo rigo dice in quale cartella.
            EXPECT_TRUE(s.testo.split('\n')[0].startsWith(
                QString::fromStdString("Nella cartella \"" + cornice->Cartella() + "\" ")))
                << s.testo.toStdString();
        }
    }
}

TEST_F(Cornice, NessunAvvisoDopoLaChiusura) {
    auto registro = cornice->Registro();
    // Uno gia' in coda quando la cornice si chiude, uno dopo.
    std::thread([registro] {
        // This report is queued while the frame is still open, so the decision not to show it must
        // hold when the queue is served, not only when the report is sent.
        registro->FineEsecuzione({0, Esito::FuoriIntervallo, numeroGrande(0), {}});
    }).join();
    cornice->close();
    std::thread([registro] {
        registro->FineEsecuzione({0, Esito::FuoriIntervallo, numeroGrande(0), {}});
    }).join();
    // Serves whatever either report may have left in the queue; a box opening here would be one
    // shown after the close.
    const Scatola s = LeggiScatola([] { Svuota(); });
    EXPECT_FALSE(s.vista);
}
