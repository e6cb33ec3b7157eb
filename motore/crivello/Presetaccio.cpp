// I motivi periodici del pre-crivello e la loro copia in un segmento.
#include "Presetaccio.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstring>

#include "Ruota.h"

namespace {

// Il motivo dei primi P: 30 * periodo e' multiplo del loro prodotto, cosi'
// il byte b del segmento vale byte[b % periodo]. Fatto dal compilatore: a
// ogni avvio costerebbe piu' di una corsa piccola.
template <uint32_t... P>
struct Motivo {
    static constexpr uint32_t PERIODO = (P * ...);
    std::array<uint8_t, PERIODO> byte{};

    constexpr Motivo() {
        for (auto& b : byte) b = 0xff;
        for (uint32_t p : {P...})
            for (uint64_t m = p; m < 30ull * PERIODO; m += p) {
                const int b = ruota::BIT[m % 30];
                if (b >= 0) byte[m / 30] &= uint8_t(~(1u << b));
            }
    }
};

template <uint32_t... P>
constexpr Motivo<P...> motivo{};

struct Vista {
    const uint8_t* byte;
    uint32_t periodo;
};

template <uint32_t... P>
constexpr Vista Di() {
    return {motivo<P...>.byte.data(), Motivo<P...>::PERIODO};
}

// Il primo si copia, gli altri si sovrappongono con un "e" bit a bit. Fino
// a 97 un motivo toglie piu' colpi di quanto costi passarlo sul segmento.
constexpr Vista MOTIVI[] = {
    Di<7, 11, 13>(),  // 1001 byte
    Di<17, 19, 23>(),  // 7429 byte
    Di<29, 31>(), Di<37, 41>(), Di<43, 47>(), Di<53, 59>(),
    Di<61, 67>(), Di<71, 73>(), Di<79, 83>(), Di<89, 97>(),
};

// d[0, n) &= m[0, n), sedici byte alla volta.
void E(uint8_t* __restrict d, const uint8_t* __restrict m, uint32_t n) {
    typedef uint8_t Sedici __attribute__((vector_size(16)));
    uint32_t k = 0;
    for (; k + 16 <= n; k += 16) {
        Sedici a, b;
        std::memcpy(&a, d + k, 16);
        std::memcpy(&b, m + k, 16);
        a &= b;
        std::memcpy(d + k, &a, 16);
    }
    for (; k < n; ++k) d[k] &= m[k];
}

}  // namespace

namespace presetaccio {

void Riempi(uint8_t* s, uint64_t base, uint32_t lun) {
    for (size_t i = 0; i < std::size(MOTIVI); ++i) {
        const Vista& m = MOTIVI[i];
        uint32_t j = uint32_t(base % m.periodo);
        for (uint32_t k = 0; k < lun;) {
            const uint32_t n = std::min<uint32_t>(lun - k, m.periodo - j);
            if (i == 0)
                std::memcpy(s + k, m.byte + j, n);
            else
                E(s + k, m.byte + j, n);
            k += n;
            j = 0;
        }
    }
    // I motivi tolgono anche 7..97, che sono primi e stanno nei primi
    // quattro byte; 1 non e' primo.
    if (base < 4) {
        for (uint32_t p = 7; p <= ULTIMO_PRIMO; ++p) {
            const uint64_t b = p / 30;
            bool primo = ruota::BIT[p % 30] >= 0;
            for (uint32_t d = 7; d * d <= p; ++d) primo = primo && p % d;
            if (primo && b >= base && b < base + lun) s[b - base] |= uint8_t(1u << ruota::BIT[p % 30]);
        }
        if (base == 0 && lun > 0) s[0] &= uint8_t(~(1u << ruota::BIT[1]));
    }
}

}  // namespace presetaccio
