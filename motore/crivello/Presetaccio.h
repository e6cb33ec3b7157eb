// Il pre-crivello: un segmento parte gia' senza i multipli di 7..157,
// copiati da motivi periodici invece di cancellarli uno per uno.
#pragma once

#include <cstdint>

namespace presetaccio {

// I primi che il pre-crivello toglie; chi crivella parte dal successivo.
constexpr uint32_t ULTIMO_PRIMO = 157;

// Riempie s[0, lun) per i numeri da 30 * base in poi: un bit per ogni numero
// primo con 30 e con 7..157. I primi 7..157 stessi restano; 1 no.
void Riempi(uint8_t* s, uint64_t base, uint32_t lun);

}  // namespace presetaccio
