// I colpi di un primo p = 30q + RESIDUI[C] sulla ruota, con le maschere e
// i passi della sua classe scritti nel codice: fra un colpo e il seguente
// nessuna tavola da leggere, e il passo e' q per una costante.
#pragma once

#include <cstdint>

#include "Ruota.h"

namespace colpi {

// Otto colpi per giro: da un multiplo p * k con k % 30 == 1 al successivo
// con k % 30 == 1 il byte avanza di p. Torna il byte del primo multiplo di
// giro 0 che non ha il giro intero prima di lun.
template <int C>
__attribute__((always_inline)) inline uint32_t GiriInteri(uint8_t* s, uint32_t lun, uint32_t ind, uint32_t q) {
    constexpr uint32_t r = ruota::RESIDUI[C];
    const uint32_t p = 30 * q + r;
    const uint32_t o1 = q * 6 + r * 7 / 30;
    const uint32_t o2 = q * 10 + r * 11 / 30;
    const uint32_t o3 = q * 12 + r * 13 / 30;
    const uint32_t o4 = q * 16 + r * 17 / 30;
    const uint32_t o5 = q * 18 + r * 19 / 30;
    const uint32_t o6 = q * 22 + r * 23 / 30;
    const uint32_t o7 = q * 28 + r * 29 / 30;
    for (; ind + o7 < lun; ind += p) {
        uint8_t* x = s + ind;
        x[0] &= ruota::TAVOLE.maschera[C][0];
        x[o1] &= ruota::TAVOLE.maschera[C][1];
        x[o2] &= ruota::TAVOLE.maschera[C][2];
        x[o3] &= ruota::TAVOLE.maschera[C][3];
        x[o4] &= ruota::TAVOLE.maschera[C][4];
        x[o5] &= ruota::TAVOLE.maschera[C][5];
        x[o6] &= ruota::TAVOLE.maschera[C][6];
        x[o7] &= ruota::TAVOLE.maschera[C][7];
    }
    return ind;
}

#define COLPI_PASSO(G)                                                    \
    if (i >= lun) return fuori(i, G);                                     \
    s[i] &= ruota::TAVOLE.maschera[C][G];                                 \
    i += q * uint32_t(ruota::PASSO[G]) + ruota::TAVOLE.riporto[C][G];

// Cancella da s[i, lun) i multipli, dal byte i e dal giro `giro`, poi
// chiama fuori(i, g) con il primo multiplo da lun in poi e il suo giro.
// Si entra nel ciclo al giro giusto; con INTERI i giri interi passano dal
// ciclo srotolato, che vale per i primi con piu' giri per segmento.
template <int C, bool INTERI, class Fuori>
__attribute__((always_inline)) inline void DaGiro(uint8_t* s, uint32_t lun, uint32_t i, uint32_t q, uint32_t giro,
                                                  Fuori&& fuori) {
    switch (giro) {
        default:
            for (;;) {
                case 0:
                    if constexpr (INTERI) i = GiriInteri<C>(s, lun, i, q);
                    COLPI_PASSO(0)
                    [[fallthrough]];
                case 1:
                    COLPI_PASSO(1)
                    [[fallthrough]];
                case 2:
                    COLPI_PASSO(2)
                    [[fallthrough]];
                case 3:
                    COLPI_PASSO(3)
                    [[fallthrough]];
                case 4:
                    COLPI_PASSO(4)
                    [[fallthrough]];
                case 5:
                    COLPI_PASSO(5)
                    [[fallthrough]];
                case 6:
                    COLPI_PASSO(6)
                    [[fallthrough]];
                case 7:
                    COLPI_PASSO(7)
            }
    }
}

#undef COLPI_PASSO

}  // namespace colpi
