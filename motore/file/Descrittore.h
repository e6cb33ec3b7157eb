// Un descrittore che si chiude da solo, e la scrittura che non si ferma a
// meta' per un segnale. Ogni errore torna come errno.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>

#include "Riprova.h"

namespace fileatomico {

// Chi lo tiene lo chiude, una volta sola. La chiusura non tocca errno: chi
// ha appena visto fallire una chiamata ne dice ancora l'errore.
class Descrittore {
public:
    Descrittore() = default;
    explicit Descrittore(int fd) : fd(fd) {}
    ~Descrittore() { Reimposta(); }
    Descrittore(Descrittore&& altro) noexcept : fd(altro.Cedi()) {}
    Descrittore& operator=(Descrittore&& altro) noexcept {
        if (this != &altro) Reimposta(altro.Cedi());
        return *this;
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;

    int Fd() const { return fd; }
    bool Aperto() const { return fd >= 0; }

    // Il descrittore passa a chi chiama, che lo chiudera'.
    int Cedi() { return std::exchange(fd, -1); }

    // Chiude quello che tiene e prende `nuovo` (-1: nessuno).
    void Reimposta(int nuovo = -1) {
        if (fd >= 0 && fd != nuovo) {
            const int e = errno;
            ::close(fd);
            errno = e;
        }
        fd = nuovo;
    }

private:
    int fd = -1;
};

inline int ScriviTutto(int fd, std::string_view dati) {
    const char* p = dati.data();
    std::size_t resto = dati.size();
    while (resto > 0) {
        const ssize_t n = riprova::Sistema([&] { return ::write(fd, p, resto); });
        if (n < 0) return errno;
        p += n;
        resto -= std::size_t(n);
    }
    return 0;
}

}  // namespace fileatomico
