// Le versioni AVX-512 dei conti di Multipli.h, chiamate solo dove la via
// le concede.
#include "Multipli.h"

// Gli intrinseci di GCC 12 partono da vettori "non definiti", e -O2 li
// scambia per variabili non inizializzate.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#include "Ruota.h"

namespace multipli::avx512 {

// The target attribute lets these functions use the intrinsics without raising the instruction set
// of the rest of the build. It takes the same string from which Multipli.cpp derives the
// extensions it checks before calling, so code and check cannot drift apart.
#define AVX512_VBMI2 __attribute__((target(MULTIPLI_ESTRAI_AVX512)))

// I bit accesi di una parola diventano i loro scostamenti con una sola
// compressione di byte.
AVX512_VBMI2 uint32_t Estrai(const uint8_t* r, uint64_t prima, uint64_t fine, uint32_t* primi) {
    // One byte per bit of the word: a word covers 240 numbers, so each offset fits in eight bits
    // and all 64 fit in one register.
    const __m512i scostamento = _mm512_loadu_si512(ruota::SCOSTAMENTO.data());
    uint32_t n = 0;
    for (uint64_t i = prima; i < fine; ++i) {
        uint64_t w;
        // The copy reads a word at any alignment. On x86 the first byte lands in the low bits, so
        // bit order is number order and the output comes out ascending.
        __builtin_memcpy(&w, r + 8 * i, 8);
        const __m512i byte = _mm512_maskz_compress_epi8(w, scostamento);
        const __m512i n0 = _mm512_set1_epi32(int32_t(240 * i));
        const uint32_t quanti = uint32_t(__builtin_popcountll(w));
        uint32_t* d = primi + n;
        // Sixteen numbers are written even when fewer bits are set, or none. The surplus is
        // overwritten by the next word or ends in MARGINE, because n advances only by the true
        // count.
        _mm512_storeu_si512(d, _mm512_add_epi32(n0, _mm512_cvtepu8_epi32(_mm512_castsi512_si128(byte))));
        // With 20 bits set this second store writes d[16..31]: four real numbers and twelve
        // leftovers that the next word covers.
        if (quanti > 16)
            _mm512_storeu_si512(d + 16, _mm512_add_epi32(n0, _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(byte, 1))));
        if (quanti > 32)
            _mm512_storeu_si512(d + 32, _mm512_add_epi32(n0, _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(byte, 2))));
        if (quanti > 48)
            _mm512_storeu_si512(d + 48, _mm512_add_epi32(n0, _mm512_cvtepu8_epi32(_mm512_extracti32x4_epi32(byte, 3))));
        n += quanti;
    }
    return n;
}

#define AVX512 __attribute__((target(MULTIPLI_CONTI_AVX512)))

