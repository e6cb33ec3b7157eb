// I secchi e i tenuti lasciati dalle corse finite, ripresi da quella che
// comincia piu' vicino a dove arrivano.
#include "Deposito.h"

#include <pthread.h>

#include <mutex>
#include <new>
#include <vector>

namespace deposito {
namespace {

struct Deposito {
    std::mutex lucchetto;
    std::vector<std::unique_ptr<Secchi>> secchi;
    std::vector<std::unique_ptr<Setaccio::Tenuti>> tenuti;
};

// Mai distrutto, come la scorta: vale fino all'ultimo thread.
Deposito& IlDeposito() {
    static Deposito* d = new Deposito;
    return *d;
}

// Un fork mentre un altro thread tiene il lucchetto lo lascerebbe chiuso
// per sempre nel figlio.
const int registrato = ::pthread_atfork([] { IlDeposito().lucchetto.lock(); },
                                        [] { IlDeposito().lucchetto.unlock(); },
                                        [] { IlDeposito().lucchetto.unlock(); });

// Toglie da liberi quello che costa meno; nulla se non ce n'e'. A pari
// costo il primo: se nessuno prosegue, il primo riparte, e la sua memoria
// serve ancora.
template <class T, class Costo>
std::unique_ptr<T> Togli(std::vector<std::unique_ptr<T>>& liberi, Costo&& costo) {
    std::lock_guard lucchetto(IlDeposito().lucchetto);
    if (liberi.empty()) return nullptr;
    size_t scelto = 0;
    uint64_t meno = UINT64_MAX;
    for (size_t i = 0; i < liberi.size(); ++i) {
        const uint64_t c = costo(*liberi[i]);
        if (c < meno) {
            meno = c;
            scelto = i;
        }
    }
    std::unique_ptr<T> t = std::move(liberi[scelto]);
    liberi.erase(liberi.begin() + std::ptrdiff_t(scelto));
    return t;
}

template <class T>
void Metti(std::vector<std::unique_ptr<T>>& liberi, std::unique_ptr<T> t) noexcept {
    if (!t) return;
    std::lock_guard lucchetto(IlDeposito().lucchetto);
    try {
        liberi.push_back(std::move(t));
    } catch (const std::bad_alloc&) {
        // Senza posto nel deposito si liberano: la prossima corsa ne fa di nuovi.
    }
}

}  // namespace

std::unique_ptr<Secchi> Prendi(uint64_t base, uint64_t da) {
    std::unique_ptr<Secchi> s = Togli(IlDeposito().secchi, [&](const Secchi& s) { return s.Costo(base, da); });
    return s ? std::move(s) : std::make_unique<Secchi>();
}

std::unique_ptr<Setaccio::Tenuti> PrendiTenuti(uint64_t base) {
    return Togli(IlDeposito().tenuti, [base](const Setaccio::Tenuti& t) { return t.Costo(base); });
}

void Rendi(std::unique_ptr<Secchi> secchi) noexcept { Metti(IlDeposito().secchi, std::move(secchi)); }

void Rendi(std::unique_ptr<Setaccio::Tenuti> tenuti) noexcept { Metti(IlDeposito().tenuti, std::move(tenuti)); }

}  // namespace deposito
