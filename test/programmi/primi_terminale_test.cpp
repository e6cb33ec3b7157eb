// Le buone maniere di primi con il terminale e con stdout, in una tabella:
// niente sequenze dove TERM manca o e' "dumb", una scrittura fallita su
// stdout (disco pieno, pipe chiusa) mai presa per un successo, l'aiuto entro
// 80 colonne, i riassunti dei controlli anche quando va tutto bene, consigli
// che si possono seguire, la velocita' solo se il tempo si misura.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "Atteso.h"
#include "Processo.h"
#include "Riferimento.h"

using riferimento::CartellaTemporanea;
using riferimento::ScriviFile;

namespace {

const std::string PRIMI = PRIMI_ESEGUIBILE;

// stdout su "/dev/full", o su una pipe che chi legge ha gia' chiuso.
processo::Risultato EseguiConStdout(std::vector<std::string> argomenti, const std::string& uscita) {
    argomenti.insert(argomenti.begin(), PRIMI);
    int fdOut = -1;
    if (uscita == "pipe") {
        int p[2];
        if (::pipe(p) != 0) throw std::runtime_error("pipe");
        ::close(p[0]);
        fdOut = p[1];
    } else {
        fdOut = ::open(uscita.c_str(), O_WRONLY);
    }
    std::string percorsoErr;
    const int fdErr = processo::FileTemporaneo(percorsoErr);
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_adddup2(&azioni, fdOut, 1);
    posix_spawn_file_actions_adddup2(&azioni, fdErr, 2);
    std::vector<char*> argv;
    for (std::string& a : argomenti) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int e = posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&azioni);
    ::close(fdOut);
    ::close(fdErr);
    if (e != 0) throw std::runtime_error("posix_spawn");
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    processo::Risultato r = processo::DaStato(stato);
    r.err = riferimento::LeggiFile(percorsoErr);
    ::unlink(percorsoErr.c_str());
    return r;
}

// Le cartelle di partenza: vuota; tre file giusti; due intervalli rivendicati
// senza file; uno stato lontano scritto a mano; la cima, per corse lunghe
// abbastanza da ridisegnare la riga.
enum class Cartella { Vuota, Sana, DueLacune, Lontana, Lenta };

void Prepara(Cartella c, const std::filesystem::path& dove) {
    if (c == Cartella::Vuota) return;
    ASSERT_EQ(Primi({"-n", "3", "-q"}).codice, 0);
    if (c == Cartella::DueLacune) ScriviFile(dove / "ultimo.txt", "5000000");
    if (c == Cartella::Lontana) ScriviFile(dove / "ultimo.txt", "214748364700000000");
    if (c == Cartella::Lenta) ScriviFile(dove / "ultimo.txt", "100000000000000000");
}

// Ogni riga entro 80 colonne (caratteri, non byte).
void Entro80(const processo::Risultato& r) {
    std::size_t colonne = 0;
    for (unsigned char c : r.out) {
        if (c == '\n') {
            colonne = 0;
            continue;
        }
        colonne += (c & 0xC0) != 0x80;
        ASSERT_LE(colonne, 80u) << r.out;
    }
}

// La velocita' c'e' solo con un tempo di almeno 0,05 s.
void VelocitaSeMisurabile(const processo::Risultato& r) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.err, m, std::regex(R"(primi scritti in (\d+),(\d+) s)"))) << r.err;
    const double t = std::stod(m[1].str() + "." + m[2].str());
    EXPECT_EQ(r.err.find("milioni di numeri al secondo") != std::string::npos, t >= 0.05) << r.err;
}

}  // namespace

