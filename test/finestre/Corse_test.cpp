// Corse vere del motore avviate dal menu, in una cartella temporanea.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

namespace {

std::string Ultimo() {
    try {
        return riferimento::LeggiFile("ultimo.txt");
    } catch (...) {
        return "";
    }
}

}  // namespace

TEST_F(Cornice, EsciConTreCorseAttive) {
    riferimento::CartellaTemporanea cartella;
    auto registro = cornice->Registro();
    const long senzaCorse = registro.use_count();
    // Il blocco della rivendicazione, preso qui, tiene le corse ferme prima
    // del loro primo passo: sono attive quando si sceglie Esci.
    const int blocco = ::open(nomi::BLOCCO_ULTIMO, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(blocco, 0);
    ASSERT_EQ(::flock(blocco, LOCK_EX), 0);

    Scegli(cornice, CM_NUOVOINTERVALLO1);
    Scegli(cornice, CM_NUOVOINTERVALLO2);
    Scegli(cornice, CM_NUOVOINTERVALLO3);
    // I comandi sono tornati senza aspettare le loro corse, che restano
    // attive finche' il blocco e' qui.
    EXPECT_FALSE(fs::exists("ultimo.txt"));
    EXPECT_GT(registro.use_count(), senzaCorse);
    Scegli(cornice, CM_AVANZAMENTO);
    ASSERT_NE(cliente->FinestraAvanzamento(), nullptr);

    Scegli(cornice, CM_ESCI);
    EXPECT_FALSE(cornice->isVisible());
    EXPECT_TRUE(registro->Chiuso());
    ambiente::Applicazione()->ImpostaFinestraPrincipale(nullptr);
    Svuota();

    // Le corse vanno avanti dopo la cornice: i loro resoconti non trovano
    // piu' nessuno. Il test aspetta che finiscano prima di lasciare la cartella.
    ::close(blocco);
    ASSERT_TRUE(Attendi([&] { return registro.use_count() == senzaCorse - 1; }));
    const ValoriAvanzamento v = registro->Leggi();
    EXPECT_EQ(v.avanzamento, 0);
    EXPECT_EQ(v.fineIntervallo, 0);
    EXPECT_EQ(Ultimo(), "3000000");
    for (const char* nome : {"numeriPrimi0.txt", "numeriPrimi1000001.txt", "numeriPrimi2000001.txt"})
        EXPECT_TRUE(fs::exists(nome)) << nome;
}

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
    EXPECT_EQ(Ultimo(), "3000000");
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
        {"214748364799000000", "massimo"},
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
