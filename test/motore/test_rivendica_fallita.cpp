// Una rivendicazione che non arriva sul nome (fdatasync o rename falliti sul
// thread che la finisce): la corsa non riferisce, non scrive primi, lascia
// "ultimo.txt" com'era e libera il blocco per la corsa seguente.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "AiutiCorsa.h"
#include "Interposte.h"

namespace {
// Quale chiamata fallisce con EIO: nessuna, fdatasync o rename (anche lo
// scambio) su ultimo.txt.
enum class Guasto { Nessuno, Fdatasync, Rename, ScambioNonSupportato };
std::atomic<Guasto> guasto{Guasto::Nessuno};
// Un disco lento: ogni fdatasync aspetta tanto, prima di riuscire o fallire.
std::atomic<int> ritardoMs{0};

int Regola(const interposte::Chiamata& c) {
    const std::string funzione = c.funzione;
    if (funzione == "fdatasync") {
        if (ritardoMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ritardoMs));
        return guasto == Guasto::Fdatasync ? EIO : 0;
    }
    const bool rinomina = funzione == "rename" || funzione == "renameat2";
    if (rinomina && guasto == Guasto::Rename && std::strcmp(c.percorso, "ultimo.txt") == 0) return EIO;
    if (funzione == "renameat2" && guasto == Guasto::ScambioNonSupportato && (c.opzioni & RENAME_EXCHANGE))
        return EINVAL;
    return 0;
}

TEST(RivendicazioneFallita, NienteResocontiNientePrimiStatoIntatto) {
    interposte::Con regola(Regola);
    for (Guasto g : {Guasto::Fdatasync, Guasto::Rename}) {
        riferimento::CartellaTemporanea cartella;
        guasto = Guasto::Nessuno;
        NumeriPrimi().Esegui();  // i primi base
        ASSERT_EQ(riferimento::LeggiFile("ultimo.txt"), "1000000");

        guasto = g;
        auto r = std::make_shared<aiuti::Registratore>();
        CalcolaIntervallo(r);
        guasto = Guasto::Nessuno;
        ASSERT_EQ(r->Fini().size(), 1u);
        EXPECT_EQ(r->Fini()[0].esito, Esito::ErroreFile);
        EXPECT_TRUE(r->Resoconti().empty()) << r->Resoconti().size() << " resoconti";
        EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "1000000");
        EXPECT_EQ(atteso::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt"}));
        EXPECT_FALSE(atteso::CiSonoTemporanei());

        // Il blocco e' libero: la corsa seguente prende lo stesso intervallo.
        NumeriPrimi dopo;
        dopo.Esegui();
        EXPECT_EQ(dopo.OttieniEsito(), Esito::Fatto);
        EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "2000000");
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
    }
}

// Un file system che non sa scambiare due nomi: la rivendicazione fa un
// rename semplice, e le corse vanno avanti uguali.
TEST(RivendicazioneFallita, SenzaScambioBastaIlRename) {
    interposte::Con regola(Regola);
    riferimento::CartellaTemporanea cartella;
    guasto = Guasto::ScambioNonSupportato;
    for (int corsa = 0; corsa < 3; ++corsa) {
        NumeriPrimi motore;
        motore.Esegui();
        EXPECT_NE(motore.OttieniEsito(), Esito::ErroreFile) << corsa;
    }
    guasto = Guasto::Nessuno;
    EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "3000000");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 2000001));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// Con il disco lento la corsa crivella mentre la rivendicazione va sul
// disco, ma i resoconti escono solo dopo il rename, tutti, in ordine e con i
// loro valori; se poi la rivendicazione fallisce, nessuno e nessun file.
TEST(RivendicazioneFallita, DiscoLentoResocontiDopoIlRename) {
    interposte::Con regola(Regola);
    for (bool fallisce : {false, true}) {
        riferimento::CartellaTemporanea cartella;
        NumeriPrimi().Esegui();  // i primi base

        auto r = std::make_shared<aiuti::Registratore>();
        std::string statoAlPrimoResoconto;
        r->prima = [&](const aiuti::Resoconto&) {
            if (statoAlPrimoResoconto.empty()) statoAlPrimoResoconto = riferimento::LeggiFile("ultimo.txt");
        };
        ritardoMs = 30;
        if (fallisce) guasto = Guasto::Fdatasync;
        CalcolaIntervallo(r);
        ritardoMs = 0;
        guasto = Guasto::Nessuno;

        ASSERT_EQ(r->Fini().size(), 1u) << fallisce;
        if (fallisce) {
            EXPECT_EQ(r->Fini()[0].esito, Esito::ErroreFile);
            EXPECT_TRUE(r->Resoconti().empty()) << r->Resoconti().size() << " resoconti";
            EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "1000000");
            EXPECT_EQ(atteso::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt"}));
        } else {
            EXPECT_EQ(r->Fini()[0].esito, Esito::Fatto);
            EXPECT_EQ(statoAlPrimoResoconto, "2000000");
            EXPECT_TRUE(r->Resoconti() ==
                        aiuti::ResocontiIntervallo(0, 1000000, 2001001))
                << r->Resoconti().size() << " resoconti";
            EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
        }
        EXPECT_FALSE(atteso::CiSonoTemporanei());
    }
}

// La prima rivendicazione che fallisce mentre si calcolano i primi base
// ferma le pagine a meta': la corsa dice che ultimo.txt non si e' scritto,
// non che il testo a meta' non passa la prova. Il guasto arriva dopo pause
// diverse, per cadere in punti diversi del calcolo.
TEST(RivendicazioneFallita, PrimaCorsaFermataAMetaDiceIlPerche) {
    interposte::Con regola(Regola);
    for (int ms : {0, 0, 0, 0, 0, 1, 2, 3, 5, 8}) {
        SCOPED_TRACE(std::to_string(ms) + " ms");
        riferimento::CartellaTemporanea cartella;
        ritardoMs = ms;
        guasto = Guasto::Fdatasync;
        const FineCorsa f = CalcolaIntervallo(nullptr);
        ritardoMs = 0;
        guasto = Guasto::Nessuno;
        EXPECT_EQ(f.esito, Esito::ErroreFile);
        const auto* m = std::get_if<motivi::File>(&f.motivo);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->nome, nomi::ULTIMO);
        EXPECT_EQ(m->errore, EIO);
        EXPECT_TRUE(atteso::FileVisibili().empty());
    }
}

// Su un file system di sola lettura il blocco non si crea (EROFS) e, se non
// c'era, nemmeno si apre (ENOENT): il perche' e' il primo.
TEST(RivendicazioneFallita, BloccoNonCreatoDiceIlPerche) {
    riferimento::CartellaTemporanea cartella;
    interposte::Con regola([](const interposte::Chiamata& c) {
        const bool blocco = std::string(c.funzione) == "open" && std::strcmp(c.percorso, nomi::BLOCCO_ULTIMO) == 0;
        return blocco && (c.opzioni & O_CREAT) ? EROFS : 0;
    });
    const FineCorsa f = CalcolaIntervallo(nullptr);
    EXPECT_EQ(f.esito, Esito::ErroreFile);
    const auto* m = std::get_if<motivi::File>(&f.motivo);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->errore, EROFS);
    EXPECT_EQ(m->nome, nomi::BLOCCO_ULTIMO);
    EXPECT_FALSE(f.rivendicato);
}

}  // namespace
