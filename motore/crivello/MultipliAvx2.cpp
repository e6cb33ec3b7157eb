// Estrai e Scegli con AVX2, dove manca AVX-512. Scegli fa quattro primi alla
// volta senza le conversioni fra interi a 64 bit e virgola mobile, ne' il
// prodotto a 64 bit: qui si fanno con il numero magico 2^52 e due prodotti a
// 32 bit.
#include "Multipli.h"

#include <immintrin.h>

#include <array>

#include "BitDelByte.h"
#include "Ruota.h"

namespace multipli {

#define AVX2 __attribute__((target(MULTIPLI_AVX2)))

namespace {

// 2^52: un intero sotto 2^52 sommato a lui sta tutto nella mantissa.
constexpr int64_t MAGICO = int64_t(1) << 52;

// Da intero (0 <= x < 2^52) a double, e da un double intero sotto 2^52 a intero.
AVX2 inline __m256d Reale(__m256i x) {
    const __m256d m = _mm256_set1_pd(double(MAGICO));
    return _mm256_sub_pd(_mm256_castsi256_pd(_mm256_or_si256(x, _mm256_castpd_si256(m))), m);
}
AVX2 inline __m256i Intero(__m256d d) {
    const __m256d m = _mm256_set1_pd(double(MAGICO));
    return _mm256_sub_epi64(_mm256_castpd_si256(_mm256_add_pd(d, m)), _mm256_castpd_si256(m));
}

// a * b con b sotto 2^32 e il prodotto sotto 2^64.
AVX2 inline __m256i Per(__m256i a, __m256i b) {
    const __m256i alto = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), b);
    return _mm256_add_epi64(_mm256_mul_epu32(a, b), _mm256_slli_epi64(alto, 32));
}

// Per ogni maschera di quattro posti, gli indici a 32 bit che portano in
// testa, in ordine, i posti accesi: per i multipli (due meta' ciascuno) e
// per i primi.
struct Compressione {
    alignas(32) int32_t multipli[16][8];
    alignas(32) int32_t primi[16][8];
};
constexpr Compressione COMPRESSIONE = [] {
    Compressione c{};
    for (int maschera = 0; maschera < 16; ++maschera) {
        int q = 0;
        for (int j = 0; j < 4; ++j) {
            if (!(maschera >> j & 1)) continue;
            c.multipli[maschera][2 * q] = 2 * j;
            c.multipli[maschera][2 * q + 1] = 2 * j + 1;
            c.primi[maschera][q++] = j;
        }
    }
    return c;
}();

// Per ogni maschera di otto posti, gli indici che portano in testa i posti accesi.
struct Compressione8 {
    alignas(32) int32_t indici[256][8];
};
constexpr Compressione8 COMPRESSIONE8 = [] {
    Compressione8 c{};
    for (int maschera = 0; maschera < 256; ++maschera) {
        int q = 0;
        for (int j = 0; j < 8; ++j)
            if (maschera >> j & 1) c.indici[maschera][q++] = j;
    }
    return c;
}();

// Una tavola di 31 byte della ruota (AVANTI, PASSO_DAL_RESTO) in due meta'
// da sedici: la lettura e' un vpshufb, che costa molto meno di una gather.
constexpr std::array<uint8_t, 32> Tavola32(const std::array<uint8_t, 31>& t) {
    std::array<uint8_t, 32> d{};
    for (size_t r = 0; r < t.size(); ++r) d[r] = t[r];
    return d;
}
alignas(16) constexpr std::array<uint8_t, 32> AVANTI32 = Tavola32(ruota::AVANTI);
alignas(16) constexpr std::array<uint8_t, 32> PASSO32 = Tavola32(ruota::PASSO_DAL_RESTO);

