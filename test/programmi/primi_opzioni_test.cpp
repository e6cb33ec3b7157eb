// Le opzioni di primi come le usa chi lo lancia: forme lunghe e corte, gli
// errori che dicono il problema vero, --da e i suoi intervalli saltati, il
// riassunto e l'interruzione. Processi veri in cartelle temporanee.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Attese.h"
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

// Ogni errore: un codice che dice di che errore si tratta, un messaggio che
// nomina il problema, niente su stdout e la cartella come prima. Un errore
// d'uso (2) rimanda a primi --help e non tocca nemmeno i file nascosti; una
// cartella o uno stato che non vanno (1) no: l'opzione era giusta.
TEST(PrimiOpzioni, ErroriRifiutatiSenzaCambiareNulla) {
    using Prepara = std::function<void(const fs::path&)>;
    const auto stato = [](const char* valore) -> Prepara {
        return [valore](const fs::path& d) { ScriviFile(d / "ultimo.txt", valore); };
    };
    const Prepara vuota = [](const fs::path&) {};
    const Prepara avviata = stato("2000000");
    const Prepara fileFinto = [](const fs::path& d) {
        ScriviFile(d / "ultimo.txt", "2000000");
        ScriviFile(d / "numeriPrimi1000001.txt", "1000003\t");
    };
    const Prepara unFile = [](const fs::path& d) { ScriviFile(d / "unfile", "x"); };
    struct Caso {
        Prepara prepara;
        std::vector<std::string> argomenti;  // "@" diventa la cartella
        int codice;
        const char* messaggio;
    };
    const std::vector<Caso> casi = {
        {avviata, {"--sconosciuta"}, 2, "non previst"},
        {avviata, {"altro"}, 2, "non previst"},
        {avviata, {"-n", "1", "-n", "2"}, 2, "-n/--corse è data più di una volta"},
        {avviata, {"-j", "2", "--insieme", "3"}, 2, "-j/--insieme è data più di una volta"},
        {avviata, {"--ricalcola", "0", "--ricalcola", "1000001"}, 2, "--ricalcola è data più di una volta"},
        {avviata, {"-C", ".", "--cartella", "."}, 2, "-C/--cartella è data più di una volta"},
        {avviata, {"-q", "--silenzioso"}, 2, "-q/--silenzioso è data più di una volta"},
        {avviata, {"--lacune=0"}, 2, "--lacune non prende un valore (\"0\")"},
        {avviata, {"--lacune=false"}, 2, "--lacune non prende un valore (\"false\")"},
        {avviata, {"--verifica=no"}, 2, "--verifica non prende un valore"},
        {avviata, {"-C", ""}, 2, "-C/--cartella vuole il nome di una cartella"},
        {avviata, {"-n"}, 2, "all'opzione -n/--corse manca il valore"},
        {avviata, {"--corse"}, 2, "all'opzione -n/--corse manca il valore"},
        {avviata, {"-j"}, 2, "all'opzione -j/--insieme manca il valore"},
        {avviata, {"--da"}, 2, "all'opzione --da manca il valore"},
        {avviata, {"-n", "0"}, 2, "-n/--corse vuole un numero intero di corse, da 1 a 1000000000, non \"0\""},
        {avviata, {"-n", "1000000001"}, 2, "-n/--corse vuole un numero intero di corse, da 1 a 1000000000"},
        {avviata, {"-n", "1000000000000"}, 2, "-n/--corse vuole un numero intero di corse, da 1 a 1000000000"},
        {vuota, {"-n", "tre"}, 2, "-n"},
        {vuota, {"-n", "-2"}, 2, "-n"},
        {avviata, {"--corse", "tre"}, 2, "-n/--corse vuole un numero intero"},
        {vuota, {"-j", "0"}, 2, "-j"},
        {avviata, {"--insieme", "0"}, 2, "-j/--insieme vuole un numero intero"},
        {avviata, {"--da", "1234567"}, 2, "--da vuole un multiplo di 1000000"},
        {avviata, {"--da", "-1000000"}, 2, "--da"},
        // Oltre l'ultimo intervallo: detto prima di ogni lavoro, anche dei primi base.
        {vuota, {"--da", "214748364799000000"}, 2,
         "--da 214748364799000000 va oltre l'ultimo intervallo, da 214748364798000001: --da vuole al più "
         "214748364798000000."},
        {avviata, {"--da", "214748364799000000", "-n", "3"}, 2, "va oltre l'ultimo intervallo"},
        {avviata, {"--da", "5000000", "--lacune"}, 2, "vanno solo con le corse"},
        {vuota, {"--lacune", "-n", "2"}, 2, "--lacune"},
        {avviata, {"-n", "2", "--ripara"}, 2, "vanno solo con le corse"},
        {avviata, {"--ricalcola", ""}, 2, "--ricalcola vuole l'inizio di un intervallo"},
        {fileFinto, {"--ricalcola", "1000000"}, 2, "1000001"},
        {fileFinto, {"--ricalcola", "mille"}, 2, "--ricalcola"},
        {fileFinto, {"--ricalcola", "214748364799000001"}, 2, "fino a 214748364798000001), oppure 0"},
        {avviata, {"--verifica", "--ripara"}, 2, "vanno da soli"},
        {avviata, {"--elenca"}, 2, "all'opzione --elenca mancano i valori, A e B"},
        {avviata, {"--conta", "5"}, 2, "--conta vuole due numeri interi, A e B"},
        {avviata, {"--elenca", "1", "x"}, 2,
         "--elenca vuole due numeri interi, A e B, da 0 a 214748364799999999, non \"1 x\""},
        {avviata, {"--conta", "0", "214748364800000000"}, 2, "--conta vuole due numeri interi"},
        {avviata, {"--conta", "1", "2", "--conta", "3", "4"}, 2, "--conta è data più di una volta"},
        {avviata, {"--conta", "1", "2", "--conta=3"}, 2, "--conta è data più di una volta"},
        {avviata, {"--conta", "1", "2", "3"}, 2, "--conta vuole due numeri interi, A e B, da 0 a "
                                               "214748364799999999: 3 valori sono troppi (\"1 2 3\")."},
        {avviata, {"--elenca", "1", "2", "3", "4"}, 2, "4 valori sono troppi"},
        {avviata, {"--stato=1"}, 2, "--stato non prende un valore"},
        {avviata, {"--stato", "--lacune"}, 2, "vanno da soli"},
        {avviata, {"--elenca", "1", "2", "--conta", "1", "2"}, 2, "vanno da soli"},
        {avviata, {"-n", "2", "--conta", "1", "2"}, 2, "non con --conta"},

        {vuota, {"-C", "@/manca"}, 1, "non esiste"},
        {unFile, {"-C", "@/unfile/sotto"}, 1, "non esiste"},
        {unFile, {"-C", "@/unfile"}, 1, "non è una cartella"},
        {stato("214748364799999999"), {"-q"}, 1, "214748364799999999"},
        {stato("214748364799999999"), {"-n", "3", "-j", "2"}, 1, "214748364799999999"},
        {stato("214748364800000000"), {"-q"}, 1, "214748364799999999"},
        {stato("99999999999999999999000000"), {"-q"}, 1, "214748364799999999"},
        {stato("1234567"), {"-q"}, 1, "multiplo di 1000000"},
        {stato("2000000 "), {"-n", "2"}, 1, "uno spazio"},
        {stato(""), {"-q"}, 1, "vuoto"},
        {vuota, {"--lacune"}, 1, "non contiene ancora lavoro: manca ultimo.txt"},
        {vuota, {"--verifica"}, 1, "non contiene ancora lavoro: manca ultimo.txt"},
        {vuota, {"--ripara"}, 1, "non contiene ancora lavoro: manca ultimo.txt"},
        {vuota, {"-n", "1.5e3"}, 2, "non \"1.5e3\""},
        {vuota, {"-n", "1_"}, 2, "non \"1_\""},
        {vuota, {"-j", "_1"}, 2, "non \"_1\""},
        {vuota, {"-j", "+2"}, 2, "non \"+2\""},
        {vuota, {"-n", "2^64"}, 2, "non \"2^64\""},
        {vuota, {"-n", "1e"}, 2, "non \"1e\""},
        {vuota, {"--conta", "1e3", "1e2.5"}, 2, "non \"1e3 1e2.5\""},
        {vuota, {"--elenca", "0", "18446744073709551616"}, 2, "non \"0 18446744073709551616\""},
        {vuota, {"--da", "1e6\x1b[2J"}, 2, "non \"1e6\\x1b[2J\""},
        {vuota, {"--da", "1_000_001"}, 2, "multiplo di 1000000"},
        {avviata, {"--ricalcola", "1e6"}, 2, "non \"1e6\""},
        // Un controllo non rivendica nulla: dice che non ha guardato i file.
        {stato(""), {"--lacune"}, 1, "(il file è vuoto). Deve contenere"},
        {stato(""), {"--lacune"}, 1, "base. Nessun file è stato controllato."},
        {stato(""), {"--verifica"}, 1, "base. Nessun file è stato controllato."},
        {stato(""), {"--ripara"}, 1, "vuoto"},
        {stato("x"), {"--ricalcola", "1000001"}, 1, "\"x\""},
        {fileFinto, {"--ricalcola", "3000001"}, 1, "rivendicato"},
    };
    for (const Caso& caso : casi) {
        CartellaTemporanea c;
        caso.prepara(c.percorso);
        const bool nascosti = caso.codice == 2;
        const auto prima = atteso::Contenuti(c.percorso, nascosti);
        std::string nome = "primi";
        std::vector<std::string> argomenti;
        for (const std::string& a : caso.argomenti) {
            argomenti.push_back(a[0] == '@' ? c.percorso.string() + a.substr(1) : a);
            nome += " " + a;
        }
        if (prima.count("ultimo.txt")) nome += ", ultimo.txt \"" + prima.at("ultimo.txt") + "\"";
        SCOPED_TRACE(nome);
        const auto r = Primi(argomenti);
        EXPECT_EQ(r.codice, caso.codice) << processo::Descrivi(r);
        EXPECT_NE(r.err.find(caso.messaggio), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("primi --help") != std::string::npos, caso.codice == 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(atteso::Contenuti(c.percorso, nascosti), prima);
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

    // Contano solo le corse che hanno scritto il loro file: i primi base sì,
    // quella che trova una cartella al posto del suo file no.
    const fs::path guasta = c.percorso / "guasta";
    fs::create_directories(guasta / "numeriPrimi1000001.txt");
    r = Primi({"-C", guasta.string(), "-v", "-n", "3", "-j", "1"});
    EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_NE(r.err.find("primi: 1 corsa, " + std::to_string(atteso::Primi(0).size()) + " primi scritti"),
              std::string::npos)
        << r.err;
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
        // Quando una corsa ha rivendicato: da li' c'e' quasi sempre un
        // intervallo senza file.
        ASSERT_TRUE(attese::Entro([&] { return LeggiFile(c.percorso / "ultimo.txt") != prima; }))
            << "nessuna corsa rivendica";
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

// Ogni opzione numerica prende i numeri come li scrive la gente, con il
// valore esatto: lo dicono il conteggio, l'elenco o lo stato dopo le corse.
TEST(PrimiOpzioni, NumeriComeLiScriveLaGente) {
    struct Caso {
        std::vector<std::string> argomenti;
        std::string out;     // stdout atteso
        std::string ultimo;  // ultimo.txt dopo, se le corse l'hanno scritto
    };
    const std::vector<Caso> casi = {
        {{"--conta", "1e3", "2^10"}, "4\n", ""},
        {{"--conta", "0", "1_000_000"}, "78498\n", ""},
        {{"--conta", "0", "1E6"}, "78498\n", ""},
        {{"--conta", "10^6", "1e6"}, "0\n", ""},
        {{"--elenca", "1e1", "2^5"}, "11\n13\n17\n19\n23\n29\n31\n", ""},
        {{"--conta", "214_748_364_799_999_990", "214748364799999999"}, "0\n", ""},
        {{"-n", "2e0", "-j", "2^0", "-q"}, "", "2000000"},
        {{"-n", "3", "--insieme", "1_0", "-q"}, "", "3000000"},
        {{"--da", "2e6", "-q"}, "", "3000000"},
        {{"--da", "1_000^2", "-n", "2", "-q"}, "", "3000000"},
    };
    for (const Caso& caso : casi) {
        std::string nome = "primi";
        for (const std::string& a : caso.argomenti) nome += " " + a;
        SCOPED_TRACE(nome);
        CartellaTemporanea c;
        const auto r = Primi(caso.argomenti);
        EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
        EXPECT_EQ(r.out, caso.out);
        if (!caso.ultimo.empty()) {
            EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), caso.ultimo);
        }
    }
}
