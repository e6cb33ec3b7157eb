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
#include "Costanti.h"
#include "Descrittore.h"

namespace fileatomico {
namespace {

// Il file system non sa fare l'operazione: non e' un errore del disco.
bool NonSupportata(int e) { return e == EPERM || e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }

bool StessoFile(int fd, const std::string& nome) {
    struct stat a, b;
    if (::fstat(fd, &a) != 0 || ::lstat(nome.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Un temporaneo nuovo, aperto e bloccato. In errore fd resta -1.
int Apri(const char* nome, std::string& temporaneo, int& fd) {
    static std::atomic<unsigned long> contatore{0};
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        temporaneo = std::string(".") + nome + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(contatore.fetch_add(1)) + costanti::SUFFISSO_TEMPORANEO;
        fd = ::open(temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        // Senza attendere: se il blocco e' gia' di un altro, e' la pulizia di
        // un altro processo che sta per toglierlo. Su GlusterFS un flock che
        // aspetta un file appena tolto non torna piu'.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            // Un file system senza blocchi: il temporaneo resta senza, e la
            // pulizia, che non puo' bloccarlo, non lo tocca.
            if (e == ENOLCK || NonSupportata(e)) return 0;
            ::close(fd);
            ::unlink(temporaneo.c_str());
            fd = -1;
            if (e == EWOULDBLOCK || e == EINTR) continue;
            return e;
        }
        // Pulito da un altro processo fra la creazione e il blocco: da capo.
        // Il nome e' solo nostro (pid e contatore): se c'e' ancora, via.
        if (StessoFile(fd, temporaneo)) return 0;
        ::unlink(temporaneo.c_str());
        ::close(fd);
        fd = -1;
    }
    return EEXIST;
}

}  // namespace

Temporaneo::~Temporaneo() {
    if (fd < 0) return;
    if (!rinominato) ::unlink(nome.c_str());
    ::close(fd);
}

int Temporaneo::Scrivi(const char* destinazione, std::string_view dati) {
    if (int e = Apri(destinazione, nome, fd)) return e;
    return ScriviTutto(fd, dati);
}

int Temporaneo::Sincronizza() const { return ::fdatasync(fd) == 0 ? 0 : errno; }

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
    Blocco blocco(costanti::BLOCCO_NOMI);
    if (int e = blocco.Errore()) return e;
    struct stat s;
    if (::lstat(a, &s) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    if (::rename(nome.c_str(), a) != 0) return errno;
    rinominato = true;
    return 0;
}

bool NomeTemporaneo(std::string_view nome) {
    std::string_view suffisso = costanti::SUFFISSO_TEMPORANEO;
    if (nome.size() <= suffisso.size() || nome.substr(nome.size() - suffisso.size()) != suffisso)
        return false;
    return nome.starts_with(std::string(".") + costanti::FILE_ULTIMO + ".") ||
           nome.starts_with(std::string(".") + costanti::FILE_SALTATI + ".") ||
           nome.starts_with(std::string(".") + costanti::PREFISSO_PRIMI);
}

void PulisciTemporanei() {
    DIR* cartella = ::opendir(".");
    if (!cartella) return;
    while (dirent* voce = ::readdir(cartella)) {
        std::string nome = voce->d_name;
        if (!NomeTemporaneo(nome)) continue;
        Descrittore d(::open(nome.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (d.fd < 0) continue;
        struct stat s;
        if (::fstat(d.fd, &s) != 0 || !S_ISREG(s.st_mode)) continue;
        if (::flock(d.fd, LOCK_EX | LOCK_NB) != 0) continue;  // qualcuno ci scrive
        if (StessoFile(d.fd, nome)) ::unlink(nome.c_str());
    }
    ::closedir(cartella);
}


int SincronizzaCartella() {
    Descrittore d(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd < 0) return errno;
    // Alcuni file system non sincronizzano le cartelle: non e' un errore.
    if (::fsync(d.fd) != 0 && errno != EROFS && !NonSupportata(errno)) return errno;
    return 0;
}

}  // namespace fileatomico
