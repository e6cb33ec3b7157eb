// I cesti dei segmenti: un colpo per voce, poi la voce nel cesto del
// segmento del multiplo seguente.
#include "Cesti.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

#include "Colpi.h"
#include "Memoria.h"
#include "Multipli.h"
#include "Ruota.h"
#include "Scorta.h"

namespace {

// Un cesto e' allineato alla sua misura: l'indirizzo dopo l'ultima voce e'
// un multiplo della misura, e basta guardarlo per sapere che e' pieno.
constexpr std::size_t MISURA_CESTO = 8192;

static_assert(parametri::BYTE_SEGMENTO_MASSIMO < (1u << 26), "il byte di un multiplo sta in 26 bit");
// Un frequente e' al piu' un segmento e un passo oltre il segmento in corso.
static_assert(2 * parametri::BYTE_SEGMENTO_MASSIMO + 7 * (uint64_t(parametri::FREQUENTI_PER_BYTE) *
                                                             parametri::BYTE_SEGMENTO_MASSIMO / 30 + 1) <
                  (1u << 26),
              "il byte del multiplo di un frequente sta in 26 bit");

// Un colpo di un primo di classe c sul multiplo di giro g, in COLPI[8c + g]:
// la maschera, il passo al multiplo seguente (q * passo + riporto byte) e
// l'indice del colpo seguente. Una lettura sola per colpo.
struct Colpo {
    uint8_t maschera, passo, riporto, seguente;
};
constexpr auto COLPI = [] {
    std::array<Colpo, 64> t{};
    for (int c = 0; c < 8; ++c)
        for (int g = 0; g < 8; ++g)
            t[std::size_t(8 * c + g)] = Colpo{ruota::TAVOLE.maschera[c][g], uint8_t(ruota::PASSO[g]),
                                              ruota::TAVOLE.riporto[c][g], uint8_t(8 * c + (g + 1) % 8)};
    return t;
}();

}  // namespace

struct Cesti::Cesto {
    Cesto* seguente;  // i cesti pieni dello stesso segmento
    uint64_t riservato;
    Voce voci[(MISURA_CESTO - 16) / sizeof(Voce)];
};

Cesti::Cesto* Cesti::CestoDi(const void* p) {
    static_assert(sizeof(Cesto) == MISURA_CESTO);
    return reinterpret_cast<Cesto*>(reinterpret_cast<std::uintptr_t>(p) & ~(MISURA_CESTO - 1));
}

Cesti::Cesti(uint32_t lun, uint64_t da)
    : lun(lun), log(uint32_t(std::countr_zero(lun))), da(da),
      limiteFrequenti(std::min<uint64_t>(parametri::LIMITE_CESTI, uint64_t(parametri::FREQUENTI_PER_BYTE) * lun)) {
    assert(std::has_single_bit(lun));
    // Il multiplo seguente di un primo e' al piu' 6q + 6 byte avanti, il
    // primo da un inizio qualunque meno di 7p / 30 + 1.
    const uint64_t avanti = 7 * uint64_t(parametri::LIMITE_CESTI) / 30 + 2;
    teste.resize(std::bit_ceil(avanti / lun + 2), nullptr);
}

Cesti::~Cesti() = default;

Cesti::Voce* Cesti::Vuoto() { return riserva.Prendi()->voci; }

void Cesti::Pieno(Voce*& fine) {
    Cesto* pieno = CestoDi(fine - 1);
    Voce* nuovo;
    try {
        nuovo = Vuoto();
    } catch (...) {
        // Dentro il suo cesto, perche' Riparti lo ritrovi: i cesti si
        // rifanno comunque da capo.
        --fine;
        throw;
    }
    fine = nuovo;
    CestoDi(fine)->seguente = pieno;
}

inline void Cesti::Accoda(Voce*& fine, Voce v) {
    *fine++ = v;
    if ((reinterpret_cast<std::uintptr_t>(fine) & (MISURA_CESTO - 1)) == 0) Pieno(fine);
}

// Dentro il ciclo di chi chiama: fuori, i valori di f si rileggerebbero a
// ogni colpo in s.
template <class F>
__attribute__((always_inline)) inline void Cesti::Percorri(Voce* fine, F&& f) {
    for (Cesto* c = CestoDi(fine); c;) {
        for (const Voce* v = c->voci; v < fine; ++v) f(*v);
        Cesto* dopo = c->seguente;
        riserva.Rendi(c);
        c = dopo;
        if (c) fine = c->voci + std::size(c->voci);
    }
}

void Cesti::Riparti(uint64_t base) {
    auto vuota = [this](Voce*& fine) {
        if (!fine) fine = Vuoto();
        Cesto* c = CestoDi(fine);
        while (Cesto* dopo = c->seguente) {
            riserva.Rendi(c);
            c = dopo;
        }
        fine = c->voci;
    };
    for (Voce*& fine : teste) vuota(fine);
    for (Voce*& fine : frequenti) vuota(fine);
    a = da;
    segmento = 0;
    attesa = base;
}

