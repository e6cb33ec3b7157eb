// Corse vere del motore avviate dal menu, in una cartella temporanea.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "Ambiente.h"
#include "FAvanzamento.h"
#include "Nomi.h"
#include "Riferimento.h"
#include "Risorse.h"

using ambiente::ContaEventi;
using ambiente::Cornice;
using ambiente::Svuota;
namespace fs = std::filesystem;

using ambiente::Attendi;
using ambiente::Scegli;
using ambiente::Ultimo;

// La cornice distrutta senza chiudersi: le corse che hanno rivendicato
// finiscono da sole, e i loro resoconti non trovano piu' nessuno.
TEST_F(Cornice, CorniceDistruttaMentreLeCorseCalcolano) {
    riferimento::CartellaTemporanea cartella;
    auto registro = cornice->Registro();
    const long senzaCorse = registro.use_count();
    Scegli(cornice, CM_AVANZAMENTO);
    for (int i = 0; i < 3; ++i) Scegli(cornice, CM_NUOVOINTERVALLO1);
    QCoreApplication::processEvents();
    Scegli(cornice, CM_ESCI);
    ambiente::Applicazione()->ImpostaFinestraPrincipale(nullptr);
    const ValoriAvanzamento allaChiusura = registro->Leggi();
    ASSERT_TRUE(Attendi([&] { return registro.use_count() == senzaCorse - 1; }));
    Svuota();
    const ValoriAvanzamento dopo = registro->Leggi();
    EXPECT_EQ(dopo.avanzamento, allaChiusura.avanzamento);
    EXPECT_EQ(dopo.inizioIntervallo, allaChiusura.inizioIntervallo);
    EXPECT_EQ(dopo.fineIntervallo, allaChiusura.fineIntervallo);
    // Quelle che non avevano ancora rivendicato a Esci non l'hanno fatto poi.
    const std::string ultimo = Ultimo();
    EXPECT_TRUE(ultimo == "" || ultimo == "1000000" || ultimo == "2000000" || ultimo == "3000000") << ultimo;
    EXPECT_EQ(fs::exists("numeriPrimi0.txt"), !ultimo.empty());
    EXPECT_EQ(fs::exists("numeriPrimi1000001.txt"), ultimo >= "2000000");
    EXPECT_EQ(fs::exists("numeriPrimi2000001.txt"), ultimo == "3000000");
}

TEST_F(Cornice, LaFinestraMostraLaCorsaInCorso) {
    riferimento::CartellaTemporanea cartella;
    auto registro = cornice->Registro();
    const long senzaCorse = registro.use_count();  // la cornice e il test
    Scegli(cornice, CM_AVANZAMENTO);
    Scegli(cornice, CM_NUOVOINTERVALLO1);
    ContaEventi richieste(cliente, QEvent::MetaCall);
    ASSERT_TRUE(Attendi([] { return fs::exists("numeriPrimi0.txt"); }));
    ASSERT_TRUE(Attendi([&] { return registro.use_count() == senzaCorse; }));
    Svuota();
    EXPECT_GT(richieste.conteggio, 0);
    // I primi base: inizio 0, fine 1000000, l'ultimo resoconto e' 1000.
    const ValoriAvanzamento v = registro->Leggi();
    EXPECT_EQ(v.inizioIntervallo, 0);
    EXPECT_EQ(v.fineIntervallo, 1000000);
    EXPECT_EQ(v.avanzamento, 1000);
    EXPECT_EQ(Ultimo(), "1000000");
}

// Uno stato che non lascia partire una corsa: una finestra di messaggio dice
// perche', e nulla cambia.
TEST_F(Cornice, CorsaRifiutataLoDice) {
    const struct {
        const char* stato;
        const char* messaggio;
    } casi[] = {
        {"214748364799000000", "il numero più grande"},
        {"2000000 ", "ultimo.txt non è valido"},
        {"", "il file è vuoto"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.stato);
        riferimento::CartellaTemporanea cartella;
        riferimento::ScriviFile("ultimo.txt", c.stato);
        ambiente::ScatoleChiuse scatole;
        const QString& testo = scatole.testo;
        auto registro = cornice->Registro();
        const long senzaCorse = registro.use_count();
        Scegli(cornice, CM_NUOVOINTERVALLO1);
        ASSERT_TRUE(Attendi([&] { return !testo.isEmpty(); }));
        EXPECT_TRUE(testo.contains(QString::fromUtf8(c.messaggio))) << testo.toStdString();
        ASSERT_TRUE(Attendi([&] { return registro.use_count() == senzaCorse; }));
        EXPECT_EQ(Ultimo(), c.stato);
        int altri = 0;
        for (const auto& voce : fs::directory_iterator(".")) altri += voce.path().filename() != "ultimo.txt";
        EXPECT_EQ(altri, 0);
        EXPECT_TRUE(cornice->isVisible());
    }
}
