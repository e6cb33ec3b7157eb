// Conteggi ed elenchi dai segmenti del crivello: 2, 3 e 5 a parte, poi i
// bit della ruota.
#include "Tratti.h"

#include <algorithm>

#include "Isa.h"
#include "ParametriCrivello.h"
#include "Ruota.h"
#include "Setaccio.h"
#include "numeroGrande.h"

namespace {

constexpr uint64_t FUORI_RUOTA[] = {2, 3, 5};

// I bit di un byte della ruota per i numeri da `r` in su (r in 0..30).
uint8_t DaResto(uint64_t r) {
    uint8_t m = 0;
    for (int b = 0; b < 8; ++b) m |= uint8_t(uint64_t(ruota::RESIDUI[b]) >= r) << b;
    return m;
}

// I bit accesi di s[i0, i1), con il primo byte tenuto da `testa` e l'ultimo
// da `coda`.
__attribute__((always_inline)) inline int64_t ContaAccesi(const uint8_t* s, uint64_t i0, uint64_t i1, uint8_t testa,
                                                          uint8_t coda) {
    if (i1 - i0 == 1) return __builtin_popcount(unsigned(s[i0] & testa & coda));
    int64_t n = __builtin_popcount(unsigned(s[i0] & testa)) + __builtin_popcount(unsigned(s[i1 - 1] & coda));
    uint64_t i = i0 + 1;
    for (; i + 8 <= i1 - 1; i += 8) {
        uint64_t w;
        __builtin_memcpy(&w, s + i, 8);
        n += __builtin_popcountll(w);
    }
    for (; i < i1 - 1; ++i) n += __builtin_popcount(unsigned(s[i]));
    return n;
}

#define TRATTI_POPCNT "popcnt"

__attribute__((target(TRATTI_POPCNT))) int64_t AccesiPopcnt(const uint8_t* s, uint64_t i0, uint64_t i1, uint8_t testa,
                                                        uint8_t coda) {
    return ContaAccesi(s, i0, i1, testa, coda);
}

int64_t AccesiComune(const uint8_t* s, uint64_t i0, uint64_t i1, uint8_t testa, uint8_t coda) {
    return ContaAccesi(s, i0, i1, testa, coda);
}

// Senza l'istruzione popcnt il compilatore chiama una funzione per ogni
// parola: la versione con popcnt dove la via la concede (ogni via, se il
// processore l'ha). Non con target_clones: il suo risolutore gira prima
// dell'avvio dei sanitizer, e sotto ThreadSanitizer il processo cade ancora
// prima di main.
int64_t Accesi(const uint8_t* s, uint64_t i0, uint64_t i1, uint8_t testa, uint8_t coda) {
    static_assert((isa::DaTarget(TRATTI_POPCNT) & ~isa::SCALARE_VIA.concede) == 0);
    return isa::Concesso(isa::DaTarget(TRATTI_POPCNT)) ? AccesiPopcnt(s, i0, i1, testa, coda) : AccesiComune(s, i0, i1, testa, coda);
}

}  // namespace

CrivelloTratti::CrivelloTratti() : crivello({2}, parametri::BYTE_SEGMENTO_TRATTI, true) {}

int64_t CrivelloTratti::Conta(int64_t a, int64_t b) {
    b = std::min(b, numeroGrande::MASSIMO);
    int64_t n = 0;
    for (uint64_t p : FUORI_RUOTA) n += a <= int64_t(p) && int64_t(p) <= b;
    crivello.Fette(a, b, [&n](const uint8_t* s, uint64_t base, uint64_t da, uint64_t fino) {
        const uint64_t i0 = da / 30 - base, i1 = fino / 30 - base + 1;
        n += Accesi(s, i0, i1, DaResto(da % 30), uint8_t(~DaResto(fino % 30 + 1)));
        return true;
    });
    return n;
}

bool CrivelloTratti::Elenca(int64_t a, int64_t b, const Consegna& f) {
    b = std::min(b, numeroGrande::MASSIMO);
    blocco.clear();
    for (uint64_t p : FUORI_RUOTA)
        if (a <= int64_t(p) && int64_t(p) <= b) blocco.push_back(p);
    if (!blocco.empty() && !f(blocco.data(), blocco.size())) return false;
    // A pezzi: il blocco di un segmento intero non starebbe nella cache L2.
    constexpr uint32_t BYTE_BLOCCO = 8192;
    return crivello.Fette(a, b, [&](const uint8_t* s, uint64_t base, uint64_t da, uint64_t fino) {
        const uint32_t i1 = uint32_t(fino / 30 - base + 1);
        for (uint32_t i = uint32_t(da / 30 - base); i < i1; i += BYTE_BLOCCO) {
            blocco.clear();
            PerOgniSuperstite(s, i, std::min(i1, i + BYTE_BLOCCO), base, [&](uint64_t n) {
                if (n >= da && n <= fino) blocco.push_back(n);
            });
            if (!blocco.empty() && !f(blocco.data(), blocco.size())) return false;
        }
        return true;
    });
}
