// primi in condizioni ostili: un file enorme sotto un limite di memoria, un
// blocco che un altro processo non lascia, FIFO sotto i nomi che il
// programma apre. Nessuno blocca il processo o lo fa abortire.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// Una cartella con i primi base e lo stato a `stato`.
void Prepara(const std::string& stato) {
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", stato);
}

}  // namespace

// Un file di primi da 4 GB (sparso) con 1 GB di memoria concessa: i
// controlli lo leggono solo fin dove un file giusto puo' arrivare.
TEST(PrimiOstile, FileEnormeSottoUnLimiteDiMemoria) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "i sanitizer riservano piu' di un limite di memoria da 1 GB";
#endif
    CartellaTemporanea cartella;
    Prepara("2000000");
    ScriviFile(atteso::Nome(2000001), atteso::File(2000001));
    ScriviFile(atteso::Nome(1000001), "2\t");
    ASSERT_EQ(::truncate(atteso::Nome(1000001).c_str(), off_t(4) << 30), 0);
    const std::string limite = "ulimit -v 1000000; exec " + PRIMI + " ";
    const struct {
        const char* comando;
        int uscita;
        const char* detto;
    } casi[] = {
        {"--lacune", 1, "1000001"},
        {"--verifica", 1, "malformato"},
        {"--ripara -q", 0, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.comando);
        processo::Figlio f({"/bin/sh", "-c", limite + c.comando});
        const processo::Risultato r = f.Attendi();
        EXPECT_EQ(r.codice, c.uscita) << processo::Descrivi(r);
        EXPECT_NE((r.out + r.err).find(c.detto), std::string::npos) << processo::Descrivi(r);
        EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(LeggiFile(atteso::Nome(1000001)) == atteso::File(1000001));
}

