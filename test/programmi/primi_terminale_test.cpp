// Le buone maniere di primi con il terminale e con stdout, in una tabella:
// niente sequenze dove TERM manca o e' "dumb", una scrittura fallita su
// stdout (disco pieno) mai presa per un successo, una pipe chiusa che
// finisce in silenzio come per i comandi di sistema, l'aiuto entro 80
// colonne, i riassunti dei controlli anche quando va tutto bene, -q, consigli
// che si possono seguire dove li si incolla, la velocita' solo se il tempo si
// misura.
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

// stdout su "/dev/full", o su una pipe che chi legge ha gia' chiuso;
// "pipe2": anche stderr sulla pipe.
processo::Risultato EseguiConStdout(std::vector<std::string> argomenti, const std::string& uscita) {
    argomenti.insert(argomenti.begin(), PRIMI);
    int fdOut = -1;
    if (uscita.starts_with("pipe")) {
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
    posix_spawn_file_actions_adddup2(&azioni, uscita == "pipe2" ? fdOut : fdErr, 2);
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

// `dove`: "file" per stdout e stderr su file; "/dev/full", "pipe" o "pipe2"
// come EseguiConStdout; altrimenti stderr su un terminale con quel TERM ("" senza).
processo::Risultato Lancia(std::vector<std::string> argomenti, const std::string& dove) {
    if (dove == "file") return Primi(argomenti);
    if (dove == "/dev/full" || dove.starts_with("pipe")) return EseguiConStdout(argomenti, dove);
    argomenti.insert(argomenti.begin(), PRIMI);
    return processo::EseguiSuTerminale(argomenti, 100, dove.empty() ? nullptr : dove.c_str());
}

std::string NomeCaso(const std::string& dove, const std::vector<std::string>& argomenti) {
    std::string nome = dove + ":";
    for (const auto& a : argomenti) nome += " " + a;
    return nome;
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
        {{"--lacune"}, Cartella::DueLacune, "/dev/full", 1, scrittura + "spazio esaurito sul disco.\n", "", {}},
        {{"--stato"}, Cartella::Sana, "/dev/full", 1, scrittura, "", {}},
        {{"--conta", "0", "100"}, Cartella::Vuota, "/dev/full", 1, scrittura, "", {}},
        {{"--elenca", "0", "100"}, Cartella::Vuota, "/dev/full", 1, scrittura, "", {}},
        {{"--help"}, Cartella::Vuota, "file", 0, "", "", Entro80},
        {{"--lacune", "-v"}, Cartella::Sana, "file", 0, "primi: nessuna lacuna, 3 file ben fatti.\n", "", {}},
        {{"--verifica", "-v"}, Cartella::Sana, "file", 0, "primi: 3 file giusti.\n", "", {}},
        {{"--ripara", "-v"}, Cartella::Sana, "file", 0, "primi: 3 file giusti, nessuno da rifare.\n", "", {}},
        {{"--lacune"}, Cartella::Sana, "xterm", 0, "primi: nessuna lacuna, 3 file ben fatti.\n", "", {}},
        {{"--verifica"}, Cartella::Sana, "dumb", 0, "primi: 3 file giusti.\n", "\x1b", {}},
        {{"--lacune"}, Cartella::Sana, "file", 0, "", "primi:", {}},  // senza terminale e senza -v, niente
        {{"--lacune"}, Cartella::DueLacune, "file", 1, "2 intervalli senza file. \"primi --ripara\" li rifà", "", {}},
        {{"--lacune"}, Cartella::Lontana, "file", 1,
         "primi: 214748364697 intervalli senza file: troppi da rifare tutti con \"primi --ripara\"", "li rifà", {}},
        {{"--lacune"}, Cartella::Lontana, "file", 1, "\"primi --ricalcola INIZIO\"", "", {}},
        {{"--lacune"}, Cartella::Lontana, "file", 1, "\"primi --da N\"", "", {}},
        {{"-v", "-n", "2"}, Cartella::Vuota, "file", 0, "primi: 2 corse, ", "", VelocitaSeMisurabile},
        {{"-v", "-n", "10"}, Cartella::Lenta, "file", 0, "primi: 10 corse, ", "", VelocitaSeMisurabile},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(NomeCaso(c.dove, c.argomenti));
        CartellaTemporanea cartella;
        Prepara(c.cartella, cartella.percorso);
        const processo::Risultato r = Lancia(c.argomenti, c.dove);
        EXPECT_EQ(r.codice, c.codice) << processo::Descrivi(r);
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << atteso::Visibile(r.err);
        if (!c.maiInErr.empty()) {
            EXPECT_EQ(r.err.find(c.maiInErr), std::string::npos) << atteso::Visibile(r.err);
        }
        if (c.controllo) c.controllo(r);
    }
}

// Chi legge ha chiuso la pipe: ogni comando finisce ucciso da SIGPIPE, senza
// una parola, come seq o cat; le corse prima finiscono il loro lavoro, come
// per Ctrl-C, e non lasciano lacune.
TEST(PrimiTerminale, PipeChiusaFinisceInSilenzio) {
    struct Caso {
        std::vector<std::string> argomenti;
        Cartella cartella;
        std::string dove;  // "pipe": stdout; "pipe2": anche stderr
    };
    const std::vector<Caso> casi = {
        {{"--elenca", "0", "1000000000000"}, Cartella::Vuota, "pipe"},
        {{"--conta", "0", "100"}, Cartella::Vuota, "pipe"},
        {{"--lacune"}, Cartella::DueLacune, "pipe"},
        {{"--stato"}, Cartella::Sana, "pipe"},
        {{"--verifica"}, Cartella::DueLacune, "pipe"},
        {{"--help"}, Cartella::Vuota, "pipe"},
        {{"--version"}, Cartella::Vuota, "pipe"},
        {{"--ripara"}, Cartella::DueLacune, "pipe"},
        {{"-n", "2", "-v"}, Cartella::Vuota, "pipe2"},
        {{"--lacune", "-v"}, Cartella::Sana, "pipe2"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(NomeCaso(c.dove, c.argomenti));
        CartellaTemporanea cartella;
        Prepara(c.cartella, cartella.percorso);
        const processo::Risultato r = Lancia(c.argomenti, c.dove);
        EXPECT_EQ(r.segnale, SIGPIPE) << processo::Descrivi(r);
        EXPECT_EQ(r.err, "");
        if (c.cartella != Cartella::Vuota || c.argomenti.front() == "-n") {
            const processo::Risultato lacune = Primi({"--lacune"});
            EXPECT_EQ(lacune.out, c.argomenti.front() == "--ripara" || c.cartella != Cartella::DueLacune
                                      ? ""
                                      : "3000001-4000001\n");
        }
    }
    // Come la si usa davvero: due primi, niente su stderr, 141 per la shell.
    const processo::Risultato r = processo::Esegui(
        {"/bin/bash", "-c", "'" + PRIMI + "' --elenca 0 100000000 | head -2; echo ${PIPESTATUS[0]}"});
    EXPECT_EQ(r.out, "2\n3\n141\n");
    EXPECT_EQ(r.err, "");
}

// -q tace l'avanzamento, i riassunti e le righe dei file rifatti; mai i
// risultati ne' gli errori.
TEST(PrimiTerminale, SilenziosoTaceSoloIlContorno) {
    struct Caso {
        std::vector<std::string> argomenti;
        Cartella cartella;
        std::string dove;  // "file", o stderr su un terminale xterm
        int codice;
        std::string out;
        std::string inErr;  // "" per uno stderr vuoto
    };
    const std::vector<Caso> casi = {
        {{"-q", "--elenca", "0", "10"}, Cartella::Vuota, "file", 0, "2\n3\n5\n7\n", ""},
        {{"-q", "--conta", "0", "100"}, Cartella::Vuota, "file", 0, "25\n", ""},
        {{"-q", "--lacune"}, Cartella::DueLacune, "file", 1, "3000001-4000001\n", "2 intervalli senza file"},
        {{"-q", "--verifica"}, Cartella::DueLacune, "file", 1,
         "numeriPrimi3000001.txt - numeriPrimi4000001.txt (2 file): manca\n", "2 file su 5 non sono giusti"},
        {{"-q", "--ripara"}, Cartella::DueLacune, "file", 0, "", ""},
        {{"-q", "--ripara"}, Cartella::DueLacune, "xterm", 0, "", ""},
        {{"-q", "-n", "3"}, Cartella::Vuota, "xterm", 0, "", ""},
        {{"-q", "--lacune"}, Cartella::Sana, "xterm", 0, "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(NomeCaso(c.dove, c.argomenti));
        CartellaTemporanea cartella;
        Prepara(c.cartella, cartella.percorso);
        const processo::Risultato r = Lancia(c.argomenti, c.dove);
        if (c.dove == "file") {
            EXPECT_EQ(r.out, c.out);
        }
        EXPECT_EQ(r.codice, c.codice) << processo::Descrivi(r);
        if (c.inErr.empty()) {
            EXPECT_EQ(r.err, "") << atteso::Visibile(r.err);
        } else {
            EXPECT_NE(r.err.find(c.inErr), std::string::npos) << atteso::Visibile(r.err);
        }
    }
}

// Il comando consigliato nomina la cartella con -C, scritta per la shell,
// quando non e' quella corrente: incollato in bash da un'altra cartella,
// ripara davvero. Nella cartella corrente, niente -C.
TEST(PrimiTerminale, ConsigliDaIncollare) {
    CartellaTemporanea qui;
    const std::string cartella = (qui.percorso / "due parole, un'apice $HOME").string();
    std::filesystem::create_directory(cartella);
    ASSERT_EQ(Primi({"-C", cartella, "-n", "3", "-q"}).codice, 0);
    ScriviFile(std::filesystem::path(cartella) / "ultimo.txt", "5000000");
    const processo::Risultato lacune = Primi({"-C", cartella, "--lacune"});
    EXPECT_EQ(lacune.codice, 1);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(lacune.err, m, std::regex("\"primi -C ([^\"]+) --ripara\" li rifà")))
        << lacune.err;
    const std::string perLaShell = m[1].str();
    EXPECT_NE(lacune.err.find("\"primi -C " + perLaShell + " --verifica\""), std::string::npos) << lacune.err;
    const std::string cartellaPrimi = std::filesystem::path(PRIMI).parent_path().string();
    const processo::Risultato ripara = processo::Esegui(
        {"/bin/bash", "-c", "cd / && PATH='" + cartellaPrimi + "':$PATH primi -C " + perLaShell + " --ripara"});
    EXPECT_EQ(ripara.codice, 0) << processo::Descrivi(ripara);
    EXPECT_EQ(Primi({"-C", cartella, "--lacune"}).codice, 0);

    std::filesystem::current_path(cartella);
    ScriviFile("ultimo.txt", "6000000");
    for (const char* c : {".", "./"}) {
        const processo::Risultato r = Primi({"-C", c, "--lacune"});
        EXPECT_NE(r.err.find("1 intervallo senza file. \"primi --ripara\" lo rifà; \"primi --verifica\""),
                  std::string::npos)
            << r.err;
    }
}
