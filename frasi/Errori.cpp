// Gli errno in italiano: ognuno che il programma puo' incontrare ha la sua
// frase; uno mai visto si dice almeno con il suo nome, mai solo con un numero.
#include "Frasi.h"

#include <cerrno>
#include <cstring>

namespace frasi {
namespace {

// Returns a literal, which stays valid for the whole program, or null for a code without a
// sentence; DescriviErrore relies on that null to build its own text.
const char* Frase(int codice) {
    switch (codice) {
        case ENOENT: return "file o cartella inesistente";
        case EACCES: return "permesso negato";
        case EPERM: return "operazione non permessa";
        case ENOSPC: return "spazio esaurito sul disco";
        case EDQUOT: return "quota del disco superata";
        case EFBIG: return "file troppo grande per il limite del sistema o del file system";
        case EROFS: return "file system di sola lettura";
        case EISDIR: return "è una cartella";
        case ENOTDIR: return "un componente del percorso non è una cartella";
        case EIO: return "errore di lettura o scrittura sul disco";
        // EMFILE is the limit of the process and ENFILE that of the whole system; the user reads
        // the same sentence for both.
        case EMFILE:
        case ENFILE: return "troppi file aperti";
        case ENOMEM: return "memoria esaurita";
        case ENAMETOOLONG: return "nome troppo lungo";
        // ELOOP also comes from an open with O_NOFOLLOW that finds a symbolic link, hence the
        // second half.
        case ELOOP: return "troppi collegamenti simbolici, o un collegamento simbolico dove serve un file";
        // Opening a FIFO for writing without blocking fails this way when nobody is reading it.
        case ENXIO: return "nessun lettore dall'altra parte (una FIFO o un dispositivo)";
        case ESTALE: return "riferimento non più valido al file (un'altra macchina lo ha sostituito)";
        case EEXIST: return "esiste già";
        case ENOTEMPTY: return "la cartella non è vuota";
        case EBUSY: return "risorsa occupata";
        case ETXTBSY: return "file in uso";
        // rename and link cannot cross from one file system to another.
        case EXDEV: return "i due nomi sono su file system diversi";
        case EMLINK: return "troppi collegamenti fisici";
        case EINVAL: return "operazione non valida su questo file system";
        case ENOSYS:
        case EOPNOTSUPP: return "operazione non supportata dal file system";
        case ENOLCK: return "nessun blocco disponibile";
        // On Linux EWOULDBLOCK has the same value, so a case of its own would be a duplicate and
        // would not compile.
        case EAGAIN: return "risorsa temporaneamente non disponibile";
        case EINTR: return "interrotto da un segnale";
        case EBADF: return "descrittore di file non valido";
        case EOVERFLOW: return "valore troppo grande per il tipo di dato";
        case ENODEV: return "dispositivo inesistente";
        // Un FUSE o un client di rete che ha perso il suo server.
        case ENOTCONN:
        case ECONNABORTED: return "il file system non è più collegato";
        case ETIMEDOUT: return "tempo scaduto";
        case ECONNREFUSED: return "connessione rifiutata";
        case ECONNRESET: return "connessione interrotta dall'altra parte";
        case EHOSTUNREACH: return "macchina non raggiungibile";
        case ENETUNREACH: return "rete non raggiungibile";
        case EREMOTEIO: return "errore di lettura o scrittura sulla macchina remota";
        case ECANCELED: return "operazione annullata";
        case EPIPE: return "chi leggeva ha chiuso la pipe";
        // NON_FILE and NON_CAPITO are not system codes but share this switch with them, so their
        // values must differ from every errno listed here.
        case NON_FILE: return "non è un file normale (una FIFO, un dispositivo o un socket)";
        case NON_CAPITO: return "il file che c'è non si capisce";
        default: return nullptr;
    }
}

}  // namespace

// The known sentence comes first; the name and number are used only when Frase returns null.
std::string DescriviErrore(int codice) {
    if (const char* f = Frase(codice)) return f;
    // A glibc extension: it gives the symbolic name, such as "ENOTTY", or null for a number it
    // does not know.
    const char* nome = ::strerrorname_np(codice);
    // On Linux 25 gives "errore di sistema ENOTTY (25)"; a number without a name is written alone.
    return "errore di sistema " + (nome ? std::string(nome) + " (" + std::to_string(codice) + ")" : std::to_string(codice));
}

}  // namespace frasi
