// --elenca, --conta e --stato: le risposte contro un riferimento
// indipendente (il crivello semplice dei test, e primesieve come processo
// dove c'e'), su tratti che attraversano i file, lo stato e la cima dei
// numeri; i file sbagliati non contano; nulla si scrive nella cartella.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Atteso.h"
#include "Processo.h"
#include "Riferimento.h"

namespace fs = std::filesystem;
using riferimento::CartellaTemporanea;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

namespace {

const char* const PRIMESIEVE = "/usr/bin/primesieve";

std::string Righe(const std::vector<uint64_t>& primi) {
    std::string s;
    for (uint64_t p : primi) s += std::to_string(p) + "\n";
    return s;
}

std::string DaPrimesieve(uint64_t a, uint64_t b) {
    const auto r = processo::Esegui({PRIMESIEVE, std::to_string(a), std::to_string(b), "-p"});
    EXPECT_EQ(r.codice, 0) << r.err;
    return r.out;
}

// --elenca e --conta di [a, b] contro le righe attese.
void Confronta(uint64_t a, uint64_t b, const std::string& atteso) {
    SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
    const auto elenco = Primi({"--elenca", std::to_string(a), std::to_string(b)});
    EXPECT_EQ(elenco.codice, 0) << processo::Descrivi(elenco);
    EXPECT_TRUE(elenco.out == atteso) << elenco.out.size() << " byte invece di " << atteso.size();
    const auto conto = Primi({"--conta", std::to_string(a), std::to_string(b)});
    EXPECT_EQ(conto.codice, 0) << processo::Descrivi(conto);
    EXPECT_EQ(conto.out, std::to_string(std::count(atteso.begin(), atteso.end(), '\n')) + "\n");
}

}  // namespace

// Tre file e lo stato a 3000000: i tratti dentro i primi base, a cavallo dei
// file (che condividono qualche primo), dello stato, e oltre.
TEST(PrimiInterroga, ComeIlRiferimento) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-n", "3", "-q"}).codice, 0);
    const auto prima = atteso::Contenuti(c.percorso, true);
    const struct {
        uint64_t a, b;
    } casi[] = {
        {0, 100},              // dentro numeriPrimi0.txt
        {0, 1},                // nessun primo
        {2, 2},                // A = B primo
        {1000003, 1000003},    // A = B primo, nei due file che si sovrappongono
        {1000004, 1000004},    // A = B non primo
        {997, 1000},           // la fine di una parola della ruota
        {999000, 1002000},     // fra i primi base e il primo intervallo
        {1999000, 2001500},    // fra due file
        {2990000, 3010000},    // attraverso lo stato
        {5000000, 5003000},    // oltre lo stato, senza file
        {2000, 1000},          // A > B: niente
        {0, 3000000},          // tutto
    };
    for (const auto& k : casi) Confronta(k.a, k.b, Righe(riferimento::PrimiTra(k.a, k.b)));
    EXPECT_EQ(Primi({"--conta", "0", "3000000"}).out, "216816\n");
    EXPECT_EQ(atteso::Contenuti(c.percorso, true), prima) << "le domande non scrivono";
}

// Lontano e in cima ai numeri, contro primesieve: il crivello del motore con
// i divisori grandi.
TEST(PrimiInterroga, LontanoComePrimesieve) {
    if (!fs::exists(PRIMESIEVE)) GTEST_SKIP() << "primesieve non installato";
    CartellaTemporanea c;
    const struct {
        uint64_t a, b;
    } casi[] = {
        {999999999000000, 1000000001000000},
        {100000000000000000, 100000000000200000},
        {214748364799000000, 214748364799999999},  // la cima
    };
    for (const auto& k : casi) Confronta(k.a, k.b, DaPrimesieve(k.a, k.b));
    // Conti su molti segmenti, con i divisori grandi che passano dall'uno
    // all'altro nei secchi.
    for (const auto& k : {std::pair<uint64_t, uint64_t>{1000000000000000, 1000000100000000},
                          {200000000000000007, 200000000030000000}}) {
        const auto r = processo::Esegui(
            {PRIMESIEVE, std::to_string(k.first), std::to_string(k.second), "-c", "-q"});
        EXPECT_EQ(Primi({"--conta", std::to_string(k.first), std::to_string(k.second)}).out, r.out);
    }
    EXPECT_EQ(Primi({"--conta", "214748364799999999", "214748364799999999"}).out, "0\n");
    EXPECT_TRUE(atteso::FileVisibili(c.percorso).empty());
}

