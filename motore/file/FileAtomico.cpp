// Le scritture intere: un temporaneo e poi il nome, con un collegamento che
// non sostituisce, un rename che sostituisce, o lo scambio di ultimo.txt.
#include "FileAtomico.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "Descrittore.h"
#include "Motore.h"
#include "Lettura.h"
#include "Nomi.h"
#include "Temporaneo.h"

namespace fileatomico {
namespace {

// Un temporaneo puo' sparire prima di avere il nome: la pulizia di un altro
// processo, su un'altra macchina, lo ha preso fra la sua creazione e il suo
// blocco. Il testo e' ancora qui: si riscrive, poche volte.
constexpr int TENTATIVI_NOME = 3;

template <class DaiNome>
int ConTemporaneo(const char* nome, std::string_view dati, DaiNome daiNome) {
    int e = 0;
    for (int tentativo = 1; tentativo <= TENTATIVI_NOME; ++tentativo) {
        Temporaneo t;
        e = t.Scrivi(nome, dati);
        if (!e) e = daiNome(t);
        if (e != ENOENT) break;
    }
    return e;
}

int DaiNome(Temporaneo& t, const char* nome, std::string_view dati, Pubblicato& come) {
    const int l = t.Collega(nome);
    if (l != EEXIST) {
        come = Pubblicato::Nuovo;
        return l;
    }
    // Una FIFO o un dispositivo con quel nome e' di qualcun altro: non si
    // sostituisce, lo si dice.
    struct stat s;
    if (::lstat(nome, &s) == 0 && !S_ISREG(s.st_mode) && !S_ISLNK(s.st_mode) && !S_ISDIR(s.st_mode))
        return NON_FILE;
    if (Uguale(nome, dati)) {
        come = Pubblicato::Uguale;
        return 0;
    }
    come = Pubblicato::Sostituito;
    return t.Rinomina(nome);
}

}  // namespace

int CreaNuovo(const char* nome, std::string_view dati, bool sincronizza) {
    return ConTemporaneo(nome, dati, [nome, sincronizza](Temporaneo& t) {
        const int s = sincronizza ? t.Sincronizza() : 0;
        return s ? s : t.Collega(nome);
    });
}

int Pubblica(const char* nome, std::string_view dati, Pubblicato& come, const std::function<bool()>& prima) {
    int e;
    {
        Temporaneo t;
        e = t.Scrivi(nome, dati);
        if (prima && !prima()) return ECANCELED;
        if (!e) e = DaiNome(t, nome, dati, come);
    }
    if (e != ENOENT) return e;
    return ConTemporaneo(nome, dati, [&](Temporaneo& t) { return DaiNome(t, nome, dati, come); });
}

int Sostituisci(const char* nome, std::string_view dati) {
    const int e = ConTemporaneo(nome, dati, [nome](Temporaneo& t) {
        const int s = t.Sincronizza();
        return s ? s : t.Rinomina(nome);
    });
    return e ? e : SincronizzaCartella();
}

namespace {

int SostituisciConTemporaneo(const char* nome, std::string_view dati, Differita& differita,
                             std::function<void()> rilascia) {
    auto t = std::make_shared<Temporaneo>();
    if (int e = t->Scrivi(nome, dati)) {
        t.reset();
        rilascia();
        return e;
    }
    differita.Avvia([t, destinazione = std::string(nome), rilascia = std::move(rilascia)]() mutable {
        int e = t->Sincronizza();
        if (!e) e = t->Rinomina(destinazione.c_str());
        t.reset();
        rilascia();
        return e;
    });
    return 0;
}

// Il file di scambio aperto per scriverci: solo se e' un file nostro, con
// un solo nome, e non quello che `nome` mostra (dopo un arresto senza journal
// i due nomi possono restare sullo stesso inode). Altrimenti uno nuovo.
// `lunghezza`: quella che ha ora.
int ApriScambio(const std::string& scambio, const char* nome, Descrittore& fd, off_t& lunghezza) {
    fd.Reimposta(::open(scambio.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat s, n;
    if (fd.Aperto() && ::fstat(fd.Fd(), &s) == 0 && S_ISREG(s.st_mode) && s.st_nlink == 1 &&
        !(::stat(nome, &n) == 0 && n.st_dev == s.st_dev && n.st_ino == s.st_ino)) {
        lunghezza = s.st_size;
        return 0;
    }
    fd.Reimposta();
    lunghezza = 0;
    if (::unlink(scambio.c_str()) != 0 && errno != ENOENT) return errno;
    fd.Reimposta(::open(scambio.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    return fd.Aperto() ? 0 : errno;
}

// In memoria (tmpfs) fdatasync non aspetta nulla: passare la fine della
// rivendicazione a un thread d'aiuto costerebbe il passaggio e basta, e
// terrebbe il blocco piu' a lungo.
bool InMemoria(int fd) {
    struct statfs s;
    return ::fstatfs(fd, &s) == 0 && (s.f_type == TMPFS_MAGIC || s.f_type == RAMFS_MAGIC);
}

// Porta lo scambio sul nome. Senza il file vecchio, o dove il file system non
// sa scambiare, un rename semplice: lo scambio rinascera' la volta dopo.
int Scambia(const std::string& scambio, const char* nome) {
    if (::renameat2(AT_FDCWD, scambio.c_str(), AT_FDCWD, nome, RENAME_EXCHANGE) == 0) return 0;
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    return ::rename(scambio.c_str(), nome) == 0 ? 0 : errno;
}

}  // namespace

int SostituisciDopo(const char* nome, std::string_view dati, Differita& differita,
                    std::function<void()> rilascia) {
    const std::string scambio = nomi::Scambio(nome);
    // Condiviso con il compito: std::function vuole una copia.
    auto fd = std::make_shared<Descrittore>();
    off_t lunghezza = 0;
    // Uno scambio che non si puo' usare (una cartella con quel nome, per
    // dire): un temporaneo nuovo.
    if (ApriScambio(scambio, nome, *fd, lunghezza) != 0)
        return SostituisciConTemporaneo(nome, dati, differita, std::move(rilascia));
    // Aperto ora, si scrive dall'inizio, sopra il valore di due
    // rivendicazioni fa.
    int e = ScriviTutto(fd->Fd(), dati);
    if (!e && lunghezza > off_t(dati.size()) && ::ftruncate(fd->Fd(), off_t(dati.size())) != 0) e = errno;
    if (e) {
        fd->Reimposta();  // chiuso prima di rilasciare, come dopo lo scambio
        rilascia();
        return e;
    }
    differita.Avvia(
        [fd, scambio, destinazione = std::string(nome), rilascia = std::move(rilascia)] {
            int e = ::fdatasync(fd->Fd()) == 0 ? 0 : errno;
            if (!e) e = Scambia(scambio, destinazione.c_str());
            fd->Reimposta();
            rilascia();
            return e;
        },
        InMemoria(fd->Fd()));
    return 0;
}

}  // namespace fileatomico
