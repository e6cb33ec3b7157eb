// La cornice come la vede l'utente: titolo, cliente, menu 1 nella barra
// vera, icona 2, tabella delle risposte e tastiera.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "Ambiente.h"
#include "FAvanzamento.h"
#include "Risorse.h"

using ambiente::Cornice;
using ambiente::Svuota;

namespace {

// One expected row of the menu. A separator is written as empty text with id 0, and what is read
// from the real bar is brought to that same form before the comparison.
struct VoceAttesa {
    std::string popup;
    std::string testo;  // vuoto per il separatore
    int id;
};

// The order counts: both the bar and the resource table are compared with these rows index by
// index. The ids are plain numbers, so the comparison does not lean on the CM_ constants.
const std::vector<VoceAttesa> menuAtteso = {
    {"&File", "NuovoIntervallo1", 101},
    {"&File", "NuovoIntervallo2", 104},
    {"&File", "NuovoIntervallo3", 105},
    {"&File", "Visualizza &Avanzamento", 106},
    {"&File", "&Esci", 103},
    {"&Help", "&Aiuto Numeri Primi", 201},
    {"&Help", "", 0},
    {"&Help", "&About", 202},
};

// Looks one level down, in the popups of the bar, and gives the first action whose data equals id,
// or nullptr. Separators are skipped because data that was never set reads as 0 and would match id
// 0. Each bar entry must have a popup, since menu() is dereferenced unchecked.
QAction* Voce(DMDIFrame* cornice, int id) {
    for (QAction* titolo : cornice->menuBar()->actions())
        for (QAction* a : titolo->menu()->actions())
            if (!a->isSeparator() && a->data().toInt() == id) return a;
    return nullptr;
}

}  // namespace

TEST_F(Cornice, PreparazioneDelProgramma) {
    EXPECT_EQ(cornice->windowTitle(), "GENERATORE NUMERI PRIMI");
    EXPECT_EQ(cornice->centralWidget(), cliente);
    EXPECT_NE(dynamic_cast<DMDIClient*>(cornice->centralWidget()), nullptr);
    // L'icona della cornice e' l'icona 2.
    ASSERT_FALSE(cornice->windowIcon().isNull());
    // QImage equality also looks at the pixel format, so both sides are converted to the same one
    // first.
    EXPECT_EQ(cornice->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
              QImage(Icona(RISORSA_ICONA)).convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(cliente->FinestraAvanzamento(), nullptr);
    EXPECT_TRUE(cliente->subWindowList().isEmpty());
    const ValoriAvanzamento v = cornice->Registro()->Leggi();
    EXPECT_EQ(v.numeroIntervallo, 0);
    EXPECT_EQ(v.inizioIntervallo, 0);
    EXPECT_EQ(v.fineIntervallo, 0);
    EXPECT_EQ(v.avanzamento, 0);
}

TEST_F(Cornice, MenuNellaBarraVera) {
    std::vector<VoceAttesa> visto;
    std::vector<QAction*> azioni;
    for (QAction* titolo : cornice->menuBar()->actions()) {
        // Fatal on purpose of the next loop, which goes through the popup's pointer.
        ASSERT_NE(titolo->menu(), nullptr);
        for (QAction* a : titolo->menu()->actions()) {
            visto.push_back({titolo->text().toStdString(),
                             a->isSeparator() ? "" : a->text().toStdString(),
                             a->isSeparator() ? 0 : a->data().toInt()});
            azioni.push_back(a);
        }
    }
    // A different length must stop the test here, because the loop uses the same index on both
    // lists.
    ASSERT_EQ(visto.size(), menuAtteso.size());
    for (size_t i = 0; i < visto.size(); ++i) {
        SCOPED_TRACE("voce " + std::to_string(i));
        EXPECT_EQ(visto[i].popup, menuAtteso[i].popup);
        EXPECT_EQ(visto[i].testo, menuAtteso[i].testo);
        EXPECT_EQ(visto[i].id, menuAtteso[i].id);
        // An ordinary item with no text would look like a separator in visto; asking the action
        // itself tells the two apart.
        EXPECT_EQ(azioni[i]->isSeparator(), menuAtteso[i].testo.empty());
        // Niente grigio, niente segni di spunta, nessun acceleratore.
        EXPECT_TRUE(azioni[i]->isEnabled());
        EXPECT_FALSE(azioni[i]->isCheckable());
        EXPECT_TRUE(azioni[i]->shortcut().isEmpty());
    }
}

TEST_F(Cornice, TabellaDelMenuUno) {
    const auto voci = Menu(RISORSA_MENU);
    ASSERT_EQ(voci.size(), menuAtteso.size());
    // Same order as menuAtteso; the empty seventh name belongs to the separator.
    const std::vector<std::string> nomi = {"CM_NUOVOINTERVALLO1", "CM_NUOVOINTERVALLO2",
                                           "CM_NUOVOINTERVALLO3", "CM_AVANZAMENTO",
                                           "CM_ESCI",             "CM_AIUTO",
                                           "",                    "CM_ABOUT"};
    for (size_t i = 0; i < voci.size(); ++i) {
        EXPECT_EQ(voci[i].popup, menuAtteso[i].popup);
        // The text may be null, and comparing a null pointer with a std::string is undefined, so
        // null becomes an empty string. The name below is handled the same way.
        EXPECT_EQ(voci[i].testo ? voci[i].testo : "", menuAtteso[i].testo);
        EXPECT_EQ(voci[i].id, menuAtteso[i].id);
        EXPECT_EQ(voci[i].nome ? voci[i].nome : "", nomi[i]);
        // Rows without a name have no action to look up: Voce never returns a separator.
        if (voci[i].nome != nullptr) {
            QAction* a = Voce(cornice, voci[i].id);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->objectName().toStdString(), nomi[i]);
        }
    }
    EXPECT_TRUE(Menu(0).empty());
    EXPECT_TRUE(Menu(2).empty());
}

