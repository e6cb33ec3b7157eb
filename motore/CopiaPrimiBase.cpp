#include "CopiaPrimiBase.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <vector>

#include "Elemento.h"

namespace copiaprimibase {
namespace {

struct Copia {
    Identita identita;
    std::vector<int32_t> valori;
};

std::mutex lucchetto;  // solo per scambiare il puntatore
std::shared_ptr<const Copia> copia;

}  // namespace

bool LeggiIdentita(const char* nome, Identita& identita) {
    struct stat st;
    if (::stat(nome, &st) != 0) return false;
    identita.dispositivo = st.st_dev;
    identita.inode = st.st_ino;
    identita.lunghezza = st.st_size;
    identita.modificaNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool Carica(const Identita& identita, _myElement*& testa, _myElement*& coda) {
    std::shared_ptr<const Copia> c;
    {
        std::lock_guard chiave(lucchetto);
        c = copia;
    }
    if (!c || !(c->identita == identita)) return false;
    for (int32_t v : c->valori) {
        auto* e = new _myElement;
        e->valore.alto = 0;
        e->valore.basso = v;
        if (testa) coda->successivo = e; else testa = e;
        coda = e;
    }
    return true;
}

void Ricorda(const Identita& identita, const _myElement* testa) {
    auto nuova = std::make_shared<Copia>();
    nuova->identita = identita;
    for (const _myElement* e = testa; e; e = e->successivo) nuova->valori.push_back(e->valore.basso);
    std::lock_guard chiave(lucchetto);
    copia = std::move(nuova);
}

}  // namespace copiaprimibase
