// primi davanti a file rovinati: --lacune e --verifica li trovano e dicono
// perche', --ripara li rifa', una corsa non allunga mai un file che trova
// sulla sua strada. Processi veri, file confrontati byte per byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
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

// Una cifra cambiata che lascia il file ben fatto e crescente.
std::string CifraCambiata(std::string testo) {
    const size_t p = testo.find('\t', 1000) - 1;
    testo[p] = testo[p] == '1' ? '3' : '1';
    return testo;
}

}  // namespace

// Un file per ogni difetto: --lacune vede quelli che si vedono senza
// ricalcolare, --verifica tutti con il loro motivo, --ripara li rifa'.
TEST(PrimiIntegrita, VerificaELacuneERipara) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-q", "-n", "8"}).codice, 0);  // i primi base e 7 intervalli
    const auto& file = [](uint64_t inizio) { return atteso::File(inizio); };
    fs::remove(c.percorso / atteso::Nome(1000001));
    ScriviFile(c.percorso / atteso::Nome(2000001), "");
    ScriviFile(c.percorso / atteso::Nome(3000001), file(3000001).substr(0, 4096));
    ScriviFile(c.percorso / atteso::Nome(4000001), file(4000001) + std::string(3000, '\0'));
    ScriviFile(c.percorso / atteso::Nome(5000001), CifraCambiata(file(5000001)));
    ScriviFile(c.percorso / atteso::Nome(0), file(0).substr(0, file(0).rfind('\n') + 1));

    auto r = Primi({"--lacune"});
    EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_EQ(r.out, "0\n1000001-4000001\n");  // la cifra cambiata non si vede senza calcolo
    EXPECT_NE(r.err.find("1 intervallo senza file, 4 file guasti"), std::string::npos) << r.err;

    r = Primi({"--verifica"});
    EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_EQ(r.out,
              "numeriPrimi0.txt: troncato\n"
              "numeriPrimi1000001.txt: manca\n"
              "numeriPrimi2000001.txt: vuoto\n"
              "numeriPrimi3000001.txt: troncato\n"
              "numeriPrimi4000001.txt: malformato\n"
              "numeriPrimi5000001.txt: diverso\n");
    EXPECT_NE(r.err.find("6 file su 8 non sono giusti"), std::string::npos) << r.err;

    r = Primi({"--ripara"});
    EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_NE(r.out.find("numeriPrimi5000001.txt: diverso, rifatto\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("numeriPrimi1000001.txt: manca, rifatto\n"), std::string::npos) << r.out;
    for (uint64_t inizio : {0, 1000001, 2000001, 3000001, 4000001, 5000001, 6000001, 7000001})
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, inizio)) << inizio;
    EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), "8000000");

    r = Primi({"--verifica"});
    EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Primi({"--lacune"}).out, "");
}

// Un file sulla strada di una corsa: uguale resta e non si dice nulla;
// diverso si sostituisce, e la corsa lo dice.
TEST(PrimiIntegrita, FileSullaStradaMaiAllungato) {
    struct Caso {
        const char* nome;
        std::vector<std::string> argomenti;
        std::string contenuto;  // di numeriPrimi2000001.txt prima
        const char* avviso;     // su stderr, "" se nessuno
    };
    const std::string giusto = atteso::File(2000001);
    const std::vector<Caso> casi = {
        {"corsa, file uguale", {"-q"}, giusto, ""},
        {"corsa, file troncato", {"-q"}, giusto.substr(0, 607), "sostituito"},
        {"corsa, file doppio", {"-q", "-n", "2"}, giusto + giusto, "sostituito"},
        {"ricalcola, file uguale", {"--ricalcola", "2000001"}, giusto, ""},
        {"ricalcola, file guasto", {"--ricalcola", "2000001"}, CifraCambiata(giusto), "sostituito"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        CartellaTemporanea c;
        ScriviFile(c.percorso / "numeriPrimi0.txt", atteso::File(0));
        ScriviFile(c.percorso / "ultimo.txt", caso.argomenti[0] == "-q" ? "2000000" : "3000000");
        ScriviFile(c.percorso / atteso::Nome(2000001), caso.contenuto);
        const auto r = Primi(caso.argomenti);
        EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, 2000001));
        if (*caso.avviso) {
            EXPECT_NE(r.err.find(std::string(atteso::Nome(2000001)) + " "), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.err.find("sostituito") != std::string::npos, *caso.avviso != '\0') << r.err;
    }
}

// Uno stato lontano scritto a mano: --lacune risponde con una riga, subito.
TEST(PrimiIntegrita, LacuneConUnoStatoLontano) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-q", "-n", "2"}).codice, 0);
    ScriviFile(c.percorso / "ultimo.txt", "214748364700000000");
    const auto inizio = std::chrono::steady_clock::now();
    const auto r = Primi({"--lacune"});
    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_EQ(r.out, "2000001-214748364699000001\n");
    EXPECT_NE(r.err.find("214748364698 intervalli senza file"), std::string::npos) << r.err;
    RecordProperty("secondi", std::to_string(secondi));
}

// Sul terminale la verifica mostra a che punto e', entro la larghezza (una
// riga che va a capo non si ridisegna piu'), e lascia la riga pulita.
TEST(PrimiIntegrita, VerificaSulTerminale) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-q", "-n", "3"}).codice, 0);
    for (int colonne : {80, 30, 5}) {
        const auto r = processo::EseguiSuTerminale({PRIMI_ESEGUIBILE, "--verifica"}, colonne);
        EXPECT_EQ(r.codice, 0) << r.err;
        EXPECT_NE(r.err.find("\r\x1b[Kprimi: "), std::string::npos) << atteso::Visibile(r.err);
        // Niente resta sulla riga; poi il riassunto, anche se va tutto bene.
        EXPECT_EQ(r.err.substr(r.err.rfind('\r')), "\r\x1b[Kprimi: 3 file giusti.\n");
        for (size_t p = r.err.find("\r\x1b[K"); p != std::string::npos; p = r.err.find("\r\x1b[K", p + 1)) {
            const size_t fine = r.err.find_first_of("\r\n", p + 1);
            if (fine != std::string::npos && r.err[fine] == '\n') continue;  // il riassunto puo' andare a capo
            const std::string riga = r.err.substr(p + 4, fine == std::string::npos ? std::string::npos : fine - p - 4);
            EXPECT_LT(riga.size(), size_t(std::max(colonne, 11))) << colonne << ": " << atteso::Visibile(riga);
        }
    }
    const auto q = processo::EseguiSuTerminale({PRIMI_ESEGUIBILE, "--verifica", "-q"}, 80);
    EXPECT_EQ(q.codice, 0);
    EXPECT_EQ(q.err, "");
}

// Un temporaneo lasciato da un processo ucciso sparisce quando primi comincia
// a scrivere nella cartella; i comandi che solo leggono non toccano nulla.
TEST(PrimiIntegrita, TemporaneiAbbandonatiTolti) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-q"}).codice, 0);
    const fs::path rimasto = c.percorso / ".numeriPrimi1000001.txt.99999-1.tmp";
    ScriviFile(rimasto, "1000003\t");
    EXPECT_EQ(Primi({"--lacune"}).codice, 0);
    EXPECT_TRUE(fs::exists(rimasto));
    EXPECT_EQ(Primi({"-q"}).codice, 0);
    EXPECT_FALSE(fs::exists(rimasto));
}
