/*
 * Keeps one immutable snapshot of the base primes in memory, tied to the identity of a file, and
 * serves it only while that identity matches. Ricorda builds a snapshot before locking, then swaps
 * the pointer; readers hold their own reference, so a swap never frees values still in use.
 */
#include "CopiaPrimiBase.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <vector>

#include "Costanti.h"
#include "Elemento.h"

namespace copiaprimibase {
namespace {

constexpr uint32_t INTERA = uint32_t(costanti::ULTIMO_PRIMO_BASE);

struct Copia {
    Identita identita;
    uint32_t fino;  // tiene tutti i primi fino a qui
    std::shared_ptr<const std::vector<uint32_t>> valori;
};

std::mutex lucchetto;  // solo per scambiare il puntatore
std::shared_ptr<const Copia> copia;

std::shared_ptr<const Copia> Attuale() {
    std::lock_guard chiave(lucchetto);
    return copia;
}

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
    std::shared_ptr<const Copia> c = Attuale();
    // Refused before any node is made, so on false testa and coda are untouched.
    if (!c || !(c->identita == identita) || c->fino < INTERA) return false;
    for (uint32_t v : *c->valori) {
        auto* e = new _myElement;
        e->valore.alto = 0;
        e->valore.basso = int32_t(v);
        // coda is read only when testa is non-null, so an empty list may leave it unset.
        if (testa) coda->successivo = e; else testa = e;
        coda = e;
    }
    return true;
}

std::shared_ptr<const std::vector<uint32_t>> Valori(const Identita& identita, uint32_t fino) {
    std::shared_ptr<const Copia> c = Attuale();
    // The whole snapshot is returned, so values can run past fino.
    if (!c || !(c->identita == identita) || c->fino < fino) return nullptr;
    return c->valori;
}

// The list must reach INTERA: that bound is recorded without a check.
void Ricorda(const Identita& identita, const _myElement* testa) {
    std::vector<uint32_t> valori;
    for (const _myElement* e = testa; e; e = e->successivo) valori.push_back(uint32_t(e->valore.basso));
    Ricorda(identita, std::move(valori), INTERA);
}

void Ricorda(const Identita& identita, std::vector<uint32_t> valori, uint32_t fino) {
    auto nuova = std::make_shared<Copia>();
    nuova->identita = identita;
    nuova->fino = fino;
    nuova->valori = std::make_shared<const std::vector<uint32_t>>(std::move(valori));
    std::lock_guard chiave(lucchetto);
    // For one identity coverage never shrinks: holding 1000999, an offer up to 5000 is dropped.
    if (copia && copia->identita == identita && copia->fino >= fino) return;
    copia = std::move(nuova);
}

}  // namespace copiaprimibase
