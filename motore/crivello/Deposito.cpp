// I secchi lasciati dalle corse finite, ripresi da quella che comincia piu'
// vicino a dove arrivano.
#include "Deposito.h"

#include <pthread.h>

#include <mutex>
#include <new>
#include <vector>

namespace deposito {
namespace {

struct Deposito {
    std::mutex lucchetto;
    std::vector<std::unique_ptr<Secchi>> liberi;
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

}  // namespace

std::unique_ptr<Secchi> Prendi(uint64_t base, uint64_t da) {
    Deposito& d = IlDeposito();
    {
        std::lock_guard lucchetto(d.lucchetto);
        if (!d.liberi.empty()) {
            // Se nessuno prosegue, il primo riparte: la sua memoria serve ancora.
            size_t scelto = 0;
            uint64_t meno = UINT64_MAX;
            for (size_t i = 0; i < d.liberi.size(); ++i) {
                const uint64_t c = d.liberi[i]->Costo(base, da);
                if (c < meno) {
                    meno = c;
                    scelto = i;
                }
            }
            std::unique_ptr<Secchi> s = std::move(d.liberi[scelto]);
            d.liberi.erase(d.liberi.begin() + std::ptrdiff_t(scelto));
            return s;
        }
    }
    return std::make_unique<Secchi>();
}

void Rendi(std::unique_ptr<Secchi> secchi) noexcept {
    if (!secchi) return;
    Deposito& d = IlDeposito();
    std::lock_guard lucchetto(d.lucchetto);
    try {
        d.liberi.push_back(std::move(secchi));
    } catch (const std::bad_alloc&) {
        // Senza posto nel deposito i secchi si liberano: la prossima corsa ne fa di nuovi.
    }
}

}  // namespace deposito
