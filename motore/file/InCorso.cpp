// I segni delle corse vive: blocchi OFD di un byte, uno per indice.
#include "InCorso.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Nomi.h"

namespace incorso {

// A live run write-locks the byte at its index, and Tenuti finds such bytes by asking the kernel
// which locks would conflict, taking none itself.
Segno::Segno(int64_t indice) {
    fd.Reimposta(::open(nomi::BLOCCO_CORSE, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.Aperto()) return;
    struct flock f {};
    f.l_type = F_WRLCK;
    f.l_whence = SEEK_SET;
    f.l_start = off_t(indice);
    f.l_len = 1;
    if (::fcntl(fd.Fd(), F_OFD_SETLK, &f) == 0) return;
    // Only these two errors mean a conflicting lock; after any other failure there is simply no
    // mark.
    altrui = errno == EAGAIN || errno == EACCES;
    fd.Reimposta();
}

std::vector<int64_t> Tenuti(int64_t primo, int64_t ultimo) {
    std::vector<int64_t> tenuti;
    // A separate open file description, so marks held by this same process conflict too.
    fileatomico::Descrittore d(::open(nomi::BLOCCO_CORSE, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!d.Aperto()) return tenuti;
    for (int64_t da = primo; da <= ultimo;) {
        struct flock f {};
        f.l_type = F_RDLCK;
        f.l_whence = SEEK_SET;
        f.l_start = off_t(da);
        f.l_len = off_t(ultimo - da + 1);
        if (::fcntl(d.Fd(), F_OFD_GETLK, &f) != 0 || f.l_type == F_UNLCK) break;
        const int64_t inizio = std::max<int64_t>(da, f.l_start);
        // Length 0 means a lock reaching to end of file, so it is clipped to ultimo.
        const int64_t fine = f.l_len == 0 ? ultimo : std::min<int64_t>(ultimo, f.l_start + f.l_len - 1);
        for (int64_t k = inizio; k <= fine; ++k) tenuti.push_back(k);
        da = fine + 1;
    }
    return tenuti;
}

}  // namespace incorso
