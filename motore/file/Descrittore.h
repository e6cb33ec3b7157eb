// Un descrittore che si chiude da solo, e la scrittura che non si ferma a
// meta' per un segnale. Ogni errore torna come errno.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace fileatomico {

class Descrittore {
public:
    explicit Descrittore(int fd) : fd(fd) {}
    ~Descrittore() {
        if (fd >= 0) ::close(fd);
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
    const int fd;
};

inline int ScriviTutto(int fd, std::string_view dati) {
    const char* p = dati.data();
    std::size_t resto = dati.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, resto);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        resto -= std::size_t(n);
    }
    return 0;
}

}  // namespace fileatomico
