// Il blocco consultivo: flock sul file nascosto, sciolto chiudendolo.
#include "Blocco.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace fileatomico {

Blocco::Blocco(const char* nome) {
    // Mai attraverso un collegamento simbolico: il file del blocco resta
    // nella cartella.
    fd = ::open(nome, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0 && errno != ELOOP) fd = ::open(nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        errore = errno;
        return;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        errore = errno;
        ::close(fd);
        fd = -1;
        return;
    }
}

void Blocco::Rilascia() {
    if (fd >= 0) ::close(fd);  // la chiusura scioglie il blocco
    fd = -1;
}

}  // namespace fileatomico