TEST_F(Cornice, Mnemonici) {
    // Alt+F e Alt+H aprono le tendine; in File la A e la E sono uniche.
    // In Help "&Aiuto" e "&About" condividono la A, come nel menu 1.
    std::vector<QKeySequence> barra, file;
    for (QAction* titolo : cornice->menuBar()->actions()) barra.push_back(QKeySequence::mnemonic(titolo->text()));
    EXPECT_EQ(barra, (std::vector<QKeySequence>{QKeySequence(Qt::ALT | Qt::Key_F),
                                                 QKeySequence(Qt::ALT | Qt::Key_H)}));
    for (QAction* a : cornice->menuBar()->actions()[0]->menu()->actions())
        file.push_back(QKeySequence::mnemonic(a->text()));
    // Text without an ampersand gives an empty key sequence, hence the three empty entries for the
    // interval items.
    EXPECT_EQ(file, (std::vector<QKeySequence>{{}, {}, {}, QKeySequence(Qt::ALT | Qt::Key_A),
                                                QKeySequence(Qt::ALT | Qt::Key_E)}));
}

TEST_F(Cornice, TastieraAltFPoiAApreAvanzamentoPoiEChiude) {
    cornice->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cornice));
    QTest::keyClick(cornice, Qt::Key_F, Qt::AltModifier);
    Svuota();
    QWidget* tendina = QApplication::activePopupWidget();
    ASSERT_NE(tendina, nullptr) << "Alt+F non ha aperto il menu File";
    // The letter goes to the open popup, without Alt: the frame only receives the Alt+F that opens
    // it.
    QTest::keyClick(tendina, Qt::Key_A);
    Svuota();
    ASSERT_NE(cliente->FinestraAvanzamento(), nullptr);

    // The first round opened the progress window, so the frame is made active again before the
    // second Alt+F.
    cornice->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(cornice));
    QTest::keyClick(cornice, Qt::Key_F, Qt::AltModifier);
    Svuota();
    tendina = QApplication::activePopupWidget();
    ASSERT_NE(tendina, nullptr);
    QTest::keyClick(tendina, Qt::Key_E);
    Svuota();
    EXPECT_FALSE(cornice->isVisible());
    EXPECT_TRUE(cornice->Registro()->Chiuso());
}

