// La scorta dei primi del processo: cresce a pezzi sotto un lucchetto, e la
// parte pronta si legge senza.
#include "Scorta.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "Estensione.h"
#include "Memoria.h"
#include "ParametriCrivello.h"
#include "RadiceIntera.h"
#include "Setaccio.h"
#include "numeroGrande.h"

namespace scorta {
namespace {

// La ruota cresce a segmenti piu' lunghi di quelli delle pagine: ogni
// segmento costa a ciascuno dei suoi primi un inizio e una fine di giro,
// e qui i primi sono tutti piccoli.
constexpr uint32_t BYTE_SEGMENTO = 1u << 16;
static_assert(BYTE_SEGMENTO <= parametri::BYTE_SEGMENTO_MASSIMO);

// Sono byte di 30 numeri fino alla radice del massimo, arrotondati a
// segmenti interi: un segmento si crivella sempre intero.
const uint64_t RADICE_MASSIMO = RadiceIntera(uint64_t(numeroGrande::MASSIMO));
const uint64_t BYTE_TOTALI = (RADICE_MASSIMO / 30 / BYTE_SEGMENTO + 1) * BYTE_SEGMENTO;
static_assert(BYTE_SEGMENTO % 8 == 0, "la parte pronta resta a parole intere");

// Chi fa crescere la ruota lo tiene per decine di millisecondi: un fork in
// quel momento lo lascerebbe chiuso per sempre nel figlio.
std::mutex lucchetto;
const int registrato = ::pthread_atfork([] { lucchetto.lock(); }, [] { lucchetto.unlock(); },
                                        [] { lucchetto.unlock(); });

std::vector<uint32_t> Piccoli() {
    std::vector<uint32_t> p;
    estensione::CompletaPrimi(p, uint32_t(RadiceIntera(30 * BYTE_TOTALI)) + 1);
    return p;
}

// La memoria grande per ultima: se non c'e', i piccoli si liberano da se'
// e la prossima corsa riprova.
struct Ruota {
    std::vector<uint32_t> piccoli = Piccoli();  // i primi fino alla radice della radice
    Setaccio setaccio{piccoli};
    uint8_t* byte = static_cast<uint8_t*>(memoria::Prendi(BYTE_TOTALI + 8));
    std::atomic<uint64_t> pronti{0};  // byte pronti, multiplo di 8
};

// Mai distrutta: un thread ancora al lavoro all'uscita del processo la
// trova intera.
Ruota& LaRuota() {
    static Ruota* r = new Ruota;
    return *r;
}

}  // namespace

const uint8_t* Fino(uint64_t a) {
    Ruota& r = LaRuota();
    const uint64_t servono = a / 30 + 1;
    if (r.pronti.load(std::memory_order_acquire) >= servono) return r.byte;
    std::lock_guard chiave(lucchetto);
    uint64_t pronti = r.pronti.load(std::memory_order_relaxed);
    const uint64_t fine = std::min(BYTE_TOTALI, servono + BYTE_SEGMENTO);
    // Un segmento pronto si dice subito: se il seguente resta senza memoria,
    // il setaccio e la parte pronta restano d'accordo, e chi viene dopo
    // riprende da li'.
    while (pronti < fine) {
        // Setaccia scrive anche il byte dopo il segmento, che nessuno legge.
        r.setaccio.Setaccia(r.byte + pronti, BYTE_SEGMENTO);
        pronti += BYTE_SEGMENTO;
        r.pronti.store(pronti, std::memory_order_release);
    }
    return r.byte;
}

}  // namespace scorta
