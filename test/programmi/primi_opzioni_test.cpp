// Le opzioni di primi come le usa chi lo lancia: forme lunghe e corte, gli
// errori che dicono il problema vero, --da e i suoi intervalli saltati, il
// riassunto e l'interruzione. Processi veri in cartelle temporanee.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Atteso.h"
#include "Processo.h"
#include "Riferimento.h"

namespace fs = std::filesystem;
using riferimento::CartellaTemporanea;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

namespace {

const std::string PRIMI = PRIMI_ESEGUIBILE;

}  // namespace

// Ogni errore d'uso: 2, un messaggio che nomina l'opzione e il problema, e
// niente rivendicato.
TEST(PrimiOpzioni, ErroriDUso) {
    struct Caso {
        std::vector<std::string> argomenti;
        const char* messaggio;
    };
    const std::vector<Caso> casi = {
        {{"-n", "1", "-n", "2"}, "-n/--corse è data più di una volta"},
        {{"-j", "2", "--insieme", "3"}, "-j/--insieme è data più di una volta"},
        {{"--ricalcola", "0", "--ricalcola", "1000001"}, "--ricalcola è data più di una volta"},
        {{"-C", ".", "--cartella", "."}, "-C/--cartella è data più di una volta"},
        {{"-q", "--silenzioso"}, "-q/--silenzioso è data più di una volta"},
        {{"--lacune=0"}, "--lacune non prende un valore (\"0\")"},
        {{"--lacune=false"}, "--lacune non prende un valore (\"false\")"},
        {{"--verifica=no"}, "--verifica non prende un valore"},
        {{"-C", ""}, "-C/--cartella vuole il nome di una cartella"},
        {{"-n"}, "all'opzione -n/--corse manca il valore"},
        {{"--corse"}, "all'opzione -n/--corse manca il valore"},
        {{"-j"}, "all'opzione -j/--insieme manca il valore"},
        {{"--da"}, "all'opzione --da manca il valore"},
        {{"-n", "0"}, "-n/--corse vuole un numero intero"},
        {{"--corse", "tre"}, "-n/--corse vuole un numero intero"},
        {{"--insieme", "0"}, "-j/--insieme vuole un numero intero"},
        {{"--da", "1234567"}, "--da vuole un multiplo di 1000000"},
        {{"--da", "-1000000"}, "--da"},
        {{"--da", "5000000", "--lacune"}, "vanno solo con le corse"},
        {{"-n", "2", "--ripara"}, "vanno solo con le corse"},
        {{"--ricalcola", ""}, "--ricalcola vuole l'inizio di un intervallo"},
        {{"--verifica", "--ripara"}, "vanno da soli"},
        {{"--elenca"}, "all'opzione --elenca mancano i valori, A e B"},
        {{"--conta", "5"}, "--conta vuole due numeri interi, A e B"},
        {{"--elenca", "1", "x"}, "--elenca vuole due numeri interi, A e B, da 0 a 214748364799999999, non \"1 x\""},
        {{"--conta", "0", "214748364800000000"}, "--conta vuole due numeri interi"},
        {{"--conta", "1", "2", "--conta", "3", "4"}, "--conta è data più di una volta"},
        {{"--stato=1"}, "--stato non prende un valore"},
        {{"--stato", "--lacune"}, "vanno da soli"},
        {{"--elenca", "1", "2", "--conta", "1", "2"}, "vanno da soli"},
        {{"-n", "2", "--conta", "1", "2"}, "non con --conta"},
        {{"--sconosciuta"}, "non previst"},
        {{"altro"}, "non previst"},
    };
    for (const Caso& c : casi) {
        std::string nome;
        for (const auto& a : c.argomenti) nome += a + " ";
        SCOPED_TRACE(nome);
        CartellaTemporanea cartella;
        ScriviFile(cartella.percorso / "ultimo.txt", "2000000");
        const auto prima = atteso::Contenuti(cartella.percorso, true);
        const auto r = Primi(c.argomenti);
        EXPECT_EQ(r.codice, 2) << processo::Descrivi(r);
        EXPECT_NE(r.err.find(c.messaggio), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("primi --help"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(atteso::Contenuti(cartella.percorso, true), prima);
    }
}

TEST(PrimiOpzioni, VersioneEFormeLunghe) {
    CartellaTemporanea c;
    for (const char* v : {"-V", "--version"}) {
        const auto r = Primi({v});
        EXPECT_EQ(r.codice, 0);
        EXPECT_TRUE(std::regex_match(r.out, std::regex(R"(primi \d+\.\d+\.\d+\n)"))) << r.out;
    }
    const auto aiuto = Primi({"--help"});
    for (const char* o : {"--corse", "--insieme", "--cartella", "--silenzioso", "--dettagli", "--version", "--da",
                          "--lacune", "--verifica", "--ripara", "--ricalcola", "--stato", "--elenca", "--conta"})
        EXPECT_NE(aiuto.out.find(o), std::string::npos) << o;
    // Le forme lunghe fanno quel che fanno le corte.
    const fs::path dati = c.percorso / "dati";
    fs::create_directory(dati);
    const auto r = Primi({"--cartella", dati.string(), "--corse", "3", "--insieme", "2", "--silenzioso"});
    EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_EQ(LeggiFile(dati / "ultimo.txt"), "3000000");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(dati, 2000001));
}

// Il riassunto va su stderr con -v anche senza terminale; senza -v, niente.
TEST(PrimiOpzioni, RiassuntoConDettagli) {
    CartellaTemporanea c;
    auto r = Primi({"-n", "2"});
    EXPECT_EQ(r.codice, 0);
    EXPECT_EQ(r.err, "");
    r = Primi({"--dettagli", "-n", "3"});
    EXPECT_EQ(r.codice, 0);
    size_t scritti = 0;
    for (uint64_t inizio : {2000001, 3000001, 4000001}) scritti += atteso::Primi(inizio).size();
    // La velocita' solo con un tempo che si misura (la tabella delle maniere).
    EXPECT_TRUE(std::regex_match(r.err, std::regex("primi: 3 corse, " + std::to_string(scritti) +
                                                   R"( primi scritti in \d+,\d+ s(, \d+,\d milioni di numeri al secondo)?\.\n)")))
        << r.err;
    r = Primi({"-v"});
    EXPECT_NE(r.err.find("primi: 1 corsa, "), std::string::npos) << r.err;
}

// --da in una cartella vuota: prima i primi base, poi l'intervallo chiesto.
// Gli intervalli saltati non sono lacune; uno stato gia' oltre si rifiuta.
TEST(PrimiOpzioni, DaUnPuntoLontano) {
    CartellaTemporanea c;
    auto r = Primi({"--da", "5000000", "-n", "2"});
    ASSERT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_EQ(atteso::IniziPresenti(c.percorso), (std::set<uint64_t>{0, 5000001, 6000001}));
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, 0));
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, 5000001));
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, 6000001));
    EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), "7000000");
    EXPECT_EQ(LeggiFile(c.percorso / "saltati.txt"), "1000001-4000001\n");
    for (const char* controllo : {"--lacune", "--verifica", "--ripara"}) {
        r = Primi({controllo});
        EXPECT_EQ(r.codice, 0) << controllo << ": " << processo::Descrivi(r);
        EXPECT_EQ(r.out, "") << controllo;
    }
    EXPECT_EQ(atteso::IniziPresenti(c.percorso), (std::set<uint64_t>{0, 5000001, 6000001}));

    // Dietro lo stato: rifiutato, nulla cambia. Allo stato: una corsa normale.
    const auto prima = atteso::Contenuti(c.percorso, true);
    r = Primi({"--da", "3000000"});
    EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_NE(r.err.find("prima dello stato"), std::string::npos) << r.err;
    EXPECT_EQ(atteso::Contenuti(c.percorso, true), prima);
    r = Primi({"--da", "7000000", "-q"});
    EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, 7000001));

    // Un secondo salto si aggiunge; una lacuna vera fra i salti si vede.
    r = Primi({"--da", "10000000", "-q"});
    EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
    EXPECT_EQ(LeggiFile(c.percorso / "saltati.txt"), "1000001-4000001\n8000001-9000001\n");
    fs::remove(c.percorso / "numeriPrimi6000001.txt");
    r = Primi({"--lacune"});
    EXPECT_EQ(r.out, "6000001\n");
    // Un saltati.txt che non si capisce ferma i controlli, invece di nascondere lacune.
    ScriviFile(c.percorso / "saltati.txt", "1000001-4000001\nboh\n");
    r = Primi({"--lacune"});
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("saltati.txt non è valido"), std::string::npos) << r.err;
}

