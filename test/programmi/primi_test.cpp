// primi come lo usa chi lo lancia: processi veri in cartelle temporanee,
// file confrontati byte per byte con il crivello di riferimento.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Atteso.h"
#include "Frasi.h"
#include "Processo.h"
#include "Riferimento.h"

namespace fs = std::filesystem;
using riferimento::CartellaTemporanea;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

namespace {

const std::string PRIMI = PRIMI_ESEGUIBILE;

std::vector<uint64_t> PrimiDaPrimesieve(uint64_t a, uint64_t b) {
    const auto r =
        processo::Esegui({"/usr/bin/primesieve", std::to_string(a), std::to_string(b), "-p"});
    EXPECT_EQ(r.codice, 0) << r.err;
    std::vector<uint64_t> primi;
    std::istringstream in(r.out);
    uint64_t p;
    while (in >> p) primi.push_back(p);
    return primi;
}

}  // namespace

// La tabella delle prime tre corse, sul riferimento stesso: se il calcolo
// dell'ultima pagina nei test fosse sbagliato, tutti i confronti lo sarebbero.
TEST(PrimiAtteso, TabellaDelleTreCorse) {
    const auto base = atteso::Primi(0), uno = atteso::Primi(1000001), due = atteso::Primi(2000001);
    EXPECT_EQ(base.size(), 78573u);
    EXPECT_EQ(base.back(), 1000999u);
    EXPECT_EQ(uno.size(), 70504u);
    EXPECT_EQ(uno.front(), 1000003u);
    EXPECT_EQ(uno.back(), 2000989u);
    EXPECT_EQ(due.size(), 67946u);
    EXPECT_EQ(due.front(), 2000003u);
    EXPECT_EQ(due.back(), 3001001u);
    const std::vector<uint64_t> codaUno(uno.end() - 69, uno.end()),
        testaDue(due.begin(), due.begin() + 69);
    EXPECT_EQ(codaUno, testaDue);
    EXPECT_EQ(codaUno.front(), 2000003u);
}

TEST(Primi, TreCorseDaCartellaVuota) {
    CartellaTemporanea c;
    const auto r = Primi({"-n", "3", "-q"});
    ASSERT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), "3000000");
    const std::set<std::string> attesi{"ultimo.txt", "numeriPrimi0.txt", "numeriPrimi1000001.txt",
                                       "numeriPrimi2000001.txt"};
    EXPECT_EQ(atteso::FileVisibili(c.percorso), attesi);
    for (uint64_t inizio : {0u, 1000001u, 2000001u})
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, inizio));
}

// Un secondo riferimento, indipendente dal nostro crivello.
TEST(Primi, FileUgualiAPrimesieve) {
    if (!fs::exists("/usr/bin/primesieve")) GTEST_SKIP() << "primesieve non installato";
    CartellaTemporanea c;
    const auto r = Primi({"-n", "3", "-q"});
    ASSERT_EQ(r.codice, 0) << processo::Descrivi(r);
    const struct {
        uint64_t inizio, da, a;
    } casi[] = {{0, 2, 1000999}, {1000001, 1000001, 2001001}, {2000001, 2000001, 3001001}};
    for (const auto& caso : casi)
        EXPECT_TRUE(
            atteso::FileUguale(c.percorso / atteso::Nome(caso.inizio),
                               riferimento::FormatoFile(PrimiDaPrimesieve(caso.da, caso.a))));
}

