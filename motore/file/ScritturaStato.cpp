// Lo stato riscritto: al suo posto, con lo scambio, o con un nome nuovo.
#include "ScritturaStato.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "Descrittore.h"
#include "FileAtomico.h"
#include "Nomi.h"
#include "Temporaneo.h"

namespace stato {
namespace {

using fileatomico::Descrittore;
using fileatomico::Differita;

enum class Modo {
    SulPosto,  // la cartella e' condivisa: l'inode non cambia mai
    Nuovo,     // il primo stato di una cartella condivisa
    Scambio,   // i dischi di questa macchina e le chiavette
};

Modo Scelto(const Aperto& a) {
    if (a.file) return Modo::SulPosto;
    if (a.condivisa && a.lettura.tipo == Tipo::Assente) return Modo::Nuovo;
    return Modo::Scambio;
}

// Lo scambio inutilizzabile (una cartella con quel nome, per dire): un
// temporaneo nuovo, portato sul nome con un rename.
int ConTemporaneo(std::string_view dati, Differita& differita, std::function<void()> rilascia) {
    auto t = std::make_shared<fileatomico::Temporaneo>();
    if (int e = t->Scrivi(nomi::ULTIMO, dati)) {
        t.reset();
        rilascia();
        return e;
    }
    differita.Avvia([t, rilascia = std::move(rilascia)]() mutable {
        int e = t->Sincronizza();
        if (!e) e = t->Rinomina(nomi::ULTIMO);
        t.reset();
        rilascia();
        return e;
    });
    return 0;
}

// Il file di scambio aperto per scriverci: solo se e' un file nostro, con
// un solo nome, e non quello che ultimo.txt mostra (dopo un arresto senza
// journal i due nomi possono restare sullo stesso inode). Altrimenti uno
// nuovo. `lunghezza`: quella che ha ora.
int ApriScambio(const std::string& scambio, Descrittore& fd, off_t& lunghezza) {
    fd.Reimposta(::open(scambio.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    struct stat s, n;
    if (fd.Aperto() && ::fstat(fd.Fd(), &s) == 0 && S_ISREG(s.st_mode) && s.st_nlink == 1 &&
        !(::stat(nomi::ULTIMO, &n) == 0 && n.st_dev == s.st_dev && n.st_ino == s.st_ino)) {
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
// sa scambiare (FAT, exFAT), un rename semplice: lo scambio rinascera' la
// volta dopo.
int PortaSulNome(const std::string& scambio) {
    if (::renameat2(AT_FDCWD, scambio.c_str(), AT_FDCWD, nomi::ULTIMO, RENAME_EXCHANGE) == 0) return 0;
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    return ::rename(scambio.c_str(), nomi::ULTIMO) == 0 ? 0 : errno;
}

// Lo scambio riscritto dall'inizio, sopra il valore di due scritture fa:
// riscriverlo al suo posto non cambia i suoi metadati, e il suo fdatasync
// non aspetta il journal come quello di un file nuovo. Poi RENAME_EXCHANGE
// lo porta sul nome, e il file vecchio fara' da scambio la volta dopo.
// La cartella non va sul disco: dopo un'interruzione di corrente il nome puo'
// tornare indietro, anche sull'inode che si sta riscrivendo; pochi byte in
// un settore si scrivono interi, e vi si legge un valore di prima o il
// nuovo. Le corse sanno rifare un intervallo senza raddoppiarne il file.
int Scambia(std::string_view dati, Differita& differita, std::function<void()> rilascia) {
    const std::string scambio = nomi::Scambio(nomi::ULTIMO);
    auto fd = std::make_shared<Descrittore>();  // condiviso con il compito: std::function vuole una copia
    off_t lunghezza = 0;
    if (ApriScambio(scambio, *fd, lunghezza) != 0) return ConTemporaneo(dati, differita, std::move(rilascia));
    int e = fileatomico::ScriviTutto(fd->Fd(), dati);
    if (!e && lunghezza > off_t(dati.size()) && ::ftruncate(fd->Fd(), off_t(dati.size())) != 0) e = errno;
    if (e) {
        fd->Reimposta();  // chiuso prima di rilasciare, come dopo lo scambio
        rilascia();
        return e;
    }
    differita.Avvia(
        [fd, scambio, rilascia = std::move(rilascia)] {
            int e = ::fdatasync(fd->Fd()) == 0 ? 0 : errno;
            if (!e) e = PortaSulNome(scambio);
            fd->Reimposta();
            rilascia();
            return e;
        },
        InMemoria(fd->Fd()));
    return 0;
}

}  // namespace

Aperto Apri(bool condivisa) {
    Aperto a;
    a.condivisa = condivisa;
    if (!condivisa) {
        a.lettura = Leggi();
        return a;
    }
    const int e = fileatomico::SulPosto::Apri(nomi::ULTIMO, LETTURA + 1, a.file);
    // Un collegamento simbolico o un file con due nomi non si riscrive sul
    // posto: si sostituisce per nome, come sui dischi di una macchina sola.
    if (e == ENOTSUP) a.lettura = Leggi();
    else a.lettura = DaLettura(e, a.file ? a.file->Testo() : std::string());
    return a;
}

int Scrivi(Aperto& aperto, std::string_view dati, Differita* dopo, std::function<void()> rilascia) {
    Differita qui;
    Differita& differita = dopo ? *dopo : qui;
    const Modo modo = Scelto(aperto);
    int e;
    switch (modo) {
        case Modo::SulPosto:
            e = fileatomico::SulPosto::RiscriviDopo(std::move(aperto.file), dati, differita, std::move(rilascia));
            break;
        case Modo::Nuovo:
            // Un nome nuovo, che il server rifiuta se c'e' gia': un "manca"
            // visto da una cache vecchia non fa rivendicare di nuovo dai
            // primi base.
            e = fileatomico::CreaNuovo(nomi::ULTIMO, dati, true);
            if (e == EEXIST) return e;
            rilascia();
            break;
        case Modo::Scambio: e = Scambia(dati, differita, std::move(rilascia)); break;
    }
    if (dopo || e) return e;
    if ((e = qui.Attendi())) return e;
    return modo == Modo::SulPosto ? 0 : fileatomico::SincronizzaCartella();
}

}  // namespace stato