// Le domande calcolano e non guardano i file: uno ben fatto ma sbagliato
// (un primo cambiato, un primo mancante, che solo --verifica scopre) o un
// file sparso da 4 GB di zeri non cambia nessuna risposta, e nulla si dice.
TEST(PrimiInterroga, FileSbagliatiNonContano) {
    if (!fs::exists(PRIMESIEVE)) GTEST_SKIP() << "primesieve non installato";
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-n", "4", "-q"}).codice, 0);
    const struct {
        const char* nome;
        int64_t inizio;
        std::function<void(const std::string&)> guasta;
    } casi[] = {
        {"un primo cambiato", 2000001,
         [](const std::string& nome) {
             std::string t = atteso::File(2000001);
             ASSERT_EQ(t.substr(0, 8), "2000003\t");
             t[6] = '5';  // 2000005 = 5 * 400001
             ScriviFile(nome, t);
         }},
        {"un primo mancante", 1000001,
         [](const std::string& nome) {
             std::vector<uint64_t> senza = atteso::Primi(1000001);
             senza.erase(senza.begin() + 1000);
             ScriviFile(nome, riferimento::FormatoFile(senza));
         }},
        {"4 GB di zeri", 3000001,
         [](const std::string& nome) {
             ScriviFile(nome, "");
             ASSERT_EQ(::truncate(nome.c_str(), off_t(4) << 30), 0);
         }},
    };
    const std::pair<uint64_t, uint64_t> tratti[] = {
        {0, 4000000}, {2000000, 2000010}, {1000001, 2000000}, {3000001, 4000000}, {2999000, 3001000}};
    for (const auto& k : casi) {
        SCOPED_TRACE(k.nome);
        const std::string nome = atteso::Nome(k.inizio);
        k.guasta(nome);
        for (const auto& [a, b] : tratti) {
            Confronta(a, b, DaPrimesieve(a, b));
            EXPECT_EQ(Primi({"--conta", std::to_string(a), std::to_string(b)}).err, "");
        }
        ScriviFile(nome, atteso::File(k.inizio));
    }
}

// Il riassunto della cartella: stato, ultimo file, presenti e mancanti,
// saltati, spazio.
TEST(PrimiInterroga, Stato) {
    CartellaTemporanea c;
    auto r = Primi({"--stato"});
    EXPECT_EQ(r.codice, 0);
    EXPECT_NE(r.out.find("stato: nessuno (ultimo.txt non c'è)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("file dei primi: 0 presenti, 0 mancanti\n"), std::string::npos) << r.out;

    ASSERT_EQ(Primi({"-n", "3", "-q"}).codice, 0);
    ASSERT_EQ(Primi({"--da", "10000000", "-n", "1", "-q"}).codice, 0);
    fs::remove(c.percorso / "numeriPrimi1000001.txt");
    r = Primi({"--stato"});
    EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
    uintmax_t byte = 0;
    for (const char* n : {"numeriPrimi0.txt", "numeriPrimi2000001.txt", "numeriPrimi10000001.txt"})
        byte += fs::file_size(c.percorso / n);
    for (const std::string& riga :
         {"cartella: " + fs::canonical(c.percorso).string() + "\n", std::string("stato: 11000000, 11 intervalli rivendicati\n"),
          std::string("ultimo file: numeriPrimi10000001.txt, intervallo 10000001-11000000\n"),
          std::string("file dei primi: 3 presenti, 1 mancante\n"),
          std::string("saltati: 7 intervalli in saltati.txt (3000001-9000001)\n"),
          "spazio: " + std::to_string(byte) + " byte nei file dei primi, "})
        EXPECT_NE(r.out.find(riga), std::string::npos) << riga << "\n" << r.out;

    ScriviFile(c.percorso / "ultimo.txt", "1234");
    r = Primi({"--stato"});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.out.find("stato: ultimo.txt non è valido ("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("file dei primi: 3 presenti\n"), std::string::npos) << r.out;
}
