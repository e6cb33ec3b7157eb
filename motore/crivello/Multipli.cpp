#include "Multipli.h"

// Gli intrinseci di GCC 12 partono da vettori "non definiti", e -O2 li
// scambia per variabili non inizializzate.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <algorithm>
#include <array>

#include "Ruota.h"

namespace multipli {

// Il quoziente in virgola mobile sbaglia al piu' di uno (inizio sotto 2^58,
// p oltre 30), e il resto lo corregge; anche k % 30 si fa in virgola
// mobile, e da' 30 invece di 0 quando sbaglia.
uint32_t ScegliScalare(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite,
                       uint32_t* scelti, uint64_t* multipli) {
    const double inizioReale = double(inizio);
    uint32_t q = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t p = primi[i];
        const uint64_t k0 = uint64_t(int64_t(inizioReale / double(int64_t(p))));
        const int64_t resto = int64_t(inizio - k0 * p);
        uint64_t k = k0 + uint64_t(resto > 0) + uint64_t(resto > int64_t(p));
        const int64_t t = int64_t(double(int64_t(k)) * (1.0 / 30));
        k += ruota::AVANTI[k - 30 * uint64_t(t)];
        k = std::max(k, p);
        const uint64_t m = k * p;
        scelti[q] = uint32_t(p);
        multipli[q] = m;
        q += uint32_t(m < limite);
    }
    return q;
}

uint32_t EstraiScalare(const uint8_t* r, uint64_t prima, uint64_t fine, uint32_t* primi) {
    uint32_t n = 0;
    for (uint64_t i = prima; i < fine; ++i) {
        uint64_t w;
        __builtin_memcpy(&w, r + 8 * i, 8);
        const uint32_t n0 = uint32_t(240 * i);
        while (w) {
            primi[n++] = n0 + ruota::SCOSTAMENTO[size_t(__builtin_ctzll(w))];
            w &= w - 1;
        }
    }
    return n;
}

namespace {

// Il passo della ruota dal resto di k: PASSO del suo residuo (0 per i resti
// che un k primo con 30 non ha).
constexpr std::array<uint8_t, 31> PASSO_DAL_RESTO = [] {
    std::array<uint8_t, 31> t{};
    for (int r = 0; r < 30; ++r)
        if (ruota::BIT[size_t(r)] >= 0) t[size_t(r)] = uint8_t(ruota::PASSO[ruota::BIT[size_t(r)]]);
    return t;
}();

}  // namespace

void ColpiScalare(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente) {
    const double loReale = double(lo);
    for (uint32_t i = 0; i < n; ++i) {
        const uint64_t p = primi[i];
        uint64_t k = uint64_t(int64_t(loReale / double(int64_t(p))));
        const int64_t resto = int64_t(lo - k * p);
        k += uint64_t(resto > 0) + uint64_t(resto > int64_t(p));
        const int64_t t = int64_t(double(int64_t(k)) * (1.0 / 30));
        m[i] = k * p;
        seguente[i] = m[i] + p * PASSO_DAL_RESTO[k - 30 * uint64_t(t)];
    }
}

