// Pool dei nodi. Un intervallo ne crea e ne libera decine di migliaia: una
// chiamata al heap per nodo costerebbe piu' del crivello stesso.
//
// Ogni thread tiene due caricatori di nodi liberi (uno in uso, uno di
// riserva) e scambia caricatori interi con una scorta comune sotto
// lucchetto, cosi' il lucchetto si prende al piu' una volta ogni LOTTO nodi.
// Un nodo puo' essere liberato da un thread diverso da quello che l'ha
// creato.
// I blocchi restano al processo: la memoria e' limitata dal picco dei nodi
// vivi. Sotto AddressSanitizer si torna a new/delete, che il pool
// renderebbe cieco all'uso dopo la liberazione.
#include "Elemento.h"

#include <cstddef>
#include <mutex>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define GNP_POOL_NODI 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GNP_POOL_NODI 0
#endif
#endif
#ifndef GNP_POOL_NODI
#define GNP_POOL_NODI 1
#endif

#if GNP_POOL_NODI

namespace {

constexpr std::size_t LOTTO = 1024;  // nodi per caricatore e per blocco nuovo

// Un caricatore tiene gli indirizzi dei nodi liberi, non li concatena: dare
// e riprendere un nodo non legge la sua memoria, che puo' essere fuori cache.
struct Caricatore {
    std::size_t conta = 0;
    Caricatore* prossimo = nullptr;  // nelle pile della scorta
    void* nodi[LOTTO];
};

struct Scorta {
    std::mutex lucchetto;
    Caricatore* conNodi = nullptr;  // caricatori pieni (o parziali, resi a fine thread)
    Caricatore* vuoti = nullptr;
    Caricatore* sfuso = nullptr;  // i nodi liberati da thread che finiscono
};

// Mai distrutta: i thread che finiscono dopo main vi rendono ancora nodi.
Scorta& LaScorta() {
    static Scorta* scorta = new Scorta;
    return *scorta;
}

Caricatore* Estrai(Caricatore*& pila) {
    Caricatore* c = pila;
    if (c) pila = c->prossimo;
    return c;
}

void Metti(Caricatore*& pila, Caricatore* c) {
    c->prossimo = pila;
    pila = c;
}

// Stato del thread, a distruzione banale: resta leggibile anche mentre il
// thread finisce, dopo che il Custode ha reso i caricatori. La riserva e'
// sempre piena o vuota.
struct Cache {
    Caricatore* attivo;
    Caricatore* riserva;
    bool chiusa;
};
thread_local Cache cache{};

// Alla fine del thread rende alla scorta i caricatori che teneva.
struct Custode {
    ~Custode() {
        Scorta& s = LaScorta();
        std::lock_guard<std::mutex> blocco(s.lucchetto);
        for (Caricatore* c : {cache.attivo, cache.riserva}) Metti(c->conta ? s.conNodi : s.vuoti, c);
        cache.attivo = cache.riserva = nullptr;
        cache.chiusa = true;
    }
};

// Al primo uso il thread prende due caricatori vuoti e si fa custodire.
void Prepara() {
    thread_local Custode custode;
    (void)custode;
    Scorta& s = LaScorta();
    std::lock_guard<std::mutex> blocco(s.lucchetto);
    for (Caricatore** c : {&cache.attivo, &cache.riserva}) {
        *c = Estrai(s.vuoti);
        if (!*c) *c = new Caricatore;
    }
}

// Attivo e riserva vuoti: un caricatore con nodi dalla scorta, o un blocco
// nuovo dal heap, dato in ordine di indirizzo.
void Ricarica() {
    Scorta& s = LaScorta();
    {
        std::lock_guard<std::mutex> blocco(s.lucchetto);
        if (Caricatore* pieno = Estrai(s.conNodi)) {
            Metti(s.vuoti, cache.attivo);
            cache.attivo = pieno;
            return;
        }
    }
    auto* blocco = static_cast<_myElement*>(::operator new(LOTTO * sizeof(_myElement)));
    Caricatore& c = *cache.attivo;
    for (std::size_t i = 0; i < LOTTO; ++i) c.nodi[i] = blocco + (LOTTO - 1 - i);
    c.conta = LOTTO;
}

// Attivo e riserva pieni: la riserva va alla scorta, l'attivo diventa la
// riserva, e un caricatore vuoto diventa l'attivo.
void Scarica() {
    Scorta& s = LaScorta();
    Caricatore* vuoto;
    {
        std::lock_guard<std::mutex> blocco(s.lucchetto);
        Metti(s.conNodi, cache.riserva);
        vuoto = Estrai(s.vuoti);
    }
    if (!vuoto) vuoto = new Caricatore;
    cache.riserva = cache.attivo;
    cache.attivo = vuoto;
}

}  // namespace

// Nessuna classe deriva da _myElement: la dimensione e' sempre la stessa.
void* _myElement::operator new(std::size_t dimensione) {
    Cache& c = cache;
    if (!c.attivo) {
        if (c.chiusa) return ::operator new(dimensione);
        Prepara();
    }
    if (c.attivo->conta == 0) {
        if (c.riserva->conta != 0)
            std::swap(c.attivo, c.riserva);
        else
            Ricarica();
    }
    return c.attivo->nodi[--c.attivo->conta];
}

void _myElement::operator delete(void* p) noexcept {
    if (!p) return;
    Cache& c = cache;
    if (!c.attivo) {
        if (c.chiusa) {
            // Il thread sta finendo: il nodo va dritto alla scorta.
            Scorta& s = LaScorta();
            std::lock_guard<std::mutex> blocco(s.lucchetto);
            if (!s.sfuso) {
                s.sfuso = Estrai(s.vuoti);
                if (!s.sfuso) s.sfuso = new Caricatore;
            }
            s.sfuso->nodi[s.sfuso->conta++] = p;
            if (s.sfuso->conta == LOTTO) {
                Metti(s.conNodi, s.sfuso);
                s.sfuso = nullptr;
            }
            return;
        }
        Prepara();
    }
    if (c.attivo->conta == LOTTO) {
        if (c.riserva->conta == 0)
            std::swap(c.attivo, c.riserva);
        else
            Scarica();
    }
    c.attivo->nodi[c.attivo->conta++] = p;
}

#else

void* _myElement::operator new(std::size_t dimensione) { return ::operator new(dimensione); }
void _myElement::operator delete(void* p) noexcept { ::operator delete(p); }

#endif