// Same result as ScegliScalare, eight primes per turn and with no scalar tail. For inizio 10100
// and p 37 the quotient is 272, the remainder 36 raises k to 273, the wheel moves it to 277, and m
// is 10249.
AVX512 uint32_t Scegli(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite,
                             uint32_t* scelti, uint64_t* multipli) {
    const __m512d inizioReale = _mm512_set1_pd(double(inizio));
    const __m512i inizioIntero = _mm512_set1_epi64(int64_t(inizio));
    const __m512i limiteIntero = _mm512_set1_epi64(int64_t(limite));
    const __m512d trentesimo = _mm512_set1_pd(1.0 / 30);
    const __m512i zero = _mm512_setzero_si512(), uno = _mm512_set1_epi64(1);
    const __m512i trenta = _mm512_set1_epi64(30), sedici = _mm512_set1_epi64(16);
    // AVANTI[0..31] in quattro vettori da otto.
    alignas(64) int64_t tavola[32] = {};
    // Only entries 0 to 30 exist in AVANTI; slot 31 stays zero. They are widened to 64 bits
    // because the permutation below works on 64-bit lanes.
    for (int r = 0; r <= 30; ++r) tavola[r] = ruota::AVANTI[size_t(r)];
    const __m512i t0 = _mm512_load_si512(tavola), t1 = _mm512_load_si512(tavola + 8);
    const __m512i t2 = _mm512_load_si512(tavola + 16), t3 = _mm512_load_si512(tavola + 24);
    uint32_t q = 0;
    for (uint32_t i = 0; i < n; i += 8) {
        // L'ultimo giro con meno di otto primi: gli altri posti valgono zero
        // e restano fuori.
        const __mmask8 veri = n - i >= 8 ? __mmask8(0xff) : __mmask8((1u << (n - i)) - 1);
        // The masked load does not touch memory past primi + n, so the input needs no margin.
        const __m512i p = _mm512_cvtepu32_epi64(_mm256_maskz_loadu_epi32(veri, primi + i));
        // Masked too, so that the empty lanes, where p is zero, give 0 instead of a division by
        // zero.
        const __m512i k0 = _mm512_cvttpd_epi64(_mm512_maskz_div_pd(veri, inizioReale, _mm512_cvtepi64_pd(p)));
        const __m512i resto = _mm512_sub_epi64(inizioIntero, _mm512_mullo_epi64(k0, p));
        // The remainder lies in (-p, 2p). Zero or less means k0 is already the smallest k that
        // reaches inizio; above zero one more is needed, and above p, by the next line, two.
        __m512i k = _mm512_mask_add_epi64(k0, _mm512_cmpgt_epi64_mask(resto, zero), k0, uno);
        k = _mm512_mask_add_epi64(k, _mm512_cmpgt_epi64_mask(resto, p), k, uno);
        const __m512i t = _mm512_cvttpd_epi64(_mm512_mul_pd(_mm512_cvtepi64_pd(k), trentesimo));
        const __m512i r = _mm512_sub_epi64(k, _mm512_mullo_epi64(t, trenta));
        // Each permutation picks among sixteen entries using the low four bits of r, so both run
        // and r >= 16 decides which counts: for r = 19 both look up position 3, and the second
        // pair yields tavola[19].
        const __m512i avanti = _mm512_mask_blend_epi64(_mm512_cmpge_epi64_mask(r, sedici),
                                                       _mm512_permutex2var_epi64(t0, r, t1),
                                                       _mm512_permutex2var_epi64(t2, r, t3));
        // Raising k to p keeps it on the wheel, since a prime beyond 30 is itself coprime with 30.
        k = _mm512_max_epu64(_mm512_add_epi64(k, avanti), p);
        const __m512i m = _mm512_mullo_epi64(k, p);
        // Unsigned, because limite may exceed 2^63. Without veri the empty lanes, with m = 0,
        // would pass as chosen.
        const __mmask8 dentro = _mm512_mask_cmplt_epu64_mask(veri, m, limiteIntero);
        // Compressi in registro e scritti interi: la compressione dritta in
        // memoria e' lenta su alcuni processori.
        _mm512_storeu_si512(multipli + q, _mm512_maskz_compress_epi64(dentro, m));
        // Both stores write eight lanes whatever was chosen; q never exceeds i, so they stay
        // within n + MARGINE.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(scelti + q),
                            _mm256_maskz_compress_epi32(dentro, _mm512_cvtepi64_epi32(p)));
        q += uint32_t(__builtin_popcount(dentro));
    }
    return q;
}

// I 32 bit bassi del quoziente arrotondato di inizio per otto divisori.
AVX512 inline __m256i Basse(__mmask8 veri, __m256i divisori, __m512d inizio) {
    // Between 2^52 and 2^53 doubles are one apart, so the sum rounds the quotient to an integer
    // sitting in the low mantissa bits: 272.97 leaves 273.
    const __m512d magico = _mm512_set1_pd(double(int64_t(1) << 52));
    const __m512d k = _mm512_add_pd(_mm512_maskz_div_pd(veri, inizio, _mm512_cvtepi32_pd(divisori)), magico);
    return _mm512_cvtepi64_epi32(_mm512_castpd_si512(k));
}