// Il valore per k % 30 (k sotto 2^52) di una tavola da 32 byte, a 64 bit.
struct Ruota32 {
    __m256i bassa, alta;
};
AVX2 inline Ruota32 Carica(const std::array<uint8_t, 32>& t) {
    const auto* meta = reinterpret_cast<const __m128i*>(t.data());
    return {_mm256_broadcastsi128_si256(_mm_load_si128(meta)), _mm256_broadcastsi128_si256(_mm_load_si128(meta + 1))};
}
AVX2 inline __m256i Leggi(const Ruota32& t, __m256i k) {
    constexpr int TRONCA = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
    const __m256i trenta = Intero(_mm256_round_pd(_mm256_mul_pd(Reale(k), _mm256_set1_pd(1.0 / 30)), TRONCA));
    const __m256i r = _mm256_sub_epi64(k, _mm256_sub_epi64(_mm256_slli_epi64(trenta, 5), _mm256_slli_epi64(trenta, 1)));
    const __m256i v = _mm256_blendv_epi8(_mm256_shuffle_epi8(t.bassa, r), _mm256_shuffle_epi8(t.alta, r),
                                         _mm256_cmpgt_epi64(r, _mm256_set1_epi64x(15)));
    return _mm256_and_si256(v, _mm256_set1_epi64x(0xff));
}

// Per quattro primi p (sotto 2^31) il piu' piccolo k con k * p >= inizio:
// il quoziente troncato in virgola mobile sbaglia al piu' di uno, e il
// resto lo corregge.
AVX2 inline __m256i Primo(__m128i p32, __m256i p, __m256d inizioReale, __m256i inizioIntero) {
    constexpr int TRONCA = _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC;
    const __m256i k0 = Intero(_mm256_round_pd(_mm256_div_pd(inizioReale, _mm256_cvtepi32_pd(p32)), TRONCA));
    const __m256i resto = _mm256_sub_epi64(inizioIntero, Per(k0, p));
    const __m256i k = _mm256_sub_epi64(k0, _mm256_cmpgt_epi64(resto, _mm256_setzero_si256()));
    return _mm256_sub_epi64(k, _mm256_cmpgt_epi64(resto, p));
}

}  // namespace

// Un byte alla volta: gli otto scostamenti della tavola in un vettore.
AVX2 uint32_t EstraiAvx2(const uint8_t* r, uint64_t prima, uint64_t fine, uint32_t* primi) {
    using ruota::BIT_DEL_BYTE;
    uint32_t n = 0;
    for (uint64_t i = 8 * prima; i < 8 * fine; ++i) {
        const uint8_t byte = r[i];
        const __m256i numeri =
            _mm256_add_epi32(_mm256_load_si256(reinterpret_cast<const __m256i*>(BIT_DEL_BYTE.scostamenti[byte])),
                             _mm256_set1_epi32(int32_t(30 * i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(primi + n), numeri);
        n += BIT_DEL_BYTE.quanti[byte];
    }
    return n;
}

// Otto primi alla volta, a 32 bit: del quoziente arrotondato (sbaglia al
// piu' di uno) bastano i 32 bit bassi, che il numero magico lascia in fondo
// alla mantissa, perche' il resto sta in (-p, p).
AVX2 uint32_t ViciniAvx2(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini) {
    const __m256d inizioReale = _mm256_set1_pd(double(inizio));
    const __m256d magico = _mm256_set1_pd(double(MAGICO));
    const __m256i inizioBasso = _mm256_set1_epi32(int32_t(uint32_t(inizio)));
    const __m256i entro8 = _mm256_set1_epi32(int32_t(entro));
    const __m256i zero = _mm256_setzero_si256(), uno = _mm256_set1_epi32(1);
    const __m256i inizio30 = _mm256_set1_epi32(int32_t(inizio % 30));
    const __m256i inverso3 = _mm256_set1_epi32(int32_t(INVERSO_3)), terzo = _mm256_set1_epi32(int32_t(TERZO));
    const __m256i inverso5 = _mm256_set1_epi32(int32_t(INVERSO_5)), quinto = _mm256_set1_epi32(int32_t(QUINTO));
    uint32_t q = 0, i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(primi + i));
        const __m256d k0 = _mm256_add_pd(_mm256_div_pd(inizioReale, _mm256_cvtepi32_pd(_mm256_castsi256_si128(p))), magico);
        const __m256d k1 =
            _mm256_add_pd(_mm256_div_pd(inizioReale, _mm256_cvtepi32_pd(_mm256_extracti128_si256(p, 1))), magico);
        // Le meta' basse: 0 1 4 5 2 3 6 7, poi in ordine.
        const __m256 basse = _mm256_shuffle_ps(_mm256_castpd_ps(k0), _mm256_castpd_ps(k1), _MM_SHUFFLE(2, 0, 2, 0));
        const __m256i k = _mm256_permute4x64_epi64(_mm256_castps_si256(basse), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i resto = _mm256_sub_epi32(inizioBasso, _mm256_mullo_epi32(k, p));
        const __m256i distanza = _mm256_sub_epi32(_mm256_and_si256(p, _mm256_cmpgt_epi32(resto, zero)), resto);
        // Il multiplo e' primo con 30 se lo e' distanza + inizio % 30: pari,
        // o multiplo di 3 o di 5 con il prodotto per l'inverso modulo 2^32.
        const __m256i y = _mm256_add_epi32(distanza, inizio30);
        const __m256i per3 = _mm256_mullo_epi32(y, inverso3), per5 = _mm256_mullo_epi32(y, inverso5);
        const __m256i fuori = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(per3, terzo), per3),
                            _mm256_cmpeq_epi32(_mm256_min_epu32(per5, quinto), per5)),
            _mm256_cmpeq_epi32(_mm256_and_si256(y, uno), zero));
        const __m256i tenuti = _mm256_andnot_si256(fuori, _mm256_cmpgt_epi32(entro8, distanza));
        const int dentro = _mm256_movemask_ps(_mm256_castsi256_ps(tenuti));
        const __m256i verso = _mm256_load_si256(reinterpret_cast<const __m256i*>(COMPRESSIONE8.indici[dentro]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(vicini + q), _mm256_permutevar8x32_epi32(p, verso));
        q += uint32_t(__builtin_popcount(unsigned(dentro)));
    }
    return q + ViciniScalare(primi + i, n - i, inizio, entro, vicini + q);
}