// -n 4 -j 2 come quattro lanci uno dopo l'altro. I lanci singoli sono senza
// -q: con stderr su file non deve comparire nessuna riga di avanzamento.
TEST(Primi, InParalleloComeInSequenza) {
    CartellaTemporanea sequenza;
    for (int i = 0; i < 4; ++i) {
        const auto r = Primi({});
        ASSERT_EQ(r.codice, 0) << processo::Descrivi(r);
        EXPECT_EQ(r.err, "") << "corsa " << i;
        EXPECT_EQ(r.out, "");
    }
    CartellaTemporanea parallelo;
    const auto r = Primi({"-n", "4", "-j", "2", "-q"});
    ASSERT_EQ(r.codice, 0) << processo::Descrivi(r);

    const auto a = atteso::Contenuti(sequenza.percorso), b = atteso::Contenuti(parallelo.percorso);
    EXPECT_EQ(a.size(), 5u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [nome, contenuto] : a) {
        ASSERT_TRUE(b.count(nome)) << nome;
        EXPECT_TRUE(b.at(nome) == contenuto) << nome << " diverso";
    }
    EXPECT_EQ(b.at("ultimo.txt"), "4000000");
    for (uint64_t inizio : {0u, 1000001u, 2000001u, 3000001u})
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(parallelo.percorso, inizio));
}

// --lacune e --ricalcola, in un'altra cartella con -C.
TEST(Primi, LacuneERicalcola) {
    CartellaTemporanea altrove;
    const fs::path dir = altrove.percorso / "lavoro";
    fs::create_directory(dir);
    ASSERT_EQ(Primi({"-C", dir.string(), "-q"}).codice, 0);  // i primi base
    const std::string base = LeggiFile(dir / "numeriPrimi0.txt");
    // Come se tre corse fossero state interrotte dopo la rivendicazione.
    ScriviFile(dir / "ultimo.txt", "4000000");

    auto r = Primi({"-C", dir.string(), "--lacune"});
    ASSERT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_EQ(r.out, "1000001-3000001\n");
    EXPECT_NE(r.err.find("3 intervalli senza file"), std::string::npos) << r.err;

    r = Primi({"-C", dir.string(), "--ricalcola", "2000001"});
    ASSERT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(dir, 2000001));
    EXPECT_EQ(LeggiFile(dir / "ultimo.txt"), "4000000");
    EXPECT_EQ(Primi({"-C", dir.string(), "--lacune"}).out, "1000001\n3000001\n");

    // Senza i primi base, la lacuna 0 viene per prima, da sola, e si
    // ricalcola uguale.
    fs::remove(dir / "numeriPrimi0.txt");
    fs::remove(dir / "numeriPrimi2000001.txt");
    EXPECT_EQ(Primi({"-C", dir.string(), "--lacune"}).out, "0\n1000001-3000001\n");
    r = Primi({"-C", dir.string(), "--ricalcola", "0"});
    ASSERT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_TRUE(atteso::FileUguale(dir / "numeriPrimi0.txt", base));

    // Una corsa normale continua dopo lo stato, le lacune restano.
    ASSERT_EQ(Primi({"-C", dir.string(), "-q"}).codice, 0);
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(dir, 4000001));
    EXPECT_EQ(Primi({"-C", dir.string(), "--lacune"}).out, "1000001-3000001\n");
    EXPECT_EQ(LeggiFile(dir / "ultimo.txt"), "5000000");
}

TEST(Primi, AiutoInItaliano) {
    const auto r = Primi({"--help"});
    EXPECT_EQ(r.codice, 0);
    for (const char* testo :
         {"Uso:", "-n", "-j", "-C", "-q", "--lacune", "--ricalcola", "Mostra questo aiuto"})
        EXPECT_NE(r.out.find(testo), std::string::npos) << testo << "\n" << r.out;
    EXPECT_EQ(r.out.find("Usage"), std::string::npos);
    EXPECT_EQ(Primi({"-h"}).out, r.out);
}

// Una corsa che non puo' scrivere il suo file (al suo posto c'e' una
// cartella): errore, e nessuna corsa in piu' rivendica altri intervalli.
TEST(Primi, CorsaFallitaFermaLeAltre) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-q"}).codice, 0);
    fs::create_directory(c.percorso / "numeriPrimi1000001.txt");
    const auto r = Primi({"-n", "3", "-j", "1", "-q"});
    EXPECT_NE(r.codice, 0);
    EXPECT_NE(r.err.find("numeriPrimi1000001.txt"), std::string::npos) << r.err;
    EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), "2000000");
    EXPECT_EQ(atteso::IniziPresenti(c.percorso), (std::set<uint64_t>{0, 1000001}));
}