TEST(PrimiTerminale, Maniere) {
    struct Caso {
        std::vector<std::string> argomenti;
        Cartella cartella;
        // "file": stdout e stderr su file; "/dev/full" o "pipe": stdout li';
        // "xterm", "dumb", "": stderr su un terminale con quel TERM ("" senza).
        std::string dove;
        int codice;
        std::string inErr;     // stderr lo contiene
        std::string maiInErr;  // stderr non lo contiene
        std::function<void(const processo::Risultato&)> controllo;
    };
    const std::string scrittura = "primi: impossibile scrivere su standard output: ";
    const std::vector<Caso> casi = {
        {{"-n", "60", "-j", "1"}, Cartella::Lenta, "dumb", 0, "\r", "\x1b", {}},
        {{"-n", "60", "-j", "1"}, Cartella::Lenta, "", 0, "\r", "\x1b", {}},
        {{"-n", "60", "-j", "1"}, Cartella::Lenta, "xterm", 0, "\x1b[K", "", {}},
        {{"--version"}, Cartella::Vuota, "/dev/full", 1, scrittura + "spazio esaurito sul disco.\n", "", {}},
        {{"--help"}, Cartella::Vuota, "/dev/full", 1, scrittura, "", {}},
        {{"--help"}, Cartella::Vuota, "pipe", 1, scrittura + "chi leggeva ha chiuso la pipe.\n", "", {}},
        {{"--lacune"}, Cartella::DueLacune, "/dev/full", 1, scrittura + "spazio esaurito sul disco.\n", "", {}},
        {{"--verifica"}, Cartella::DueLacune, "pipe", 1, scrittura + "chi leggeva ha chiuso la pipe.\n", "", {}},
        {{"--stato"}, Cartella::Sana, "/dev/full", 1, scrittura, "", {}},
        {{"--conta", "0", "100"}, Cartella::Vuota, "/dev/full", 1, scrittura, "", {}},
        {{"--elenca", "0", "100"}, Cartella::Vuota, "/dev/full", 1, scrittura, "", {}},
        {{"--elenca", "0", "1000000000000"}, Cartella::Vuota, "pipe", 1, scrittura, "", {}},
        {{"--help"}, Cartella::Vuota, "file", 0, "", "", Entro80},
        {{"--lacune", "-v"}, Cartella::Sana, "file", 0, "primi: nessuna lacuna, 3 file ben fatti.\n", "", {}},
        {{"--verifica", "-v"}, Cartella::Sana, "file", 0, "primi: 3 file giusti.\n", "", {}},
        {{"--ripara", "-v"}, Cartella::Sana, "file", 0, "primi: 3 file giusti, nessuno da rifare.\n", "", {}},
        {{"--lacune"}, Cartella::Sana, "xterm", 0, "primi: nessuna lacuna, 3 file ben fatti.\n", "", {}},
        {{"--verifica"}, Cartella::Sana, "dumb", 0, "primi: 3 file giusti.\n", "\x1b", {}},
        {{"--lacune"}, Cartella::Sana, "file", 0, "", "primi:", {}},  // senza terminale e senza -v, niente
        {{"--lacune"}, Cartella::DueLacune, "file", 0, "2 intervalli senza file. \"primi --ripara\" li rifà", "", {}},
        {{"--lacune"}, Cartella::Lontana, "file", 0,
         "primi: 214748364697 intervalli senza file: troppi da rifare tutti con \"primi --ripara\"", "li rifà", {}},
        {{"--lacune"}, Cartella::Lontana, "file", 0, "\"primi --ricalcola INIZIO\"", "", {}},
        {{"--lacune"}, Cartella::Lontana, "file", 0, "\"primi --da N\"", "", {}},
        {{"-v", "-n", "2"}, Cartella::Vuota, "file", 0, "primi: 2 corse, ", "", VelocitaSeMisurabile},
        {{"-v", "-n", "10"}, Cartella::Lenta, "file", 0, "primi: 10 corse, ", "", VelocitaSeMisurabile},
    };
    for (const Caso& c : casi) {
        std::string nome = c.dove + ":";
        for (const auto& a : c.argomenti) nome += " " + a;
        SCOPED_TRACE(nome);
        CartellaTemporanea cartella;
        Prepara(c.cartella, cartella.percorso);
        std::vector<std::string> argomenti = c.argomenti;
        processo::Risultato r;
        if (c.dove == "file") {
            r = Primi(argomenti);
        } else if (c.dove == "/dev/full" || c.dove == "pipe") {
            r = EseguiConStdout(argomenti, c.dove);
        } else {
            argomenti.insert(argomenti.begin(), PRIMI);
            r = processo::EseguiSuTerminale(argomenti, 100, c.dove.empty() ? nullptr : c.dove.c_str());
        }
        EXPECT_EQ(r.codice, c.codice) << processo::Descrivi(r);
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << atteso::Visibile(r.err);
        if (!c.maiInErr.empty()) {
            EXPECT_EQ(r.err.find(c.maiInErr), std::string::npos) << atteso::Visibile(r.err);
        }
        if (c.controllo) c.controllo(r);
    }
}