AVX2 uint32_t ScegliAvx2(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite, uint32_t* scelti,
                         uint64_t* multipli) {
    const __m256d inizioReale = _mm256_set1_pd(double(inizio));
    const __m256i inizioIntero = _mm256_set1_epi64x(int64_t(inizio));
    // Il confronto senza segno con il bit del segno capovolto da tutte e due
    // le parti: il limite puo' essere 2^64 - 1.
    const __m256i segno = _mm256_set1_epi64x(INT64_MIN);
    const __m256i limiteSegnato = _mm256_xor_si256(_mm256_set1_epi64x(int64_t(limite)), segno);
    const Ruota32 avanti = Carica(AVANTI32);
    uint32_t q = 0, i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i p32 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(primi + i));
        const __m256i p = _mm256_cvtepu32_epi64(p32);
        __m256i k = Primo(p32, p, inizioReale, inizioIntero);
        k = _mm256_add_epi64(k, Leggi(avanti, k));
        k = _mm256_blendv_epi8(k, p, _mm256_cmpgt_epi64(p, k));
        const __m256i m = Per(k, p);
        const __m256i sotto = _mm256_cmpgt_epi64(limiteSegnato, _mm256_xor_si256(m, segno));
        const int dentro = _mm256_movemask_pd(_mm256_castsi256_pd(sotto));
        const __m256i verso = _mm256_load_si256(reinterpret_cast<const __m256i*>(COMPRESSIONE.multipli[dentro]));
        const __m256i versoP = _mm256_load_si256(reinterpret_cast<const __m256i*>(COMPRESSIONE.primi[dentro]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(multipli + q), _mm256_permutevar8x32_epi32(m, verso));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(scelti + q),
                         _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_castsi128_si256(p32), versoP)));
        q += uint32_t(__builtin_popcount(unsigned(dentro)));
    }
    return q + ScegliScalare(primi + i, n - i, inizio, limite, scelti + q, multipli + q);
}

AVX2 void ColpiAvx2(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente) {
    const __m256d loReale = _mm256_set1_pd(double(lo));
    const __m256i loIntero = _mm256_set1_epi64x(int64_t(lo));
    const Ruota32 passo = Carica(PASSO32);
    uint32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i p32 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(primi + i));
        const __m256i p = _mm256_cvtepu32_epi64(p32);
        const __m256i k = Primo(p32, p, loReale, loIntero);
        const __m256i multiplo = Per(k, p);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(m + i), multiplo);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(seguente + i),
                            _mm256_add_epi64(multiplo, _mm256_mul_epu32(Leggi(passo, k), p)));
    }
    ColpiScalare(primi + i, n - i, lo, m + i, seguente + i);
}

}  // namespace multipli
