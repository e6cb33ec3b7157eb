// I numeri degli argomenti di primi, come li scrive la gente: 1000000,
// 1_000_000, 1e6, 25E11, 10^6, 2^40. Calcolati esattamente, negli interi.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace primi {

// Il valore di `testo`, o nulla se non e' uno dei modi ammessi o se non sta
// in 64 bit: cifre, "_" solo fra due cifre, al piu' un "e", "E" o "^" fra
// due parti non vuote. Niente segni, punti o spazi.
std::optional<uint64_t> LeggiNumero(std::string_view testo);

}  // namespace primi
