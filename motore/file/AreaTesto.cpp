// Le aree da 2 MiB del testo: allineate, su una pagina grande dove si puo',
// e rimesse in catena per la corsa seguente.
#include "AreaTesto.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>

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

// Il doppio della misura, poi si tiene la parte allineata: una pagina grande
// vuole l'indirizzo multiplo della sua misura.
void* Nuova() {
    void* grezza = ::mmap(nullptr, 2 * MISURA, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (grezza == MAP_FAILED) throw std::bad_alloc();
    const auto inizio = reinterpret_cast<std::uintptr_t>(grezza);
    const std::uintptr_t allineato = (inizio + MISURA - 1) & ~(MISURA - 1);
    if (allineato > inizio) ::munmap(grezza, allineato - inizio);
    const std::uintptr_t dopo = allineato + MISURA;
    if (inizio + 2 * MISURA > dopo) ::munmap(reinterpret_cast<void*>(dopo), inizio + 2 * MISURA - dopo);
    // Solo un consiglio: senza pagine grandi restano quelle solite.
    ::madvise(reinterpret_cast<void*>(allineato), MISURA, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(allineato);
}

}  // namespace

void* Prendi() {
    {
        std::lock_guard chiave(lucchetto);
        if (Libera* area = libere) {
            libere = area->prossima;
            return area;
        }
    }
    return Nuova();
}

void Rendi(void* area) {
    std::lock_guard chiave(lucchetto);
    libere = new (area) Libera{libere};
}

}  // namespace areatesto