// Un altro processo tiene il blocco e non lo lascia (un primi fermato con
// Ctrl-Z, per dire): Ctrl-C ferma lo stesso, entro un secondo, e nulla e'
// rivendicato.
TEST(PrimiOstile, BloccoTenutoECtrlC) {
    CartellaTemporanea cartella;
    Prepara("1000000");
    const int fd = ::open(".ultimo.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    processo::Figlio f({PRIMI, "-q", "-n", "3"});
    // Aspetta il blocco quando ha aperto il file per conto suo.
    ASSERT_TRUE(attese::Entro([&] { return attese::Aperture(f.Pid(), ".ultimo.lock") > 0; }))
        << "primi non arriva al blocco";
    f.Segnala(SIGINT);
    EXPECT_TRUE(f.FinitoEntro(1000)) << "ancora vivo un secondo dopo Ctrl-C";
    const processo::Risultato r = f.Attendi();
    ::close(fd);
    EXPECT_EQ(r.segnale, SIGINT) << processo::Descrivi(r);
    EXPECT_NE(r.err.find("interrotto."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Resta senza file"), std::string::npos) << r.err;
    EXPECT_EQ(LeggiFile("ultimo.txt"), "1000000");
}

// Una FIFO sotto un nome che il programma apre: niente attesa infinita in
// open(), il nome detto, e nessun intervallo rivendicato per nulla.
TEST(PrimiOstile, FifoSottoUnNome) {
    const struct {
        const char* nome;
        std::vector<std::string> argomenti;
        int uscita;
        const char* detto;
        const char* stato;  // ultimo.txt dopo
    } casi[] = {
        {"ultimo.txt", {"-q"}, 1, "impossibile leggere ultimo.txt: non è un file normale", nullptr},
        {"numeriPrimi1000001.txt", {"-q"}, 1, "impossibile scrivere numeriPrimi1000001.txt: non è un file normale",
         "2000000"},
        {"numeriPrimi0.txt", {"-q"}, 0, "", "2000000"},
        {"saltati.txt", {"--lacune"}, 1, "saltati.txt", "1000000"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        CartellaTemporanea cartella;
        Prepara("1000000");
        fs::remove(c.nome);
        ASSERT_EQ(::mkfifo(c.nome, 0644), 0);
        std::vector<std::string> argomenti = c.argomenti;
        argomenti.insert(argomenti.begin(), PRIMI);
        processo::Figlio f(argomenti);
        const bool finito = f.FinitoEntro(3000);
        EXPECT_TRUE(finito) << "fermo su " << c.nome;
        if (!finito) f.Segnala(SIGKILL);
        const processo::Risultato r = f.Attendi();
        EXPECT_EQ(r.codice, c.uscita) << processo::Descrivi(r);
        EXPECT_NE(r.err.find(c.detto), std::string::npos) << r.err;
        if (c.stato) {
            EXPECT_EQ(LeggiFile("ultimo.txt"), c.stato);
        }
        struct stat s {};
        EXPECT_EQ(::lstat(c.nome, &s), 0);
        EXPECT_TRUE(S_ISFIFO(s.st_mode)) << "la FIFO dell'utente e' sparita";
    }
}

namespace {

// Sotto `nome` un socket, come lo lascia un processo che ha finito.
void Socket(const std::string& nome) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(s, 0);
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    nome.copy(indirizzo.sun_path, sizeof indirizzo.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
    ::close(s);
}

}  // namespace

// Una FIFO, un socket o una cartella con il nome di un file di primi: ogni
// controllo la dice "non è un file normale" ed esce con 1, non la conta fra
// i file presenti ne' fra le lacune, non la sostituisce e non si ferma ad
// aprirla.
TEST(PrimiOstile, NonFileSottoUnNomeDiPrimi) {
    const std::string nome = atteso::Nome(1000001);
    const std::string detto = nome + " non è un file normale: nessun comando lo tocca";
    const struct {
        const char* tipo;
        std::function<void()> crea;
        mode_t modo;
    } tipi[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(nome.c_str(), 0644), 0); }, S_IFIFO},
        {"socket", [&] { Socket(nome); }, S_IFSOCK},
        {"cartella", [&] { fs::create_directory(nome); }, S_IFDIR},
    };
    const struct {
        const char* comando;
        std::string fuori;  // su stdout
        std::string senza;  // mai su stdout
    } comandi[] = {
        {"--lacune", "", "1000001"},
        {"--verifica", nome + ": non è un file normale\n", "manca"},
        {"--ripara", nome + ": non è un file normale\n", "rifatt"},
        {"--stato", "file dei primi: 2 presenti, 0 mancanti\n", nome},
    };
    for (const auto& t : tipi) {
        for (const auto& c : comandi) {
            SCOPED_TRACE(std::string(t.tipo) + " " + c.comando);
            CartellaTemporanea cartella;
            Prepara("3000000");
            ScriviFile(atteso::Nome(2000001), atteso::File(2000001));
            t.crea();
            processo::Figlio f({PRIMI, c.comando});
            const bool finito = f.FinitoEntro(10000);
            EXPECT_TRUE(finito) << "fermo su " << nome;
            if (!finito) f.Segnala(SIGKILL);
            const processo::Risultato r = f.Attendi();
            EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
            EXPECT_NE(r.err.find(detto), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find("illeggibile"), std::string::npos) << r.err;
            EXPECT_NE(r.out.find(c.fuori), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find(c.senza), std::string::npos) << r.out;
            struct stat s {};
            EXPECT_EQ(::lstat(nome.c_str(), &s), 0);
            EXPECT_EQ(s.st_mode & S_IFMT, t.modo) << "il nome dell'utente e' stato toccato";
            EXPECT_FALSE(atteso::CiSonoTemporanei());
        }
    }
}

// --lacune e --verifica accanto a un primi al lavoro (fermato con SIGSTOP a
// meta' di una corsa): l'intervallo che sta calcolando e' "in corso", non
// una lacuna, e il controllo non fallisce per lui.
TEST(PrimiOstile, ControlliAccantoAUnProcessoAlLavoro) {
    CartellaTemporanea cartella;
    Prepara("1000000");
    processo::Figlio lavoro({PRIMI, "-q", "-n", "100000", "-j", "1"});
    bool provato = false;
    for (int tentativo = 0; tentativo < 200 && !provato; ++tentativo) {
        ::usleep(2000);
        lavoro.Segnala(SIGSTOP);
        ASSERT_TRUE(attese::Entro([&] { return attese::StatoProcesso(lavoro.Pid()) == 'T'; }))
            << "primi non si ferma con SIGSTOP";
        // Fermato dopo la rivendicazione e prima del nome: uno stato oltre l'ultimo file.
        const std::set<uint64_t> presenti = atteso::IniziPresenti(".");
        const std::string stato = LeggiFile("ultimo.txt");
        const uint64_t coperto = presenti.empty() ? 0 : *presenti.rbegin() == 0 ? 1000000 : *presenti.rbegin() + 999999;
        const bool aMeta = !stato.empty() && std::stoull(stato) > coperto;
        if (aMeta) {
            provato = true;
            const processo::Risultato lacune = processo::Esegui({PRIMI, "--lacune"});
            EXPECT_EQ(lacune.codice, 0) << processo::Descrivi(lacune);
            EXPECT_EQ(lacune.out, "") << processo::Descrivi(lacune);
            EXPECT_NE(lacune.err.find("in corso"), std::string::npos) << lacune.err;
            const processo::Risultato verifica = processo::Esegui({PRIMI, "--verifica"});
            EXPECT_EQ(verifica.codice, 0) << processo::Descrivi(verifica);
            EXPECT_EQ(verifica.out.find("manca"), std::string::npos) << verifica.out;
        }
        lavoro.Segnala(SIGCONT);
    }
    EXPECT_TRUE(provato) << "mai fermato a meta' di una corsa";
    lavoro.Segnala(SIGKILL);
}

// --lacune accanto a corse che finiscono di continuo: un intervallo che una
// corsa viva sta per scrivere non e' mai una lacuna, nemmeno quando il
// file prende il nome e il segno si lascia mentre --lacune guarda. Le corse
// scrivono tutti i loro file, quindi ogni lacuna detta sarebbe falsa.
TEST(PrimiOstile, LacuneMaiPerUnaCorsaViva) {
    constexpr int CHIAMATE = 20;
    int chiamate = 0;
    while (chiamate < CHIAMATE) {
        // Ogni volta da capo: con i file di tutte le corse ogni --lacune
        // leggerebbe sempre di piu'.
        CartellaTemporanea cartella;
        Prepara("1000000");
        processo::Figlio lavoro({PRIMI, "-q", "-n", "400", "-j", "2"});
        for (; chiamate < CHIAMATE && !lavoro.FinitoEntro(0); ++chiamate) {
            const processo::Risultato r = processo::Esegui({PRIMI, "--lacune"});
            EXPECT_EQ(r.codice, 0) << processo::Descrivi(r);
            EXPECT_EQ(r.out, "") << "una lacuna che la corsa ha poi scritto";
        }
        const processo::Risultato fine = lavoro.Attendi();
        ASSERT_EQ(fine.codice, 0) << processo::Descrivi(fine);
        EXPECT_EQ(processo::Esegui({PRIMI, "--lacune"}).out, "");
    }
}

// Con un limite alla dimensione dei file (ulimit -f) la scrittura fallisce
// e lo si dice, come un disco pieno: niente morte silenziosa per SIGXFSZ.
TEST(PrimiOstile, LimiteDellaDimensioneDeiFile) {
    CartellaTemporanea cartella;
    Prepara("1000000");
    processo::Figlio f({"/bin/sh", "-c", "ulimit -f 100; exec " + PRIMI + " -q -n 3"});
    const processo::Risultato r = f.Attendi();
    EXPECT_EQ(r.segnale, 0) << processo::Descrivi(r);
    EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_NE(r.err.find("impossibile scrivere numeriPrimi1000001.txt: file troppo grande"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(atteso::Nome(1000001)));
    for (const auto& voce : fs::directory_iterator("."))
        EXPECT_FALSE(voce.path().filename().string().ends_with(".tmp")) << voce.path();
}

// Quel che l'utente scrive torna nei messaggi senza caratteri di controllo
// eseguiti dal terminale (nemmeno un a capo: il messaggio resta di una
// riga), da ogni opzione e da CLI11; -j oltre il suo massimo si rifiuta,
// senza corse.
TEST(PrimiOstile, ArgomentiOstili) {
    const struct {
        std::vector<std::string> argomenti;
        int uscita;
        const char* detto;
    } casi[] = {
        {{"-C", "a\x1b[2Jb\nc"}, 1, "la cartella \"a\\x1b[2Jb\\x0ac\" non esiste."},
        {{"-j", "65", "-n", "1"}, 2, "da 1 a 64"},
        {{"-j", "100000", "-n", "1"}, 2, "da 1 a 64"},
        {{"-j", "\x1b[31m"}, 2, "non \"\\x1b[31m\""},
        {{"-n", "1\x1b]0;x\a"}, 2, "non \"1\\x1b]0;x\\x07\""},
        {{"--corse=2\n3"}, 2, "non \"2\\x0a3\""},
        {{"--da", "5\x1b[2J"}, 2, "non \"5\\x1b[2J\""},
        {{"--ricalcola", "x\x1b[2J\r"}, 2, "non \"x\\x1b[2J\\x0d\""},
        {{"--conta", "1", "2\x1b[2J"}, 2, "non \"1 2\\x1b[2J\""},
        {{"--elenca", "1\n2", "3"}, 2, "non \"1\\x0a2 3\""},
        {{"--conta", "1", "2", "\x1b[2J"}, 2, "(\"1 2 \\x1b[2J\")"},
        {{"--lacune=\x1b[2J"}, 2, "non prende un valore (\"\\x1b[2J\")"},
        {{"--\x1b]0;x\a"}, 2, "non previsto: --\\x1b]0;x\\x07"},
        {{"-q", "altro\x9b" "2J\n"}, 2, "non previsto: altro\\x9b2J\\x0a"},
        {{"-\x1b"}, 2, "\\x1b"},
        {{"--cartella"}, 2, "all'opzione -C/--cartella manca il valore"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.detto);
        CartellaTemporanea cartella;
        std::vector<std::string> argomenti = c.argomenti;
        argomenti.insert(argomenti.begin(), PRIMI);
        const processo::Risultato r = processo::Esegui(argomenti);
        EXPECT_EQ(r.codice, c.uscita) << processo::Descrivi(r);
        EXPECT_NE(r.err.find(c.detto), std::string::npos) << r.err;
        // Le righe del messaggio, e il rimando a --help di un errore d'uso.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.uscita == 2 ? 2 : 1) << r.err;
        for (char ch : r.err) {
            const auto u = static_cast<unsigned char>(ch);
            EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u != 0x7f && u != 0x9b)) << int(u) << " in " << r.err;
        }
        EXPECT_FALSE(fs::exists("ultimo.txt"));
    }
}

// Poca memoria concessa: le corse che non l'hanno finiscono con un
// messaggio italiano e l'uscita 1, senza abort e senza nomi a meta'.
TEST(PrimiOstile, MemoriaNegata) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "i sanitizer riservano piu' di un limite di memoria da 100 MB";
#endif
    CartellaTemporanea cartella;
    Prepara("1000000");
    // In cima ai numeri una corsa chiede decine di MB per i divisori grandi.
    processo::Figlio f(
        {"/bin/sh", "-c", "ulimit -v 100000; exec " + PRIMI + " -q -n 4 -j 4 --da 214748364700000000"});
    const processo::Risultato r = f.Attendi();
    EXPECT_EQ(r.segnale, 0) << processo::Descrivi(r);
    EXPECT_EQ(r.codice, 1) << processo::Descrivi(r);
    EXPECT_NE(r.err.find("memoria esaurita"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
    for (uint64_t inizio : atteso::IniziPresenti(".")) EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", inizio)) << inizio;
    for (const auto& voce : fs::directory_iterator("."))
        EXPECT_FALSE(voce.path().filename().string().ends_with(".tmp")) << voce.path();
}