// Una cartella in cui non si scrive, detta con la frase che dice anche la
// finestra, prima di ogni lavoro: in sola lettura (un bind mount, da root),
// senza permesso (chmod, da utente).
TEST(Primi, CartellaDiSolaLettura) {
    const struct {
        const char* nome;
        int errore;
        bool (*chiudi)(const fs::path&);
    } casi[] = {
        {"sola lettura", EROFS,
         [](const fs::path& d) {
             if (::mount(d.c_str(), d.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
             if (::mount(nullptr, d.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0) return true;
             ::umount2(d.c_str(), MNT_DETACH);
             return false;
         }},
        {"senza permesso", EACCES, [](const fs::path& d) { return geteuid() != 0 && chmod(d.c_str(), 0555) == 0; }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        CartellaTemporanea cartella;
        const fs::path dir = cartella.percorso / "chiusa";
        fs::create_directory(dir);
        if (!c.chiudi(dir)) {
            std::cerr << "[ SALTATO  ] " << c.nome << ": serve " << (geteuid() ? "root" : "un utente") << "\n";
            continue;
        }
        const auto r = Primi({"-C", dir.string(), "-q"});
        ::umount2(dir.c_str(), MNT_DETACH);
        chmod(dir.c_str(), 0755);
        EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
        EXPECT_EQ(r.err, "primi: " + frasi::CartellaNonScrivibile(dir.string(), c.errore) + ".\n");
        EXPECT_TRUE(atteso::Contenuti(dir, true).empty());
    }
}

// Sul terminale: una riga ridisegnata qualche volta al secondo, mai una per
// resoconto, che non va a capo, dice sempre l'intervallo e la pagina di una
// corsa, e lascia il posto a una riga di riassunto.
TEST(Primi, RigaDiAvanzamentoSulTerminale) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-q"}).codice, 0);
    ScriviFile(c.percorso / "ultimo.txt", "100000000000000000");
    const auto inizio = std::chrono::steady_clock::now();
    const auto r = processo::EseguiSuTerminale({PRIMI, "-n", "100", "-j", "1"}, 80);
    const double secondi =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    ASSERT_EQ(r.codice, 0) << r.err;
    EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), "100000000100000000");

    static const std::regex riassunto(
        R"(primi: 100 corse, \d+ primi scritti in \d+,\d+ s, \d+,\d milioni di numeri al secondo\.\n$)");
    EXPECT_TRUE(std::regex_search(r.err, riassunto)) << atteso::Visibile(r.err);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "una sola riga: " << atteso::Visibile(r.err);

    // Ogni ridisegno: \r, il testo, \x1b[K; entro la larghezza del terminale,
    // con l'intervallo e la pagina della corsa mostrata.
    static const std::regex corta(R"(^\d+/100 \| da 1000000000\d{7}1 pag\. \d+ \| )");
    size_t ridisegni = 0;
    for (size_t p = r.err.find('\r'); p != std::string::npos; p = r.err.find('\r', p + 1)) {
        const size_t q = r.err.find("\x1b[K", p);
        ASSERT_NE(q, std::string::npos);
        const std::string riga = r.err.substr(p + 1, q - p - 1);
        EXPECT_LT(riga.size(), 80u) << atteso::Visibile(riga);
        if (riga.empty()) continue;  // la riga pulita alla fine
        ++ridisegni;
        EXPECT_TRUE(std::regex_search(riga, corta)) << atteso::Visibile(riga);
    }
    EXPECT_LE(double(ridisegni), 2 + secondi * 10) << secondi << " s";
    if (secondi > 0.6) {
        EXPECT_GE(ridisegni, 2u) << secondi << " s";
    }

    // Con -q, niente anche sul terminale.
    const auto q = processo::EseguiSuTerminale({PRIMI, "-q"});
    EXPECT_EQ(q.codice, 0);
    EXPECT_EQ(q.err, "");
}
