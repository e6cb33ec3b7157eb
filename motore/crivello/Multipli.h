// Il conto di un passo dei secchi: per ogni primo di un gruppo il primo
// multiplo utile da un inizio, e quali cadono prima di un limite. In cima
// sono 24 milioni di primi per passo: dove la via (Isa.h) concede AVX-512
// si fanno otto alla volta, dove concede AVX2 quattro.
#pragma once

#include <cstdint>

// Le estensioni dei nuclei vettoriali, per l'attributo target e per la
// scelta a tempo di esecuzione (isa::DaTarget).
#define MULTIPLI_ESTRAI_AVX512 "avx512f,avx512bw,avx512vbmi2"
#define MULTIPLI_CONTI_AVX512 "avx512f,avx512dq,avx512vl"
#define MULTIPLI_AVX2 "avx2"

namespace multipli {

// Spazio in piu' che Scegli ed Estrai possono scrivere oltre la fine.
constexpr uint32_t MARGINE = 64;

// I numeri dei bit accesi delle parole [prima, fine) della ruota (la parola
// i copre i numeri da 240 * i), crescenti, in primi (spazio per 64 a parola
// e MARGINE); ne restituisce il numero. Numeri sotto 2^32.
uint32_t Estrai(const uint8_t* ruota, uint64_t prima, uint64_t fine, uint32_t* primi);
uint32_t EstraiScalare(const uint8_t* ruota, uint64_t prima, uint64_t fine, uint32_t* primi);
uint32_t EstraiAvx2(const uint8_t* ruota, uint64_t prima, uint64_t fine, uint32_t* primi);  // con AVX2

// Per ogni p di primi[0, n) (crescenti, oltre 30, sotto 2^31; inizio / p
// sotto 2^51, perche' il quoziente in virgola mobile sbagli al piu' di uno):
// m = k * p con k il piu' piccolo intero primo con 30 tale che k >= p e
// k * p >= inizio. Scrive in ordine p e m di quelli con m < limite
// in scelti e multipli (spazio per n + MARGINE), e ne restituisce il numero.
uint32_t Scegli(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite, uint32_t* scelti,
                uint64_t* multipli);

// Per ogni p di primi[0, n) (oltre 30, sotto 2^31; lo / p sotto 2^51; con
// un multiplo k * p da lo in poi, k primo con 30, prima di lo + p): quel
// multiplo in m, e in seguente il successivo con k primo con 30. m e
// seguente con spazio per n + MARGINE.
void Colpi(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente);
void ColpiScalare(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente);
void ColpiAvx2(const uint32_t* primi, uint32_t n, uint64_t lo, uint64_t* m, uint64_t* seguente);  // con AVX2

uint32_t ScegliScalare(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite,
                       uint32_t* scelti, uint64_t* multipli);

// Il filtro di Scegli per i primi lontani: di primi[0, n) (sotto 2^31;
// inizio / p sotto 2^50; entro sotto 2^31) scrive in vicini (spazio per
// n + MARGINE), in ordine, quelli il cui primo multiplo da inizio in poi
// cade prima di inizio + entro ed e' primo con 30; ne restituisce il
// numero. Per p oltre entro scarta solo chi Scegli scarterebbe, con un
// quoziente e dei prodotti a 32 bit.
// Per x a 32 bit: 3 divide x se e solo se x * INVERSO_3 (modulo 2^32) non
// supera TERZO; lo stesso per 5.
constexpr uint32_t INVERSO_3 = 0xAAAAAAABu, TERZO = 0x55555555u;
constexpr uint32_t INVERSO_5 = 0xCCCCCCCDu, QUINTO = 0x33333333u;
static_assert(INVERSO_3 * 3u == 1u && INVERSO_5 * 5u == 1u && TERZO == UINT32_MAX / 3 && QUINTO == UINT32_MAX / 5);
uint32_t Vicini(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini);
uint32_t ViciniScalare(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini);
uint32_t ViciniAvx2(const uint32_t* primi, uint32_t n, uint64_t inizio, uint32_t entro, uint32_t* vicini);
// Solo dove il processore ha AVX2.
uint32_t ScegliAvx2(const uint32_t* primi, uint32_t n, uint64_t inizio, uint64_t limite, uint32_t* scelti,
                    uint64_t* multipli);

}  // namespace multipli
