// Le aree da 2 MiB del testo: allineate, su una pagina grande dove si puo',
// e rimesse in catena per la corsa seguente.
#include "AreaTesto.h"

#include <pthread.h>

#include <mutex>
#include <new>

#include "Memoria.h"

namespace areatesto {
namespace {

// Le aree libere in catena, il collegamento scritto nell'area stessa. Non
// tornano al sistema: ce ne sono quante corse sono state insieme.
struct Libera {
    Libera* prossima;
};
std::mutex lucchetto;
Libera* libere = nullptr;

// Un fork mentre un altro thread tiene il lucchetto lo lascerebbe chiuso
// per sempre nel figlio.
const int registrato = ::pthread_atfork([] { lucchetto.lock(); }, [] { lucchetto.unlock(); },
                                        [] { lucchetto.unlock(); });

static_assert(MISURA == memoria::PAGINA_GRANDE, "un'area e' una pagina grande");

}  // namespace

void* Prendi() {
    {
        std::lock_guard chiave(lucchetto);
        if (Libera* area = libere) {
            libere = area->prossima;
            return area;
        }
    }
    return memoria::Prendi(MISURA);
}

void Rendi(void* area) {
    std::lock_guard chiave(lucchetto);
    libere = new (area) Libera{libere};
}

}  // namespace areatesto
