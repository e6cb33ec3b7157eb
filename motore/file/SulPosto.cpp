// La riscrittura al suo posto: pwrite sull'inode che il nome ha sempre
// avuto, fdatasync, e il testo di prima rimesso se il disco rifiuta.
#include "SulPosto.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "Descrittore.h"
#include "Riprova.h"

namespace fileatomico {
namespace {

constexpr std::size_t ALLINEAMENTO = 4096;  // basta a O_DIRECT su ogni disco

int ScriviTuttoDa(int fd, std::string_view dati, off_t da) {
    while (!dati.empty()) {
        const ssize_t n = riprova::Sistema([&] { return ::pwrite(fd, dati.data(), dati.size(), da); });
        if (n < 0) return errno;
        dati.remove_prefix(std::size_t(n));
        da += n;
    }
    return 0;
}

bool StessoInode(int a, int b) {
    struct stat sa, sb;
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Il contenuto com'e' sul server: O_DIRECT non passa dalle cache del client.
// Dove il file system non lo conosce (EINVAL), una lettura normale: li' le
// cache sono di questa macchina sola, e giuste.
int LeggiDiretto(const char* nome, int fd, std::size_t massimo, std::string& testo) {
    Descrittore d(::open(nome, O_RDONLY | O_DIRECT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!d.Aperto() && errno == EINVAL) d.Reimposta(::open(nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!d.Aperto()) return errno;
    if (!StessoInode(fd, d.Fd())) return ESTALE;  // il nome e' passato a un altro file nel frattempo
    const std::size_t misura = (massimo / ALLINEAMENTO + 1) * ALLINEAMENTO;
    std::unique_ptr<char, decltype(&std::free)> area(static_cast<char*>(std::aligned_alloc(ALLINEAMENTO, misura)),
                                                     &std::free);
    if (!area) return ENOMEM;
    std::size_t letti = 0;
    while (letti < massimo) {
        const ssize_t n =
            riprova::Sistema([&] { return ::pread(d.Fd(), area.get() + letti, misura - letti, off_t(letti)); });
        if (n < 0) return errno;
        if (n == 0) break;
        letti += std::size_t(n);
    }
    testo.assign(area.get(), std::min(letti, massimo));
    // Uno stato scritto dal programma non e' mai vuoto: un client che ha
    // visto il file quando era un temporaneo appena creato ne crede ancora
    // la lunghezza 0 (GlusterFS per un secondo). Si riprova come un ESTALE.
    return testo.empty() ? ENODATA : 0;
}

}  // namespace

int SulPosto::Apri(const char* nome, std::size_t massimo, std::shared_ptr<SulPosto>& aperto) {
    std::shared_ptr<SulPosto> p;
    const int e = riprova::Ripeti(riprova::statoSulServer, [&](int) {
        p.reset(new SulPosto);
        p->fd.Reimposta(::open(nome, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!p->fd.Aperto()) return errno == ELOOP ? ENOTSUP : errno;
        struct stat s;
        if (::fstat(p->fd.Fd(), &s) != 0) return errno;
        if (!S_ISREG(s.st_mode) || s.st_nlink != 1) return ENOTSUP;
        return LeggiDiretto(nome, p->fd.Fd(), massimo, p->testo);
    });
    // Vuoto davvero, dopo le riprove: lo dira' il controllo dello stato.
    if (e != 0 && e != ENODATA) return e;
    aperto = std::move(p);
    return 0;
}

void SulPosto::Ripristina() {
    // Meglio che si puo': l'errore che si dira' e' quello della scrittura.
    if (ScriviTuttoDa(fd.Fd(), testo, 0) == 0 && ::ftruncate(fd.Fd(), off_t(testo.size())) != 0) return;
}

int SulPosto::Sincronizza() {
    if (::fdatasync(fd.Fd()) == 0) return 0;
    const int e = errno;
    Ripristina();
    return e;
}

namespace {

int Metti(int fd, std::string_view dati, std::size_t prima) {
    if (int e = ScriviTuttoDa(fd, dati, 0)) return e;
    if (prima > dati.size() && ::ftruncate(fd, off_t(dati.size())) != 0) return errno;
    return 0;
}

}  // namespace

int SulPosto::RiscriviDopo(std::shared_ptr<SulPosto> p, std::string_view dati, Differita& differita,
                           std::function<void()> rilascia) {
    if (int e = Metti(p->fd.Fd(), dati, p->testo.size())) {
        p->Ripristina();
        rilascia();
        return e;
    }
    differita.Avvia([p = std::move(p), rilascia = std::move(rilascia)] {
        const int e = p->Sincronizza();
        rilascia();
        return e;
    });
    return 0;
}

int SulPosto::Riscrivi(std::string_view dati) {
    if (int e = Metti(fd.Fd(), dati, testo.size())) {
        Ripristina();
        return e;
    }
    return Sincronizza();
}

}  // namespace fileatomico
