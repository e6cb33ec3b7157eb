// I primi multipli con il quoziente in virgola mobile e una correzione, e la
// scelta fra i nuclei scalari, AVX2 e AVX-512 secondo quel che la via concede.
#include "Multipli.h"

#include <algorithm>

#include "BitDelByte.h"
#include "Isa.h"
#include "Ruota.h"

namespace multipli {

namespace {

// Il quoziente troncato di inizio per ogni primo, in virgola mobile: sbaglia
// al piu' di uno (sta sotto 2^51), e il resto lo corregge. A pezzi: prima le
// divisioni di un pezzo, in un ciclo corto che ne tiene molte in volo, poi
// f(i, quoziente) per ognuno.
template <class F>
inline void PerQuoziente(const uint32_t* primi, uint32_t n, uint64_t inizio, F&& f) {
    // Due divisioni alla volta con i vettori di GCC (SSE2 su x86-64): una
    // divisione doppia costa quanto una semplice.
    using Due = double __attribute__((vector_size(16)));
    using DuePrimi = int32_t __attribute__((vector_size(8)));
    constexpr uint32_t PEZZO = 256;
    const Due inizioReale = {double(inizio), double(inizio)};
    uint64_t quozienti[PEZZO];
    for (uint32_t i0 = 0; i0 < n; i0 += PEZZO) {
        const uint32_t quanti = std::min(PEZZO, n - i0);
        uint32_t j = 0;
        for (; j + 2 <= quanti; j += 2) {
            DuePrimi p;
            __builtin_memcpy(&p, primi + i0 + j, 8);
            const Due k = inizioReale / __builtin_convertvector(p, Due);
            quozienti[j] = uint64_t(int64_t(k[0]));
            quozienti[j + 1] = uint64_t(int64_t(k[1]));
        }
        if (j < quanti) quozienti[j] = uint64_t(int64_t(inizioReale[0] / double(int64_t(primi[i0 + j]))));
        for (j = 0; j < quanti; ++j) f(i0 + j, quozienti[j]);
    }
}

}  // namespace

uint32_t ScegliScalare(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite,
                       uint32_t* scelti, uint64_t* multipli) {
    uint32_t q = 0;
    PerQuoziente(primi, n, inizio, [&](uint32_t i, uint64_t k0) {
        const uint64_t p = primi[i];
        const int64_t resto = int64_t(inizio - k0 * p);
        uint64_t k = k0 + uint64_t(resto > 0) + uint64_t(resto > int64_t(p));
        k += ruota::AVANTI[k % 30];
        k = std::max(k, p);
        const uint64_t m = k * p;
        scelti[q] = uint32_t(p);
        multipli[q] = m;
        q += uint32_t(m < limite);
    });
    return q;
}

// Un byte alla volta, senza salti.
uint32_t EstraiScalare(const uint8_t* r, uint64_t prima, uint64_t fine, uint32_t* primi) {
    uint32_t n = 0;
    for (uint64_t i = 8 * prima; i < 8 * fine; ++i) {
        const uint8_t byte = r[i];
        const uint32_t n0 = uint32_t(30 * i);
        // Quattro numeri alla volta, con i registri che ogni processore ha.
        using Quattro = uint32_t __attribute__((vector_size(16)));
        Quattro a, b;
        __builtin_memcpy(&a, ruota::BIT_DEL_BYTE.scostamenti[byte], 16);
        __builtin_memcpy(&b, ruota::BIT_DEL_BYTE.scostamenti[byte] + 4, 16);
        a += n0;
        b += n0;
        __builtin_memcpy(primi + n, &a, 16);
        __builtin_memcpy(primi + n + 4, &b, 16);
        n += ruota::BIT_DEL_BYTE.quanti[byte];
    }
    return n;
}

// Il resto sta in (-p, 2p).
uint32_t ViciniScalare(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini) {
    const uint32_t inizio30 = uint32_t(inizio % 30);
    uint32_t q = 0;
    PerQuoziente(primi, n, inizio, [&](uint32_t i, uint64_t k) {
        const uint64_t p = primi[i];
        const int64_t resto = int64_t(inizio - k * p);
        const uint64_t distanza = uint64_t(-resto) + p * (uint64_t(resto > 0) + uint64_t(resto > int64_t(p)));
        vicini[q] = uint32_t(p);
        q += uint32_t(distanza < entro) & uint32_t(ruota::BIT[(uint32_t(distanza) + inizio30) % 30] >= 0);
    });
    return q;
}

void ColpiScalare(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente) {
    PerQuoziente(primi, n, lo, [&](uint32_t i, uint64_t k) {
        const uint64_t p = primi[i];
        const int64_t resto = int64_t(lo - k * p);
        k += uint64_t(resto > 0) + uint64_t(resto > int64_t(p));
        m[i] = k * p;
        seguente[i] = m[i] + p * ruota::PASSO_DAL_RESTO[k % 30];
    });
}

// In MultipliAvx512.cpp.
namespace avx512 {
uint32_t Estrai(const uint8_t* ruota, uint64_t prima, uint64_t fine, uint32_t* primi);
uint32_t Scegli(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite, uint32_t* scelti,
                uint64_t* multipli);
void Colpi(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente);
uint32_t Vicini(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini);
}  // namespace avx512

namespace {

constexpr isa::Estensioni ESTRAI_AVX512 = isa::DaTarget(MULTIPLI_ESTRAI_AVX512),
                          CONTI_AVX512 = isa::DaTarget(MULTIPLI_CONTI_AVX512),
                          CON_AVX2 = isa::DaTarget(MULTIPLI_AVX2);
// Ogni via chiede proprio quel che i suoi nuclei usano.
static_assert((ESTRAI_AVX512 | CONTI_AVX512) == isa::AVX512_VIA.chiede);
static_assert(CON_AVX2 == isa::AVX2_VIA.chiede);

}  // namespace

uint32_t Estrai(const uint8_t* r, uint64_t prima, uint64_t fine, uint32_t* primi) {
    if (isa::Concesso(ESTRAI_AVX512)) return avx512::Estrai(r, prima, fine, primi);
    if (isa::Concesso(CON_AVX2)) return EstraiAvx2(r, prima, fine, primi);
    return EstraiScalare(r, prima, fine, primi);
}

void Colpi(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente) {
    if (isa::Concesso(CONTI_AVX512))
        avx512::Colpi(primi, n, lo, m, seguente);
    else if (isa::Concesso(CON_AVX2))
        ColpiAvx2(primi, n, lo, m, seguente);
    else
        ColpiScalare(primi, n, lo, m, seguente);
}

uint32_t Vicini(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini) {
    if (isa::Concesso(CONTI_AVX512)) return avx512::Vicini(primi, n, inizio, entro, vicini);
    if (isa::Concesso(CON_AVX2)) return ViciniAvx2(primi, n, inizio, entro, vicini);
    return ViciniScalare(primi, n, inizio, entro, vicini);
}

namespace {

uint32_t Tutti(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite, uint32_t* scelti,
               uint64_t* multipli) {
    if (isa::Concesso(CONTI_AVX512)) return avx512::Scegli(primi, n, inizio, limite, scelti, multipli);
    if (isa::Concesso(CON_AVX2)) return ScegliAvx2(primi, n, inizio, limite, scelti, multipli);
    return ScegliScalare(primi, n, inizio, limite, scelti, multipli);
}

// I vicini passano al conto intero a pezzi, dalla pila.
constexpr uint32_t PEZZO_VICINI = 256;

}  // namespace

// Un primo oltre la distanza fra inizio e limite vi ha al piu' un multiplo,
// e sulla ruota meno di una volta su tre: Vicini scarta gli altri prima del
// conto intero, che costa di piu'. Senza vettori il filtro costa quanto il
// conto intero, e non si fa.
uint32_t Scegli(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite, uint32_t* scelti,
                uint64_t* multipli) {
    const uint64_t entro = limite > inizio ? limite - inizio : 0;
    const uint32_t* fine = primi + n;
    const bool filtro = isa::Concesso(CON_AVX2) && entro < (uint64_t(1) << 30);
    const uint32_t* lontani = filtro ? std::upper_bound(primi, fine, uint32_t(entro)) : fine;
    if (lontani < fine && (inizio >> 50) >= *lontani) lontani = fine;
    uint32_t q = Tutti(primi, uint32_t(lontani - primi), inizio, limite, scelti, multipli);
    uint32_t vicini[PEZZO_VICINI + MARGINE];
    for (const uint32_t* p = lontani; p < fine; p += PEZZO_VICINI) {
        const uint32_t v = Vicini(p, uint32_t(std::min<std::ptrdiff_t>(PEZZO_VICINI, fine - p)), inizio, uint32_t(entro), vicini);
        q += Tutti(vicini, v, inizio, limite, scelti + q, multipli + q);
    }
    return q;
}

}  // namespace multipli
