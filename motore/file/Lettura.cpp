// Le letture a blocchi, e i confronti che si fermano al primo byte diverso.
#include "Lettura.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Descrittore.h"
#include "Motore.h"
#include "Riprova.h"

namespace fileatomico {
namespace {

// Un nome che non si apre: una FIFO o un socket (ENXIO), un dispositivo,
// non sono file da leggere, qualunque errno dia open.
int NonAperto(const char* nome) {
    const int e = errno;
    struct stat s;
    if (e != ENOENT && ::stat(nome, &s) == 0 && !S_ISREG(s.st_mode) && !S_ISDIR(s.st_mode)) return NON_FILE;
    return e;
}

int LeggiUnaVolta(const char* nome, std::string& dati, std::size_t massimo) {
    dati.clear();
    if (massimo == 0) return 0;
    // Senza O_NONBLOCK una FIFO con quel nome fermerebbe qui il processo.
    Descrittore d(::open(nome, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!d.Aperto()) return NonAperto(nome);
    struct stat s;
    if (::fstat(d.Fd(), &s) != 0) return errno;
    if (S_ISDIR(s.st_mode)) return EISDIR;
    if (!S_ISREG(s.st_mode)) return NON_FILE;
    std::size_t previsti = s.st_size > 0 ? std::size_t(s.st_size) : 0;
    // Un byte oltre il previsto: il file puo' essere cresciuto nel frattempo.
    dati.resize(std::min(previsti, massimo - 1) + 1);
    std::size_t letti = 0;
    while (letti < massimo) {
        if (letti == dati.size()) dati.resize(dati.size() + std::min(massimo - letti, dati.size()));
        const ssize_t n = riprova::Sistema([&] { return ::read(d.Fd(), dati.data() + letti, dati.size() - letti); });
        if (n < 0) {
            dati.clear();
            return errno;
        }
        if (n == 0) break;
        letti += std::size_t(n);
    }
    dati.resize(letti);
    return 0;
}

}  // namespace

// Un ESTALE vuol dire che un'altra macchina ha sostituito il nome: si
// riapre per nome.
int Leggi(const char* nome, std::string& dati, std::size_t massimo) {
    return riprova::Ripeti(riprova::nomeSostituito, [&](int) { return LeggiUnaVolta(nome, dati, massimo); });
}

namespace {

// Confronta `atteso` con l'inizio di `nome`; `tutto`: anche la lunghezza.
// 0 se uguale, l'errno se non si legge, -1 se diverso.
int ConfrontaUnaVolta(const char* nome, std::string_view atteso, bool tutto) {
    constexpr int DIVERSO = -1;
    Descrittore d(::open(nome, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!d.Aperto()) return errno;
    struct stat s;
    if (::fstat(d.Fd(), &s) != 0) return errno;
    if (!S_ISREG(s.st_mode)) return DIVERSO;
    char blocco[64 << 10];
    std::size_t letti = 0;
    for (;;) {
        // Per il solo inizio non si legge oltre: il resto non conta.
        const std::size_t chiesti = tutto ? sizeof blocco : std::min(sizeof blocco, atteso.size() - letti);
        if (!tutto && chiesti == 0) return 0;
        const ssize_t n = riprova::Sistema([&] { return ::read(d.Fd(), blocco, chiesti); });
        if (n < 0) return errno;
        if (n == 0) return letti == atteso.size() ? 0 : DIVERSO;
        if (std::size_t(n) > atteso.size() - letti ||
            std::memcmp(blocco, atteso.data() + letti, std::size_t(n)) != 0)
            return DIVERSO;
        letti += std::size_t(n);
    }
}

bool Confronta(const char* nome, std::string_view atteso, bool tutto) {
    return riprova::Ripeti(riprova::nomeSostituito, [&](int) { return ConfrontaUnaVolta(nome, atteso, tutto); }) == 0;
}

}  // namespace

bool Uguale(const char* nome, std::string_view atteso) { return Confronta(nome, atteso, true); }

bool IniziaCon(const char* nome, std::string_view atteso) { return Confronta(nome, atteso, false); }

bool Esiste(const char* nome) {
    struct stat s;
    return ::stat(nome, &s) == 0;
}

}  // namespace fileatomico
