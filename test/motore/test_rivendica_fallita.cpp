// Una rivendicazione che non arriva sul nome (fdatasync o rename falliti sul
// thread che la finisce): la corsa non riferisce, non scrive primi, lascia
// "ultimo.txt" com'era e libera il blocco per la corsa seguente.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "AiutiCorsa.h"

namespace {
// Quale chiamata fallisce con EIO: nessuna, fdatasync o rename (anche lo
// scambio) su ultimo.txt.
enum class Guasto { Nessuno, Fdatasync, Rename, ScambioNonSupportato };
std::atomic<Guasto> guasto{Guasto::Nessuno};
// Un disco lento: ogni fdatasync aspetta tanto, prima di riuscire o fallire.
std::atomic<int> ritardoMs{0};
}  // namespace

// Interposte nell'eseguibile dei test: il motore vi arriva al posto della libc.
extern "C" int fdatasync(int fd) {
    static auto vera = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (ritardoMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ritardoMs));
    if (guasto == Guasto::Fdatasync) {
        errno = EIO;
        return -1;
    }
    return vera(fd);
}

extern "C" int rename(const char* da, const char* a) {
    static auto vera = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (guasto == Guasto::Rename && std::strcmp(a, "ultimo.txt") == 0) {
        errno = EIO;
        return -1;
    }
    return vera(da, a);
}

// La rivendicazione scambia il file nuovo con il vecchio.
extern "C" int renameat2(int dirDa, const char* da, int dirA, const char* a, unsigned int opzioni) {
    static auto vera = reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned int)>(
        ::dlsym(RTLD_NEXT, "renameat2"));
    if (guasto == Guasto::Rename && std::strcmp(a, "ultimo.txt") == 0) {
        errno = EIO;
        return -1;
    }
    if (guasto == Guasto::ScambioNonSupportato && (opzioni & RENAME_EXCHANGE)) {
        errno = EINVAL;
        return -1;
    }
    return vera(dirDa, da, dirA, a, opzioni);
}

namespace {

TEST(RivendicazioneFallita, NienteResocontiNientePrimiStatoIntatto) {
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
        EXPECT_EQ(aiuti::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt"}));
        EXPECT_FALSE(aiuti::CiSonoTemporanei());

        // Il blocco e' libero: la corsa seguente prende lo stesso intervallo.
        NumeriPrimi dopo;
        dopo.Esegui();
        EXPECT_EQ(dopo.OttieniEsito(), Esito::Scritto);
        EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "2000000");
        EXPECT_TRUE(riferimento::LeggiFile(aiuti::NomePrimi(1000001)) == aiuti::FileAtteso(1000000));
    }
}

// Un file system che non sa scambiare due nomi: la rivendicazione fa un
// rename semplice, e le corse vanno avanti uguali.
TEST(RivendicazioneFallita, SenzaScambioBastaIlRename) {
    riferimento::CartellaTemporanea cartella;
    guasto = Guasto::ScambioNonSupportato;
    for (int corsa = 0; corsa < 3; ++corsa) {
        NumeriPrimi motore;
        motore.Esegui();
        EXPECT_NE(motore.OttieniEsito(), Esito::ErroreFile) << corsa;
    }
    guasto = Guasto::Nessuno;
    EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "3000000");
    EXPECT_TRUE(riferimento::LeggiFile(aiuti::NomePrimi(2000001)) == aiuti::FileAtteso(2000000));
    EXPECT_FALSE(aiuti::CiSonoTemporanei());
}

// Con il disco lento la corsa crivella mentre la rivendicazione va sul
// disco, ma i resoconti escono solo dopo il rename, tutti, in ordine e con i
// loro valori; se poi la rivendicazione fallisce, nessuno e nessun file.
TEST(RivendicazioneFallita, DiscoLentoResocontiDopoIlRename) {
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
            EXPECT_EQ(aiuti::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt"}));
        } else {
            EXPECT_EQ(r->Fini()[0].esito, Esito::Scritto);
            EXPECT_EQ(statoAlPrimoResoconto, "2000000");
            EXPECT_TRUE(r->Resoconti() ==
                        aiuti::ResocontiIntervallo(0, 1000000, 2001001))
                << r->Resoconti().size() << " resoconti";
            EXPECT_TRUE(riferimento::LeggiFile(aiuti::NomePrimi(1000001)) == aiuti::FileAtteso(1000000));
        }
        EXPECT_FALSE(aiuti::CiSonoTemporanei());
    }
}

}  // namespace
