// I divisori grandi del processo: la ruota dei numeri da 0 fin dove un
// crivello li ha chiesti, un bit per numero primo con 30. In cima sono i 24
// milioni di primi sotto 4,6 * 10^8: si calcolano una volta sola e servono
// a tutte le corse e a tutti i thread. Cresce sotto lucchetto e si legge
// senza: quello che e' pronto non si sposta e non cambia piu'.
#pragma once

#include <algorithm>
#include <cstdint>

#include "Setaccio.h"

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
    uint32_t gruppo[PRIMI_PER_GRUPPO];
    const uint64_t fine = a / 30 + 1;
    for (uint64_t i = (da + 1) / 30; i < fine; i += PRIMI_PER_GRUPPO / 8) {
        const uint32_t lun = uint32_t(std::min<uint64_t>(PRIMI_PER_GRUPPO / 8, fine - i));
        uint32_t n = 0;
        PerOgniSuperstite(s + i, 0, lun, i, [&](uint64_t p) {
            gruppo[n] = uint32_t(p);
            n += p > da && p <= a;
        });
        if (n) f(static_cast<const uint32_t*>(gruppo), n);
    }
}

}  // namespace scorta
