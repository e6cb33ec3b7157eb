// I motivi periodici del pre-crivello e la loro copia in un segmento.
#include "Presetaccio.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstring>

#include "Isa.h"
#include "Ruota.h"

namespace {

// I byte di ogni motivo si leggono a blocchi che possono passare la fine del
// periodo: il motivo continua per un blocco oltre.
constexpr uint32_t BLOCCO = 512;

// Il motivo dei primi P: 30 * periodo e' multiplo del loro prodotto, cosi'
// il byte b del segmento vale byte[b % periodo]. Fatto dal compilatore: a
// ogni avvio costerebbe piu' di una corsa piccola.
template <uint32_t... P>
struct Motivo {
    static constexpr uint32_t PERIODO = (P * ...);
    std::array<uint8_t, PERIODO + BLOCCO> byte{};

    constexpr Motivo() {
        for (auto& b : byte) b = 0xff;
        for (uint32_t p : {P...})
            for (uint64_t m = p; m < 30ull * (PERIODO + BLOCCO); m += p) {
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

// Tutti insieme in un passo solo sul segmento. Fino a 157 un motivo toglie
// piu' colpi di quanto costi leggerlo.
constexpr Vista MOTIVI[] = {
    Di<7, 11, 13>(),  // 1001 byte
    Di<17, 19, 23>(),  // 7429 byte
    Di<29, 31>(), Di<37, 41>(), Di<43, 47>(), Di<53, 59>(),
    Di<61, 67>(), Di<71, 73>(), Di<79, 83>(), Di<89, 97>(),
    Di<101, 103>(), Di<107, 109>(), Di<113, 127>(), Di<131, 137>(),
    Di<139, 149>(), Di<151, 157>(),  // 23707 byte
};
constexpr std::size_t NUMERO = std::size(MOTIVI);

// d[0, n) = l'"e" di m[0..NUMERO)[j, j + n), W byte alla volta; n al piu'
// BLOCCO.
template <int W>
__attribute__((always_inline)) inline void Combina(uint8_t* __restrict d, const uint32_t* j, uint32_t n) {
    typedef uint8_t Vettore __attribute__((vector_size(W)));
    const uint8_t* m[NUMERO];
    for (std::size_t i = 0; i < NUMERO; ++i) m[i] = MOTIVI[i].byte + j[i];
    uint32_t k = 0;
    for (; k + W <= n; k += W) {
        Vettore a;
        std::memcpy(&a, m[0] + k, W);
#pragma GCC unroll 16
        for (std::size_t i = 1; i < NUMERO; ++i) {
            Vettore b;
            std::memcpy(&b, m[i] + k, W);
            a &= b;
        }
        std::memcpy(d + k, &a, W);
    }
    for (; k < n; ++k) {
        uint8_t a = m[0][k];
        for (std::size_t i = 1; i < NUMERO; ++i) a &= m[i][k];
        d[k] = a;
    }
}

template <int W>
__attribute__((always_inline)) inline void Motivi(uint8_t* s, uint64_t base, uint32_t lun) {
    uint32_t j[NUMERO];
    for (std::size_t i = 0; i < NUMERO; ++i) j[i] = uint32_t(base % MOTIVI[i].periodo);
    for (uint32_t k = 0; k < lun; k += BLOCCO) {
        Combina<W>(s + k, j, std::min(BLOCCO, lun - k));
        for (std::size_t i = 0; i < NUMERO; ++i) {
            j[i] += BLOCCO;
            if (j[i] >= MOTIVI[i].periodo) j[i] -= MOTIVI[i].periodo;
        }
    }
}

#define PRESETACCIO_AVX2 "avx2"
static_assert(isa::DaTarget(PRESETACCIO_AVX2) == isa::AVX2_VIA.chiede);

__attribute__((target(PRESETACCIO_AVX2))) void MotiviAvx2(uint8_t* s, uint64_t base, uint32_t lun) {
    Motivi<32>(s, base, lun);
}

void MotiviComune(uint8_t* s, uint64_t base, uint32_t lun) { Motivi<16>(s, base, lun); }

}  // namespace

namespace presetaccio {

void Riempi(uint8_t* s, uint64_t base, uint32_t lun) {
    if (isa::Concesso(isa::DaTarget(PRESETACCIO_AVX2)))
        MotiviAvx2(s, base, lun);
    else
        MotiviComune(s, base, lun);
    // I motivi tolgono anche 7..157, che sono primi e stanno nei primi
    // sei byte; 1 non e' primo.
    if (base <= ULTIMO_PRIMO / 30) {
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