// Interrotto, primi dice quali intervalli restano senza file, e sono
// proprio quelli che --lacune trova dopo. Un'interruzione che cade fra due
// corse non lascia nulla: si riprova, finche' una lascia qualcosa.
TEST(PrimiOpzioni, InterrottoDiceCheCosaManca) {
    CartellaTemporanea c;
    ASSERT_EQ(Primi({"-q"}).codice, 0);
    static const std::regex messaggio(
        R"(primi: interrotto\.( Rest\w+ senza file (l'intervallo|gli intervalli) ([0-9, e]+): )?)"),
        numero(R"(\d+)"), tratto(R"((\d+)(-(\d+))?)");
    bool qualcosa = false;
    for (int prova = 0; prova < 5 && !qualcosa; ++prova) {
        const std::string prima = LeggiFile(c.percorso / "ultimo.txt");
        processo::Figlio f({PRIMI, "-n", "1000000", "-j", "2", "-q"});
        // Quando le corse sono partite davvero.
        for (int i = 0; i < 500 && LeggiFile(c.percorso / "ultimo.txt") == prima; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        f.Segnala(SIGINT);
        const auto r = f.Attendi();
        EXPECT_EQ(r.segnale, SIGINT) << processo::Descrivi(r);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, messaggio)) << r.err;
        std::set<uint64_t> detti;
        const std::string elenco = m[3].str();
        for (std::sregex_iterator i(elenco.begin(), elenco.end(), numero), fine; i != fine; ++i)
            detti.insert(std::stoull(i->str()));
        const auto lacune = Primi({"--lacune"});
        std::set<uint64_t> trovati;
        for (std::sregex_iterator i(lacune.out.begin(), lacune.out.end(), tratto), fine; i != fine; ++i)
            for (uint64_t k = std::stoull((*i)[1]); k <= std::stoull((*i)[3].matched ? (*i)[3].str() : (*i)[1].str());
                 k += atteso::MILIONE)
                trovati.insert(k);
        EXPECT_EQ(detti, trovati) << r.err << "\n" << lacune.out;
        qualcosa = !detti.empty();
        EXPECT_EQ(Primi({"--ripara"}).codice, 0);
    }
    EXPECT_TRUE(qualcosa);
    EXPECT_EQ(Primi({"--verifica"}).codice, 0);
}
