// La rivendicazione: quella che fallisce (fdatasync o rename falliti) non
// lascia resoconti, primi ne' temporanei, e "ultimo.txt" resta com'era;
// quella preparata in anticipo vale solo per i suoi dati nella sua cartella.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "AiutiCorsa.h"

namespace {
// Quale chiamata fallisce con EIO: nessuna, fdatasync o rename su ultimo.txt.
enum class Guasto { Nessuno, Fdatasync, Rename };
std::atomic<Guasto> guasto{Guasto::Nessuno};
}  // namespace

// Interposte nell'eseguibile dei test: il motore vi arriva al posto della libc.
extern "C" int fdatasync(int fd) {
    static auto vera = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fdatasync"));
    if (guasto == Guasto::Fdatasync) {
        errno = EIO;
        return -1;
    }
    return vera(fd);
}

extern "C" int renameat(int da, const char* vecchio, int a, const char* nuovo) {
    static auto vera =
        reinterpret_cast<int (*)(int, const char*, int, const char*)>(::dlsym(RTLD_NEXT, "renameat"));
    if (guasto == Guasto::Rename && std::strcmp(nuovo, "ultimo.txt") == 0) {
        errno = EIO;
        return -1;
    }
    return vera(da, vecchio, a, nuovo);
}

extern "C" int rename(const char* vecchio, const char* nuovo) {
    static auto vera = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (guasto == Guasto::Rename && std::strcmp(nuovo, "ultimo.txt") == 0) {
        errno = EIO;
        return -1;
    }
    return vera(vecchio, nuovo);
}

namespace {

using riferimento::LeggiFile;
using riferimento::ScriviFile;

// Una cartella con i primi base e lo stato scritti a mano: nessuna
// rivendicazione preparata vi vale.
void CartellaConStato(const char* stato) {
    ScriviFile("numeriPrimi0.txt", aiuti::FileBase());
    ScriviFile("ultimo.txt", stato);
}

Esito Corsa(std::shared_ptr<aiuti::Registratore> r = std::make_shared<aiuti::Registratore>()) {
    CalcolaIntervallo(r);
    return r->Fini().size() == 1 ? r->Fini()[0].esito : Esito::InCorso;
}

int Pronti() {
    int n = 0;
    for (const auto& nome : aiuti::Cartella()) n += nome.ends_with(".pronto");
    return n;
}

TEST(RivendicazioneFallita, NienteResocontiNientePrimiStatoIntatto) {
    // Preparata: solo il rename puo' fallire, i dati sono gia' sul disco.
    const struct {
        Guasto guasto;
        bool preparata;
    } casi[] = {{Guasto::Fdatasync, false}, {Guasto::Rename, false}, {Guasto::Rename, true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(int(c.guasto) * 10 + c.preparata);
        riferimento::CartellaTemporanea cartella;
        CartellaConStato("1000000");
        if (c.preparata) {
            ASSERT_EQ(Corsa(), Esito::Scritto);
            ASSERT_GT(Pronti(), 0);
        }
        const std::string stato = LeggiFile("ultimo.txt");
        const auto visibili = aiuti::FileVisibili();

        guasto = c.guasto;
        auto r = std::make_shared<aiuti::Registratore>();
        const Esito esito = Corsa(r);
        guasto = Guasto::Nessuno;
        EXPECT_EQ(esito, Esito::ErroreFile);
        EXPECT_TRUE(r->Resoconti().empty()) << r->Resoconti().size() << " resoconti";
        EXPECT_EQ(LeggiFile("ultimo.txt"), stato);
        EXPECT_EQ(aiuti::FileVisibili(), visibili);
        EXPECT_FALSE(aiuti::CiSonoTemporanei());

        // Il blocco e' libero: la corsa seguente prende lo stesso intervallo.
        const uint64_t ultimo = std::stoull(stato);
        EXPECT_EQ(Corsa(), Esito::Scritto);
        EXPECT_EQ(LeggiFile("ultimo.txt"), std::to_string(ultimo + 1000000));
        EXPECT_TRUE(LeggiFile(aiuti::NomePrimi(ultimo + 1)) == aiuti::FileAtteso(ultimo));
    }
}

// Uno stato cambiato da un altro processo, o un'altra cartella con lo stesso
// stato: la rivendicazione preparata non vale, e si fa da capo.
TEST(RivendicazionePreparata, SoloPerQuelloStatoInQuellaCartella) {
    riferimento::CartellaTemporanea a;
    CartellaConStato("1000000");
    ASSERT_EQ(Corsa(), Esito::Scritto);  // prepara da 3000000, qui
    EXPECT_GT(Pronti(), 0);

    // Un altro ha rivendicato fino a 5000000.
    ScriviFile("ultimo.txt", "5000000");
    ASSERT_EQ(Corsa(), Esito::Scritto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "6000000");
    EXPECT_TRUE(LeggiFile(aiuti::NomePrimi(5000001)) == aiuti::FileAtteso(5000000));
    EXPECT_GT(Pronti(), 0);  // ora da 7000000

    // Altrove con lo stato per cui questa e' pronta: non la tocca.
    const auto percorsoA = std::filesystem::current_path();
    {
        riferimento::CartellaTemporanea b;
        CartellaConStato("6000000");
        ASSERT_EQ(Corsa(), Esito::Scritto);
        EXPECT_EQ(LeggiFile("ultimo.txt"), "7000000");
        EXPECT_TRUE(LeggiFile(aiuti::NomePrimi(6000001)) == aiuti::FileAtteso(6000000));
        EXPECT_EQ(LeggiFile(percorsoA / "ultimo.txt"), "6000000");
    }
    // Quella di a se n'e' andata con la corsa in b.
    EXPECT_EQ(Pronti(), 0);
    ASSERT_EQ(Corsa(), Esito::Scritto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "7000000");
    EXPECT_FALSE(aiuti::CiSonoTemporanei());
}

}  // namespace
