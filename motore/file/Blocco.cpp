// Il blocco consultivo: flock sul file nascosto, sciolto chiudendolo.
#include "Blocco.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <semaphore>

#include "Nomi.h"

namespace fileatomico {
namespace {

// Il blocco, aspettato finche' serve. Con chi dice di smettere, a colpi di
// LOCK_NB sempre piu' radi (fino a 5 ms): un flock che aspetta non sente i
// segnali che il processo prende su un altro thread.
int Attendi(int fd, const std::function<bool()>& fermati) {
    long attesaNs = 100000;
    for (;;) {
        if (::flock(fd, fermati ? LOCK_EX | LOCK_NB : LOCK_EX) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errno;
        if (fermati()) return EINTR;
        const timespec t{0, attesaNs};
        ::nanosleep(&t, nullptr);
        attesaNs = std::min(attesaNs * 2, 5000000L);
    }
}

// I lucchetti del processo, uno per file: un semaforo e non un mutex, perche'
// lo scioglie anche un thread che non l'ha preso.
std::binary_semaphore lucchetti[] = {std::binary_semaphore{1}, std::binary_semaphore{1}};

int Lucchetto(const char* nome) {
    if (std::strcmp(nome, nomi::BLOCCO_ULTIMO) == 0) return 0;
    if (std::strcmp(nome, nomi::BLOCCO_PRIMI_BASE) == 0) return 1;
    std::abort();  // un blocco nuovo vuole il suo lucchetto qui, e il suo posto nell'ordine
}

int Preso(const char* nome) {
    const int i = Lucchetto(nome);
    lucchetti[i].acquire();
    return i;
}

}  // namespace

int Blocca(int fd) { return Attendi(fd, {}); }

BloccoCartella::BloccoCartella(const char* nome, std::function<bool()> fermati)
    : lucchetto(Preso(nome)), blocco(nome, std::move(fermati)) {}

void BloccoCartella::Rilascia() {
    const int i = lucchetto.exchange(-1);
    if (i < 0) return;
    blocco.Rilascia();
    lucchetti[i].release();
}

Blocco::Blocco(const char* nome, std::function<bool()> fermati) {
    // Mai attraverso un collegamento simbolico: il file del blocco resta
    // nella cartella.
    fd.Reimposta(::open(nome, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    const int creando = fd.Aperto() ? 0 : errno;
    if (!fd.Aperto() && errno != ELOOP) fd.Reimposta(::open(nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Aperto()) {
        // Un blocco che manca in sola lettura: il perche' e' quello della creazione.
        errore = errno == ENOENT && creando ? creando : errno;
        return;
    }
    if (int e = Attendi(fd.Fd(), fermati)) {
        errore = e;
        Rilascia();
    }
}

}  // namespace fileatomico
