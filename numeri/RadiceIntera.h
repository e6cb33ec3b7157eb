// La radice quadrata intera, floor(sqrt(n)), esatta per ogni n a 64 bit: la
// regola sola che dice fin dove un divisore serve, per numeroGrande e per il
// motore. Anche a tempo di compilazione, per i limiti dei campi.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

constexpr uint64_t RadiceIntera(uint64_t n) {
    constexpr uint64_t MASSIMA = 0xFFFFFFFFull;  // la radice di 2^64 - 1
    if (std::is_constant_evaluated()) {
        uint64_t r = 0;
        for (uint64_t bit = uint64_t(1) << 31; bit; bit >>= 1)
            if ((r + bit) * (r + bit) <= n) r += bit;
        return r;
    }
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    if (r > MASSIMA) r = MASSIMA;
    while (r * r > n) --r;
    while (r < MASSIMA && (r + 1) * (r + 1) <= n) ++r;
    return r;
}

static_assert(RadiceIntera(0) == 0 && RadiceIntera(24) == 4 && RadiceIntera(25) == 5 &&
              RadiceIntera(~uint64_t(0)) == 0xFFFFFFFFull);
