// I divisori grandi del processo: la ruota dei numeri da 0 fin dove un
// crivello li ha chiesti, un bit per numero primo con 30. In cima sono i 24
// milioni di primi sotto 4,6 * 10^8: si calcolano una volta sola e servono
// a tutte le corse e a tutti i thread. Cresce sotto lucchetto e si legge
// senza: quello che e' pronto non si sposta e non cambia piu'.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Multipli.h"

namespace scorta {

// La ruota con i primi almeno fino ad a (a <= radice del massimo): il byte i
// copre i numeri da 30 * i. Pronta fino a un multiplo di 8 byte oltre a.
const uint8_t* Fino(uint64_t a);

// Chiama f(primi, n) con i primi di (da, a], da >= 5, crescenti, a gruppi
// di al piu' PRIMI_PER_GRUPPO: chi li usa fa i conti su un gruppo intero,
// senza i salti di chi scorre i bit.
constexpr uint32_t PRIMI_PER_GRUPPO = 8 * 128;

template <class F>
void PerOgniGruppo(uint64_t da, uint64_t a, F&& f) {
    if (a <= da) return;
    const uint8_t* s = Fino(a);
    uint32_t gruppo[PRIMI_PER_GRUPPO + multipli::MARGINE];
    // A parole di 8 byte intere: i numeri fuori da (da, a] si scartano solo
    // nella prima e nell'ultima.
    const uint64_t prima = (da + 1) / 30 / 8, fine = a / 30 / 8 + 1;
    for (uint64_t i = prima; i < fine; i += PRIMI_PER_GRUPPO / 64) {
        const uint64_t j = std::min<uint64_t>(i + PRIMI_PER_GRUPPO / 64, fine);
        uint32_t n = multipli::Estrai(s, i, j, gruppo);
        if (i == prima || j == fine) {
            uint32_t k = 0;
            for (uint32_t t = 0; t < n; ++t) {
                gruppo[k] = gruppo[t];
                k += gruppo[t] > da && gruppo[t] <= a;
            }
            n = k;
        }
        if (n) f(static_cast<const uint32_t*>(gruppo), n);
    }
}

}  // namespace scorta