namespace {

#define AVX512_VBMI2 __attribute__((target("avx512f,avx512bw,avx512vbmi2")))

// I bit accesi di una parola diventano i loro scostamenti con una sola
// compressione di byte.
AVX512_VBMI2 uint32_t EstraiAvx512(const uint8_t* r, uint64_t prima, uint64_t fine, uint32_t* primi) {
    const __m512i scostamento = _mm512_loadu_si512(ruota::SCOSTAMENTO.data());
    uint32_t n = 0;
    for (uint64_t i = prima; i < fine; ++i) {
        uint64_t w;
        __builtin_memcpy(&w, r + 8 * i, 8);
        const __m512i byte = _mm512_maskz_compress_epi8(w, scostamento);
        const __m512i n0 = _mm512_set1_epi32(int32_t(240 * i));
        const uint32_t quanti = uint32_t(__builtin_popcountll(w));
        uint32_t* d = primi + n;
        _mm512_storeu_si512(d, _mm512_add_epi32(n0, _mm512_cvtepu8_epi32(_mm512_castsi512_si128(byte))));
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

#define AVX512 __attribute__((target("avx512f,avx512dq,avx512vl")))

AVX512 uint32_t ScegliAvx512(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite,
                             uint32_t* scelti, uint64_t* multipli) {
    const __m512d inizioReale = _mm512_set1_pd(double(inizio));
    const __m512i inizioIntero = _mm512_set1_epi64(int64_t(inizio));
    const __m512i limiteIntero = _mm512_set1_epi64(int64_t(limite));
    const __m512d trentesimo = _mm512_set1_pd(1.0 / 30);
    const __m512i zero = _mm512_setzero_si512(), uno = _mm512_set1_epi64(1);
    const __m512i trenta = _mm512_set1_epi64(30), sedici = _mm512_set1_epi64(16);
    // AVANTI[0..31] in quattro vettori da otto.
    alignas(64) int64_t tavola[32] = {};
    for (int r = 0; r <= 30; ++r) tavola[r] = ruota::AVANTI[size_t(r)];
    const __m512i t0 = _mm512_load_si512(tavola), t1 = _mm512_load_si512(tavola + 8);
    const __m512i t2 = _mm512_load_si512(tavola + 16), t3 = _mm512_load_si512(tavola + 24);
    uint32_t q = 0;
    for (uint32_t i = 0; i < n; i += 8) {
        // L'ultimo giro con meno di otto primi: gli altri posti valgono zero
        // e restano fuori.
        const __mmask8 veri = n - i >= 8 ? __mmask8(0xff) : __mmask8((1u << (n - i)) - 1);
        const __m512i p = _mm512_cvtepu32_epi64(_mm256_maskz_loadu_epi32(veri, primi + i));
        const __m512i k0 = _mm512_cvttpd_epi64(_mm512_maskz_div_pd(veri, inizioReale, _mm512_cvtepi64_pd(p)));
        const __m512i resto = _mm512_sub_epi64(inizioIntero, _mm512_mullo_epi64(k0, p));
        __m512i k = _mm512_mask_add_epi64(k0, _mm512_cmpgt_epi64_mask(resto, zero), k0, uno);
        k = _mm512_mask_add_epi64(k, _mm512_cmpgt_epi64_mask(resto, p), k, uno);
        const __m512i t = _mm512_cvttpd_epi64(_mm512_mul_pd(_mm512_cvtepi64_pd(k), trentesimo));
        const __m512i r = _mm512_sub_epi64(k, _mm512_mullo_epi64(t, trenta));
        const __m512i avanti = _mm512_mask_blend_epi64(_mm512_cmpge_epi64_mask(r, sedici),
                                                       _mm512_permutex2var_epi64(t0, r, t1),
                                                       _mm512_permutex2var_epi64(t2, r, t3));
        k = _mm512_max_epu64(_mm512_add_epi64(k, avanti), p);
        const __m512i m = _mm512_mullo_epi64(k, p);
        const __mmask8 dentro = _mm512_mask_cmplt_epu64_mask(veri, m, limiteIntero);
        // Compressi in registro e scritti interi: la compressione dritta in
        // memoria e' lenta su alcuni processori.
        _mm512_storeu_si512(multipli + q, _mm512_maskz_compress_epi64(dentro, m));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(scelti + q),
                            _mm256_maskz_compress_epi32(dentro, _mm512_cvtepi64_epi32(p)));
        q += uint32_t(__builtin_popcount(dentro));
    }
    return q;
}

AVX512 void ColpiAvx512(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente) {
    const __m512d loReale = _mm512_set1_pd(double(lo));
    const __m512i loIntero = _mm512_set1_epi64(int64_t(lo));
    const __m512d trentesimo = _mm512_set1_pd(1.0 / 30);
    const __m512i zero = _mm512_setzero_si512(), uno = _mm512_set1_epi64(1);
    const __m512i trenta = _mm512_set1_epi64(30), sedici = _mm512_set1_epi64(16);
    alignas(64) int64_t tavola[32] = {};
    for (int r = 0; r <= 30; ++r) tavola[r] = PASSO_DAL_RESTO[size_t(r)];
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
        _mm512_storeu_si512(m + i, multiplo);
        _mm512_storeu_si512(seguente + i, _mm512_add_epi64(multiplo, _mm512_mullo_epi64(passo, p)));
    }
}

bool ConVbmi2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi2");
}

bool ConDq() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
           __builtin_cpu_supports("avx512vl");
}

}  // namespace

uint32_t Estrai(const uint8_t* r, uint64_t prima, uint64_t fine, uint32_t* primi) {
    static const bool avx512 = ConVbmi2();
    return avx512 ? EstraiAvx512(r, prima, fine, primi) : EstraiScalare(r, prima, fine, primi);
}

void Colpi(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente) {
    static const bool avx512 = ConDq();
    if (avx512)
        ColpiAvx512(primi, n, lo, m, seguente);
    else
        ColpiScalare(primi, n, lo, m, seguente);
}

uint32_t Scegli(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite, uint32_t* scelti,
                uint64_t* multipli) {
    static const bool avx512 = ConDq();
    return avx512 ? ScegliAvx512(primi, n, inizio, limite, scelti, multipli)
                  : ScegliScalare(primi, n, inizio, limite, scelti, multipli);
}

}  // namespace multipli
