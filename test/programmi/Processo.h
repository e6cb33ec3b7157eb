// Avvio dei programmi nei test: processi veri, con le uscite raccolte in
// file temporanei, oppure con lo stderr su un terminale finto (pty).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Attese.h"
#include "Riferimento.h"

extern char** environ;

namespace processo {

struct Risultato {
    int codice = -1;  // codice di uscita, -1 se ucciso da un segnale
    int segnale = 0;  // il segnale che l'ha ucciso, 0 altrimenti
    std::string out;
    std::string err;
};

inline int FileTemporaneo(std::string& percorso) {
    char modello[] = "/tmp/gnp-uscita-XXXXXX";
    const int fd = mkstemp(modello);
    if (fd < 0) throw std::runtime_error("mkstemp");
    percorso = modello;
    return fd;
}

inline Risultato DaStato(int stato) {
    Risultato r;
    if (WIFEXITED(stato)) r.codice = WEXITSTATUS(stato);
    if (WIFSIGNALED(stato)) r.segnale = WTERMSIG(stato);
    return r;
}

// Un processo avviato, stdin da /dev/null, stdout e stderr in due file.
class Figlio {
public:
    explicit Figlio(const std::vector<std::string>& argomenti) {
        const int fdOut = FileTemporaneo(percorsoOut);
        const int fdErr = FileTemporaneo(percorsoErr);
        posix_spawn_file_actions_t azioni;
        posix_spawn_file_actions_init(&azioni);
        posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&azioni, fdOut, 1);
        posix_spawn_file_actions_adddup2(&azioni, fdErr, 2);
        std::vector<char*> argv;
        for (const std::string& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int e = posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&azioni);
        ::close(fdOut);
        ::close(fdErr);
        if (e != 0) throw std::runtime_error("posix_spawn " + argomenti[0]);
    }
    ~Figlio() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Attendi();
        }
        std::error_code e;
        std::filesystem::remove(percorsoOut, e);
        std::filesystem::remove(percorsoErr, e);
    }
    Figlio(const Figlio&) = delete;
    Figlio& operator=(const Figlio&) = delete;

    void Segnala(int segnale) {
        if (pid > 0) ::kill(pid, segnale);
    }

    pid_t Pid() const { return pid; }

    // Finito entro `ms` millisecondi? Allora Attendi non aspetta piu'.
    bool FinitoEntro(int ms) {
        finito = finito || attese::Entro([this] { return ::waitpid(pid, &statoFinale, WNOHANG) == pid; },
                                         std::chrono::milliseconds(ms));
        return finito;
    }

    Risultato Attendi() {
        int stato = statoFinale;
        while (!finito && ::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        Risultato r = DaStato(stato);
        r.out = riferimento::LeggiFile(percorsoOut);
        r.err = riferimento::LeggiFile(percorsoErr);
        return r;
    }

private:
    pid_t pid = -1;
    bool finito = false;
    int statoFinale = 0;
    std::string percorsoOut, percorsoErr;
};

inline Risultato Esegui(const std::vector<std::string>& argomenti) {
    return Figlio(argomenti).Attendi();
}

// L'ambiente di questo processo con TERM a `term` (nullptr: senza TERM).
inline std::vector<std::string> AmbienteConTerm(const char* term) {
    std::vector<std::string> ambiente;
    for (char** v = environ; *v; ++v)
        if (std::string(*v).rfind("TERM=", 0) != 0) ambiente.push_back(*v);
    if (term) ambiente.push_back(std::string("TERM=") + term);
    return ambiente;
}

// Lo stderr del processo e' un terminale finto di `colonne` colonne: torna
// tutto cio' che il processo vi ha scritto. stdout va su /dev/null. TERM e'
// `term` (nullptr: senza TERM), qualunque sia quello di chi prova.
inline Risultato EseguiSuTerminale(const std::vector<std::string>& argomenti, int colonne = 100,
                                   const char* term = "xterm") {
    const int padrone = posix_openpt(O_RDWR | O_NOCTTY);
    if (padrone < 0 || grantpt(padrone) != 0 || unlockpt(padrone) != 0)
        throw std::runtime_error("posix_openpt");
    const std::string nomeServo = ptsname(padrone);
    const int servo = ::open(nomeServo.c_str(), O_RDWR | O_NOCTTY);
    if (servo < 0) throw std::runtime_error("pty");
    winsize w{};
    w.ws_col = static_cast<unsigned short>(colonne);
    w.ws_row = 24;
    ioctl(servo, TIOCSWINSZ, &w);
    termios t{};  // niente traduzioni: i byte arrivano come scritti
    if (tcgetattr(servo, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(servo, TCSANOW, &t);
    }

    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&azioni, servo, 2);
    posix_spawn_file_actions_addclose(&azioni, padrone);
    std::vector<char*> argv;
    for (const std::string& a : argomenti) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> ambiente = AmbienteConTerm(term);
    std::vector<char*> envp;
    for (std::string& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int e = posix_spawn(&pid, argv[0], &azioni, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&azioni);
    ::close(servo);
    if (e != 0) throw std::runtime_error("posix_spawn " + argomenti[0]);

    // Letto mentre il processo gira, perche' il buffer del pty e' piccolo;
    // a processo finito la lettura da' EIO.
    std::string testo;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(padrone, buf, sizeof buf);
        if (n > 0) {
            testo.append(buf, size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    ::close(padrone);
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    Risultato r = DaStato(stato);
    r.err = testo;
    return r;
}

// Il risultato per i messaggi dei test.
inline std::string Descrivi(const Risultato& r) {
    return "codice " + std::to_string(r.codice) + ", segnale " + std::to_string(r.segnale) + "\nstdout: " + r.out +
           "\nstderr: " + r.err;
}

}  // namespace processo

#ifdef PRIMI_ESEGUIBILE
// primi della build, con questi argomenti.
inline processo::Risultato Primi(std::vector<std::string> argomenti) {
    argomenti.insert(argomenti.begin(), PRIMI_ESEGUIBILE);
    return processo::Esegui(argomenti);
}
#endif