TEST_F(Cornice, TabellaDelleRisposte) {
    // Gli id che la tabella non ha vanno oltre senza effetto; 102 non e' usato.
    for (int id : {0, 102, 107, 200, 203, -1}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(cornice->Comando(id));
    }
    EXPECT_TRUE(cornice->isVisible());
    EXPECT_EQ(cliente->FinestraAvanzamento(), nullptr);

    EXPECT_TRUE(cornice->Comando(CM_AVANZAMENTO));
    EXPECT_NE(cliente->FinestraAvanzamento(), nullptr);
    // Exit comes last because it hides the frame. No run is in progress, so it takes effect
    // without waiting.
    EXPECT_TRUE(cornice->Comando(CM_ESCI));
    EXPECT_FALSE(cornice->isVisible());
}

// Same two commands as the table test, but started from the actions, so the link between menu item
// and handler is exercised too.
TEST_F(Cornice, VociDelMenuArrivanoAiGestori) {
    Voce(cornice, CM_AVANZAMENTO)->trigger();
    ASSERT_NE(cliente->FinestraAvanzamento(), nullptr);
    EXPECT_EQ(cliente->FinestraAvanzamento()->windowTitle(), "Avanzamento");
    Voce(cornice, CM_ESCI)->trigger();
    Svuota();
    EXPECT_FALSE(cornice->isVisible());
    EXPECT_TRUE(cornice->Registro()->Chiuso());
}

TEST(Icona, DueTreSopraCinqueGialloSuTrasparente) {
    const QString percorso = Icona(RISORSA_ICONA);
    ASSERT_FALSE(percorso.isEmpty());
    EXPECT_TRUE(Icona(1).isEmpty());
    QImage immagine(percorso);
    ASSERT_FALSE(immagine.isNull()) << percorso.toStdString();
    EXPECT_EQ(immagine.size(), QSize(32, 32));
    EXPECT_TRUE(immagine.hasAlphaChannel());
    immagine = immagine.convertToFormat(QImage::Format_ARGB32);

    std::set<QRgb> colori;
    int gialli = 0;
    // Dove sta l'inchiostro: in alto a sinistra il 2, in alto a destra il 3,
    // sotto in mezzo il 5, e niente negli angoli in basso.
    QRect due, tre, cinque, angoli;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = immagine.pixel(x, y);
            // Transparent pixels stop here, so the colours, the count and the rectangles below
            // concern ink only.
            if (qAlpha(p) == 0) continue;
            EXPECT_EQ(qAlpha(p), 255);
            colori.insert(p);
            // Dark shades pass as well: (128,128,0) is yellow here, while (255,200,0) is not,
            // since red and green differ by 55.
            const bool giallo = qRed(p) > 100 && qGreen(p) > 100 && qBlue(p) < 60 &&
                                qAbs(qRed(p) - qGreen(p)) < 30;
            EXPECT_TRUE(giallo) << "pixel " << x << "," << y << " non giallo";
            // Adds 1 only for full yellow, (255,255,0).
            gialli += qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 0;
            const QRect q(x, y, 1, 1);
            // Each rectangle starts null and grows to enclose its ink. For example (20,5) goes to
            // tre, (10,20) to cinque and (3,20) to angoli.
            if (y < 16 && x < 16) due |= q;
            else if (y < 16) tre |= q;
            else if (x >= 8 && x < 24) cinque |= q;
            else angoli |= q;
        }
    EXPECT_LE(colori.size(), 16u);
    EXPECT_GT(gialli, 100);
    // Each digit must span at least 11 of the 16 rows in its half.
    EXPECT_GT(due.height(), 10);
    EXPECT_GT(tre.height(), 10);
    EXPECT_GT(cinque.height(), 10);
    // Still null means that no ink fell in the lower half left of column 8 or from column 24 on.
    EXPECT_TRUE(angoli.isNull());
    EXPECT_EQ(qAlpha(immagine.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(immagine.pixel(31, 31)), 0);
}
