// Gli errno in italiano.
#include "ErroreSistema.h"

#include <cerrno>

// Maps an errno to the Italian text shown to users, with a numbered fallback: a code without a
// case, say 5000, gives "errore di sistema 5000".
std::string DescriviErrore(int codice) {
    switch (codice) {
        case ENOENT: return "file o cartella inesistente";
        case EACCES:
        case EPERM: return "permesso negato";
        case ENOSPC: return "spazio esaurito sul disco";
        case EDQUOT: return "quota del disco superata";
        case EROFS: return "file system di sola lettura";
        case EISDIR: return "è una cartella";
        case ENOTDIR: return "un componente del percorso non è una cartella";
        case EIO: return "errore di lettura o scrittura sul disco";
        case EMFILE:
        case ENFILE: return "troppi file aperti";
        default: return "errore di sistema " + std::to_string(codice);
    }
}

// The action must read after "impossibile": "aprire", "x.txt" and ENOENT give "impossibile aprire
// x.txt: file o cartella inesistente".
std::string Impossibile(std::string_view cosa, std::string_view nome, int codice) {
    return "impossibile " + std::string(cosa) + " " + std::string(nome) + ": " + DescriviErrore(codice);
}
