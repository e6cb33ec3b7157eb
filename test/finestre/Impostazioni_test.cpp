// Le abitudini di un programma Qt: la finestra e la cartella ricordate nella
// configurazione dell'utente, i dialoghi di Qt nella lingua dell'utente.
#include <gtest/gtest.h>

#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "Ambiente.h"
#include "Impostazioni.h"

using ambiente::Applicazione;
using ambiente::Svuota;

namespace {

DMDIFrame* NuovaCornice() {
    Applicazione()->PreparaFinestraPrincipale();
    DMDIFrame* cornice = Applicazione()->FinestraPrincipale();
    cornice->show();
    Svuota();
    return cornice;
}

}  // namespace

// Un riavvio e' una cornice nuova che legge il file da capo: quel che conta
// e' scritto sotto XDG_CONFIG_HOME (il main dei test lo manda in una
// cartella temporanea).
TEST(Impostazioni, FinestraECartellaSopravvivonoAlRiavvio) {
    DMDIFrame* cornice = NuovaCornice();
    const QRect dove(37, 41, 640, 430);
    cornice->setGeometry(dove);
    Svuota();
    impostazioni::RicordaCartella(QStringLiteral("/tmp/scelta di prima"));
    cornice->close();
    Applicazione()->ImpostaFinestraPrincipale(nullptr);
    Svuota();

    const QString file = qEnvironmentVariable("XDG_CONFIG_HOME") + "/generatore-numeri-primi/generatore.conf";
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    QSettings letto(file, QSettings::IniFormat);
    EXPECT_TRUE(letto.contains("finestra/geometria"));
    EXPECT_EQ(letto.value("scelta/cartella").toString(), "/tmp/scelta di prima");

    cornice = NuovaCornice();
    EXPECT_EQ(cornice->geometry(), dove);
    EXPECT_EQ(impostazioni::UltimaCartella("altrove"), "/tmp/scelta di prima");
    Applicazione()->ImpostaFinestraPrincipale(nullptr);
    Svuota();
}

// Dove qt6-translations-l10n e' installato, i dialoghi di Qt parlano
// italiano in una localizzazione italiana.
TEST(Impostazioni, TraduzioniDiQt) {
    const QString cartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(cartella + "/qtbase_it.qm")) GTEST_SKIP() << "traduzioni di Qt non installate";
    QTranslator traduzioni;
    ASSERT_TRUE(DApp::CaricaTraduzioniQt(traduzioni, QLocale(QLocale::Italian, QLocale::Italy)));
    QCoreApplication::installTranslator(&traduzioni);
    const QString cerca = QCoreApplication::translate("QFileDialog", "Look in:");
    const QString annulla = QCoreApplication::translate("QPlatformTheme", "Cancel");
    QCoreApplication::removeTranslator(&traduzioni);
    EXPECT_EQ(cerca, "Cerca in:");
    EXPECT_EQ(annulla, "Annulla");
}