// I primi nuovi partono dal primo multiplo utile (il quadrato, o dopo
// l'inizio del segmento).
void Cesti::Aggiungi(uint64_t base, uint64_t fino) {
    fino = std::min<uint64_t>(fino, parametri::LIMITE_CESTI);
    if (fino <= a) return;
    uint32_t scelti[scorta::PRIMI_PER_GRUPPO + multipli::MARGINE];
    uint64_t multipli[scorta::PRIMI_PER_GRUPPO + multipli::MARGINE];
    scorta::PerOgniGruppo(a, fino, [&](const uint32_t* primi, uint32_t n) {
        multipli::Scegli(primi, n, 30 * base, UINT64_MAX, scelti, multipli);
        for (uint32_t j = 0; j < n; ++j) {
            const uint32_t p = scelti[j];
            const uint64_t m = multipli[j];
            const uint64_t byte = m / 30;
            const int c = ruota::BIT[p % 30];
            const uint64_t indice = byte - base;
            const uint32_t giro = ruota::GIRO[std::size_t(c)][std::size_t(ruota::BIT[m - 30 * byte])];
            if (p <= limiteFrequenti)
                Accoda(frequenti[std::size_t(c) << 3 | giro], Voce{p / 30, uint32_t(indice) << 6 | uint32_t(c) << 3 | giro});
            else
                Accoda(teste[(segmento + (indice >> log)) & (teste.size() - 1)],
                       Voce{p / 30, uint32_t(indice & (lun - 1)) << 6 | uint32_t(c) << 3 | giro});
        }
    });
    a = fino;
}

void Cesti::Svuota(uint8_t* s) {
    Voce** const teste = this->teste.data();
    const uint64_t giri = this->teste.size() - 1;
    const uint64_t segmento = this->segmento;
    Voce* fine = teste[segmento & giri];
    teste[segmento & giri] = Vuoto();
    const uint32_t lun = this->lun, log = this->log;
    Percorri(fine, [&](const Voce v) __attribute__((always_inline)) {
        const uint32_t q = v.q;
        uint32_t indice = v.dove >> 6;
        uint32_t cg = v.dove & 63;
        do {
            const Colpo k = COLPI[cg];
            s[indice] &= k.maschera;
            indice += q * k.passo + k.riporto;
            cg = k.seguente;
        } while (indice < lun);
        Accoda(teste[(segmento + (indice >> log)) & giri], Voce{q, (indice & (lun - 1)) << 6 | cg});
    });
}

template <int C>
void Cesti::Frequenti(uint8_t* s, uint32_t giro, Voce* fine) {
    const uint32_t lun = this->lun;
    Voce** const dopo = frequenti.data() + 8 * C;
    Percorri(fine, [&](const Voce v) __attribute__((always_inline)) {
        // Le voci di una fila hanno lo stesso giro: il salto si indovina.
        colpi::DaGiro<C, false>(s, lun, v.dove >> 6, v.q, giro, [&](uint32_t i, uint32_t g) {
            Accoda(dopo[g], Voce{v.q, (i - lun) << 6 | C << 3 | g});
        });
    });
}

void Cesti::SvuotaFrequenti(uint8_t* s) {
    // Le file del segmento in corso; quelle nuove si riempiono per il seguente.
    const std::array<Voce*, 64> correnti = frequenti;
    for (Voce*& fine : frequenti) fine = Vuoto();
    for (uint32_t g = 0; g < 8; ++g) Frequenti<0>(s, g, correnti[std::size_t(g)]);
    for (uint32_t g = 0; g < 8; ++g) Frequenti<1>(s, g, correnti[std::size_t(8 + g)]);
    for (uint32_t g = 0; g < 8; ++g) Frequenti<2>(s, g, correnti[std::size_t(16 + g)]);
    for (uint32_t g = 0; g < 8; ++g) Frequenti<3>(s, g, correnti[std::size_t(24 + g)]);
    for (uint32_t g = 0; g < 8; ++g) Frequenti<4>(s, g, correnti[std::size_t(32 + g)]);
    for (uint32_t g = 0; g < 8; ++g) Frequenti<5>(s, g, correnti[std::size_t(40 + g)]);
    for (uint32_t g = 0; g < 8; ++g) Frequenti<6>(s, g, correnti[std::size_t(48 + g)]);
    for (uint32_t g = 0; g < 8; ++g) Frequenti<7>(s, g, correnti[std::size_t(56 + g)]);
}

void Cesti::Colpisci(uint8_t* s, uint64_t base, uint64_t fino) {
    if (!pronti || base != attesa) Riparti(base);
    // Senza memoria a meta', dei primi resterebbero fuori dai cesti: la
    // prossima volta da capo.
    pronti = false;
    Aggiungi(base, fino);
    Svuota(s);
    SvuotaFrequenti(s);
    ++segmento;
    attesa = base + lun;
    pronti = true;
}