// Come ViciniAvx2, sedici alla volta.
AVX512 uint32_t Vicini(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini) {
    const __m512d inizioReale = _mm512_set1_pd(double(inizio));
    const __m512i inizioBasso = _mm512_set1_epi32(int32_t(uint32_t(inizio)));
    const __m512i entro16 = _mm512_set1_epi32(int32_t(entro));
    const __m512i zero = _mm512_setzero_si512(), uno = _mm512_set1_epi32(1);
    const __m512i inizio30 = _mm512_set1_epi32(int32_t(inizio % 30));
    const __m512i inverso3 = _mm512_set1_epi32(int32_t(INVERSO_3)), terzo = _mm512_set1_epi32(int32_t(TERZO));
    const __m512i inverso5 = _mm512_set1_epi32(int32_t(INVERSO_5)), quinto = _mm512_set1_epi32(int32_t(QUINTO));
    uint32_t q = 0;
    for (uint32_t i = 0; i < n; i += 16) {
        const __mmask16 veri = n - i >= 16 ? __mmask16(0xffff) : __mmask16((1u << (n - i)) - 1);
        const __m512i p = _mm512_maskz_loadu_epi32(veri, primi + i);
        const __m512i k = _mm512_inserti64x4(
            _mm512_castsi256_si512(Basse(__mmask8(veri), _mm512_castsi512_si256(p), inizioReale)),
            Basse(__mmask8(veri >> 8), _mm512_extracti64x4_epi64(p, 1), inizioReale), 1);
        // Computed modulo 2^32, yet exact: the true remainder lies in (-p, p) and p is below 2^31,
        // so it fits a signed lane.
        const __m512i resto = _mm512_sub_epi32(inizioBasso, _mm512_mullo_epi32(k, p));
        // Distance from inizio to the first multiple, in [0, p). For inizio 10100 and p 37, k is
        // 273, the remainder -1 and the distance 1.
        const __m512i distanza = _mm512_sub_epi32(_mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(resto, zero), p), resto);
        const __m512i y = _mm512_add_epi32(distanza, inizio30);
        // In that example y = 1 + 20 = 21, whose product with the inverse is 7, within TERZO: 37
        // is dropped. Its next multiple is a whole p further, beyond entro when p exceeds it.
        const __mmask16 fuori = _mm512_cmple_epu32_mask(_mm512_mullo_epi32(y, inverso3), terzo) |
                                _mm512_cmple_epu32_mask(_mm512_mullo_epi32(y, inverso5), quinto) |
                                _mm512_testn_epi32_mask(y, uno);
        const __mmask16 dentro = _mm512_mask_cmplt_epi32_mask(veri & ~fuori, distanza, entro16);
        _mm512_storeu_si512(vicini + q, _mm512_maskz_compress_epi32(dentro, p));
        q += uint32_t(__builtin_popcount(dentro));
    }
    return q;
}

// No wheel search and no compaction: the caller guarantees that the first multiple from lo already
// has k coprime with 30, and result i belongs to prime i. For lo 10000 and p 37, k is 271, m 10027
// and, six steps on, seguente 10249.
AVX512 void Colpi(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente) {
    const __m512d loReale = _mm512_set1_pd(double(lo));
    const __m512i loIntero = _mm512_set1_epi64(int64_t(lo));
    const __m512d trentesimo = _mm512_set1_pd(1.0 / 30);
    const __m512i zero = _mm512_setzero_si512(), uno = _mm512_set1_epi64(1);
    const __m512i trenta = _mm512_set1_epi64(30), sedici = _mm512_set1_epi64(16);
    alignas(64) int64_t tavola[32] = {};
    for (int r = 0; r <= 30; ++r) tavola[r] = ruota::PASSO_DAL_RESTO[size_t(r)];
    const __m512i t0 = _mm512_load_si512(tavola), t1 = _mm512_load_si512(tavola + 8);
    const __m512i t2 = _mm512_load_si512(tavola + 16), t3 = _mm512_load_si512(tavola + 24);
    for (uint32_t i = 0; i < n; i += 8) {
        const __mmask8 veri = n - i >= 8 ? __mmask8(0xff) : __mmask8((1u << (n - i)) - 1);
        const __m512i p = _mm512_cvtepu32_epi64(_mm256_maskz_loadu_epi32(veri, primi + i));
        const __m512i k0 = _mm512_cvttpd_epi64(_mm512_maskz_div_pd(veri, loReale, _mm512_cvtepi64_pd(p)));
        const __m512i resto = _mm512_sub_epi64(loIntero, _mm512_mullo_epi64(k0, p));
        __m512i k = _mm512_mask_add_epi64(k0, _mm512_cmpgt_epi64_mask(resto, zero), k0, uno);
        k = _mm512_mask_add_epi64(k, _mm512_cmpgt_epi64_mask(resto, p), k, uno);
        const __m512i t = _mm512_cvttpd_epi64(_mm512_mul_pd(_mm512_cvtepi64_pd(k), trentesimo));
        const __m512i r = _mm512_sub_epi64(k, _mm512_mullo_epi64(t, trenta));
        const __m512i passo = _mm512_mask_blend_epi64(_mm512_cmpge_epi64_mask(r, sedici),
                                                      _mm512_permutex2var_epi64(t0, r, t1),
                                                      _mm512_permutex2var_epi64(t2, r, t3));
        const __m512i multiplo = _mm512_mullo_epi64(k, p);
        // The last turn also writes eight lanes: with n = 11 it reaches m[15], zeros past the end,
        // hence the margin required of both arrays.
        _mm512_storeu_si512(m + i, multiplo);
        _mm512_storeu_si512(seguente + i, _mm512_add_epi64(multiplo, _mm512_mullo_epi64(passo, p)));
    }
}

}  // namespace multipli::avx512
