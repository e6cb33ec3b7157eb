// I temporanei: nomi unici per processo, bloccati finche' aperti, tolti se
// non arrivano al nome; e la pulizia di quelli abbandonati.
#include "Temporaneo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "Blocco.h"
#include "Descrittore.h"
#include "Nomi.h"

namespace fileatomico {
namespace {

// Il file system non sa fare l'operazione: non e' un errore del disco.
bool NonSupportata(int e) { return e == EPERM || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }

bool StessoFile(int fd, const std::string& nome) {
    struct stat a, b;
    if (::fstat(fd, &a) != 0 || ::lstat(nome.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Un temporaneo nuovo, aperto e bloccato. In errore `aperto` resta chiuso.
int Apri(const char* nome, std::string& temporaneo, Descrittore& aperto) {
    static std::atomic<unsigned long> contatore{0};
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        temporaneo = nomi::Temporaneo(nome, ::getpid(), contatore.fetch_add(1));
        Descrittore fd(::open(temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!fd.Aperto()) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // Senza attendere: se il blocco e' gia' di un altro, e' la pulizia di
        // un altro processo che sta per toglierlo. Su GlusterFS un flock che
        // aspetta un file appena tolto non torna piu'.
        if (::flock(fd.Fd(), LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            // Un file system senza blocchi: il temporaneo resta senza, e la
            // pulizia, che non puo' bloccarlo, non lo tocca.
            if (e == ENOLCK || NonSupportata(e)) {
                aperto = std::move(fd);
                return 0;
            }
            fd.Reimposta();  // prima di toglierlo: su NFS resterebbe un .nfs...
            ::unlink(temporaneo.c_str());
            if (e == EWOULDBLOCK || e == EINTR) continue;
            return e;
        }
        // Pulito da un altro processo fra la creazione e il blocco: da capo.
        // Il nome e' solo nostro (pid e contatore): se c'e' ancora, via,
        // finche' il blocco lo tiene.
        if (StessoFile(fd.Fd(), temporaneo)) {
            aperto = std::move(fd);
            return 0;
        }
        ::unlink(temporaneo.c_str());
    }
    return EEXIST;
}

}  // namespace

// Tolto prima che il descrittore si chiuda: il blocco lo protegge ancora.
Temporaneo::~Temporaneo() {
    if (fd.Aperto() && !rinominato) ::unlink(nome.c_str());
}

int Temporaneo::Scrivi(const char* destinazione, std::string_view dati) {
    if (int e = Apri(destinazione, nome, fd)) return e;
    return ScriviTutto(fd.Fd(), dati);
}

int Temporaneo::Sincronizza() const { return ::fdatasync(fd.Fd()) == 0 ? 0 : errno; }

int Temporaneo::Rinomina(const char* a) {
    if (::rename(nome.c_str(), a) != 0) return errno;
    rinominato = true;
    return 0;
}


int Temporaneo::Collega(const char* a) {
    // Un collegamento non sostituisce mai: se `a` c'e' gia', EEXIST.
    if (::link(nome.c_str(), a) == 0) return 0;
    const int e = errno;
    if (e == EEXIST) return e;
    // File system senza collegamenti: rename che non sostituisce.
    if (::renameat2(AT_FDCWD, nome.c_str(), AT_FDCWD, a, RENAME_NOREPLACE) == 0) {
        rinominato = true;
        return 0;
    }
    if (!NonSupportata(errno)) return errno;
    if (!NonSupportata(e)) return e;
    return RinominaSeManca(a);
}

// Senza l'uno e senza l'altro (FAT ed exFAT): si guarda se il nome c'e' e lo
// si da' sotto il blocco dei nomi. Tutti quelli che scrivono su quel file
// system passano di qui, perche' a tutti manca il collegamento.
int Temporaneo::RinominaSeManca(const char* a) {
    Blocco blocco(nomi::BLOCCO_NOMI);
    if (int e = blocco.Errore()) return e;
    struct stat s;
    if (::lstat(a, &s) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    if (::rename(nome.c_str(), a) != 0) return errno;
    rinominato = true;
    return 0;
}

void PulisciTemporanei() {
    DIR* cartella = ::opendir(".");
    if (!cartella) return;
    while (dirent* voce = ::readdir(cartella)) {
        std::string nome = voce->d_name;
        if (!nomi::SembraTemporaneo(nome)) continue;
        Descrittore d(::open(nome.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (!d.Aperto()) continue;
        struct stat s;
        if (::fstat(d.Fd(), &s) != 0 || !S_ISREG(s.st_mode)) continue;
        if (::flock(d.Fd(), LOCK_EX | LOCK_NB) != 0) continue;  // qualcuno ci scrive
        if (StessoFile(d.Fd(), nome)) ::unlink(nome.c_str());
    }
    ::closedir(cartella);
}


int SincronizzaCartella() {
    Descrittore d(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d.Aperto()) return errno;
    // Alcuni file system non sincronizzano le cartelle: non e' un errore.
    if (::fsync(d.Fd()) != 0 && errno != EROFS && !NonSupportata(errno)) return errno;
    return 0;
}

}  // namespace fileatomico
