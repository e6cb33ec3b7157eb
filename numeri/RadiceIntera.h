// La radice quadrata intera, floor(sqrt(n)), esatta per ogni n a 64 bit: la
// regola sola che dice fin dove un divisore serve, per numeroGrande e per il
// motore.
#pragma once

#include <cmath>
#include <cstdint>

inline uint64_t RadiceIntera(uint64_t n) {
    constexpr uint64_t MASSIMA = 0xFFFFFFFFull;  // la radice di 2^64 - 1
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    if (r > MASSIMA) r = MASSIMA;
    while (r * r > n) --r;
    while (r < MASSIMA && (r + 1) * (r + 1) <= n) ++r;
    return r;
}
