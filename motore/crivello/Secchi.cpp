// I secchi delle finestre: ogni primo grande nel secchio del suo prossimo
// multiplo, i colpi di una finestra, e il passo che riempie l'orizzonte.
#include "Secchi.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "Memoria.h"
#include "Multipli.h"
#include "RadiceIntera.h"
#include "Ruota.h"
#include "Scorta.h"
#include "numeroGrande.h"

namespace {

using parametri::BYTE_FINESTRA;
constexpr uint64_t NUMERI_FINESTRA = 30ull * BYTE_FINESTRA;

static_assert(RadiceIntera(uint64_t(numeroGrande::MASSIMO)) < (uint64_t(1) << 32),
              "un primo grande sta in 32 bit");
static_assert(NUMERI_FINESTRA < parametri::LIMITE_TENUTI,
              "un divisore grande ha al piu' un multiplo per finestra");
static_assert(parametri::BYTE_RICORDATI <= parametri::BYTE_SEGMENTO);

// I multipli nei secchi vanno dalla finestra in corso al confine, che un
// passo mette al piu' a FINESTRE_ORIZZONTE dalla finestra dove si trova; un
// segmento ne attraversa al piu' BYTE_SEGMENTO_MASSIMO / BYTE_FINESTRA + 2.
constexpr uint64_t SECCHI =
    std::bit_ceil(uint64_t(parametri::FINESTRE_ORIZZONTE) + parametri::BYTE_SEGMENTO_MASSIMO / BYTE_FINESTRA + 2);
static_assert((uint64_t(numeroGrande::MASSIMO) + SECCHI * NUMERI_FINESTRA) / parametri::LIMITE_TENUTI <
                  (uint64_t(1) << 51),
              "i quozienti in virgola mobile di Multipli sbagliano al piu' di uno");

// Primo multiplo di p da `da` in poi, con il quoziente in virgola mobile:
// costa meno della divisione intera e sbaglia al piu' di uno.
inline uint64_t Quoziente(uint64_t da, double daReale, uint64_t p) {
    uint64_t k = uint64_t(daReale / double(p)) + 1;
    if (k * p - p >= da) --k;
    if (k * p < da) ++k;
    return k;
}

inline uint64_t Ricordo(uint64_t m) { return (m / 30) << 3 | uint64_t(ruota::BIT[m % 30]); }

}  // namespace

struct Secchi::Pezzo {
    Pezzo* seguente;
    uint32_t quanti;
    uint32_t primi[parametri::PRIMI_PER_PEZZO];
};

Secchi::Secchi() : secchi(SECCHI, nullptr) {}
Secchi::~Secchi() = default;

Secchi::Pezzo* Secchi::Nuovo() {
    static_assert(sizeof(Pezzo) == 1024);
    return riserva.Prendi();
}

inline void Secchi::Metti(uint32_t p, uint64_t m) {
    const uint64_t w = m / NUMERI_FINESTRA;
    assert(w >= finestra && w - finestra < SECCHI);
    Pezzo*& testa = secchi[w & (SECCHI - 1)];
    if (!testa || testa->quanti == parametri::PRIMI_PER_PEZZO) {
        Pezzo* n = Nuovo();
        n->seguente = testa;
        n->quanti = 0;
        testa = n;
    }
    testa->primi[testa->quanti++] = p;
}

void Secchi::Riparti(uint64_t base, uint64_t d, uint64_t fino) {
    for (Pezzo*& testa : secchi) {
        while (testa) {
            Pezzo* dopo = testa->seguente;
            riserva.Rendi(testa);
            testa = dopo;
        }
    }
    finestra = confine = base / BYTE_FINESTRA;
    orizzonte = parametri::FINESTRE_PRIMO_ORIZZONTE;
    ricordatiDa = finestra * BYTE_FINESTRA;
    ricordati.clear();
    da = d;
    a = fino;
}

// Con i secchi vuoti (la finestra e' al confine): il primo multiplo di ogni
// primo da li', se cade prima del confine nuovo.
void Secchi::Passo() {
    const uint64_t inizio = confine * NUMERI_FINESTRA;
    confine += orizzonte;
    orizzonte = std::min(2 * orizzonte, parametri::FINESTRE_ORIZZONTE);
    const uint64_t limite = confine * NUMERI_FINESTRA;
    uint32_t scelti[scorta::PRIMI_PER_GRUPPO + multipli::MARGINE];
    uint64_t dove[scorta::PRIMI_PER_GRUPPO + multipli::MARGINE];
    scorta::PerOgniGruppo(da, a, [&](const uint32_t* primi, uint32_t n) {
        const uint32_t q = multipli::Scegli(primi, n, inizio, limite, scelti, dove);
        for (uint32_t j = 0; j < q; ++j) Metti(scelti[j], dove[j]);
    });
}

// I primi nuovi partono dal quadrato o dall'inizio dei ricordati; i loro
// colpi nelle finestre gia' svuotate diventano ricordi.
void Secchi::Aggiungi(uint64_t fino) {
    if (fino <= a) return;
    const uint64_t inizio = 30 * ricordatiDa;
    const double inizioReale = double(inizio);
    const uint64_t svuotate = 30 * finestra * BYTE_FINESTRA;
    scorta::PerOgniGruppo(a, fino, [&](const uint32_t* primi, uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint64_t p = primi[i];
            uint64_t k = p;
            if (p * p < inizio) {
                k = Quoziente(inizio, inizioReale, p);
                k += ruota::AVANTI[k % 30];
            }
            uint64_t m = k * p;
            while (m < svuotate) {
                ricordati.push_back(Ricordo(m));
                const uint32_t passo = uint32_t(ruota::PASSO[ruota::BIT[k % 30]]);
                k += passo;
                m += passo * p;
            }
            if (m < confine * NUMERI_FINESTRA) Metti(uint32_t(p), m);
        }
    });
    a = fino;
}

// Svuota il secchio della finestra in corso: ogni primo colpisce il suo
// multiplo (se cade in [b0, b1), s comincia da b0; se da soglia in poi, lo
// ricorda) e passa al secchio del multiplo seguente.
template <bool COLPISCI>
void Secchi::Svuota(uint8_t* s, uint64_t b0, uint64_t b1, uint64_t soglia) {
    Pezzo* pezzo = secchi[finestra & (SECCHI - 1)];
    secchi[finestra & (SECCHI - 1)] = nullptr;
    const uint64_t lo = finestra * NUMERI_FINESTRA;
    const uint64_t limite = confine * NUMERI_FINESTRA;
    uint64_t dove[parametri::PRIMI_PER_PEZZO + multipli::MARGINE];
    uint64_t dopo[parametri::PRIMI_PER_PEZZO + multipli::MARGINE];
    // Senza salti che sbaglino previsione: un colpo fuori dal segmento va
    // in s[lun], che non conta, e ogni colpo si scrive fra i ricordati,
    // dove resta solo se serve.
    const uint64_t lun = b1 - b0;
    while (pezzo) {
        const uint32_t quanti = pezzo->quanti;
        multipli::Colpi(pezzo->primi, quanti, lo, dove, dopo);
        if constexpr (COLPISCI) {
            size_t r = ricordati.size();
            ricordati.resize(r + quanti);
            uint64_t* ricordo = ricordati.data();
            for (uint32_t i = 0; i < quanti; ++i) {
                const uint64_t m = dove[i];
                const uint64_t b = m / 30;
                const int bit = ruota::BIT[m - 30 * b];
                const uint64_t dentro = b - b0;
                s[dentro < lun ? dentro : lun] &= uint8_t(~(1u << bit));
                ricordo[r] = b << 3 | uint64_t(bit);
                r += b >= soglia;
            }
            ricordati.resize(r);
        }
        for (uint32_t i = 0; i < quanti; ++i)
            if (dopo[i] < limite) Metti(pezzo->primi[i], dopo[i]);
        Pezzo* seguente = pezzo->seguente;
        riserva.Rendi(pezzo);
        pezzo = seguente;
    }
    ++finestra;
}

uint64_t Secchi::Costo(uint64_t base, uint64_t d) const {
    if (!pronti || d != da || base < ricordatiDa) return UINT64_MAX;
    if (base < finestra * BYTE_FINESTRA) return 0;
    const uint64_t w = base / BYTE_FINESTRA;
    if (w < confine) return w - finestra;
    // Le finestre fino al confine, poi un passo su tutti i primi.
    return confine - finestra + orizzonte;
}

void Secchi::Colpisci(uint8_t* s, uint64_t base, uint32_t lun, uint64_t d, uint64_t fino) {
    assert(d >= NUMERI_FINESTRA && lun <= parametri::BYTE_SEGMENTO_MASSIMO);
    const uint64_t b0 = base, b1 = base + lun;
    const bool daCapo = Costo(base, d) == UINT64_MAX;
    // Senza memoria a meta', dei primi resterebbero fuori dai secchi: chi li
    // riprende dal deposito riparte da capo.
    pronti = false;
    if (daCapo) {
        Riparti(base, d, fino);
    } else if (base >= finestra * BYTE_FINESTRA) {
        // Un salto: le finestre prima del segmento si svuotano senza colpire;
        // oltre il confine i secchi sono vuoti.
        const uint64_t prima = base / BYTE_FINESTRA;
        while (finestra < std::min(prima, confine)) Svuota<false>(nullptr, 0, 0, 0);
        if (finestra < prima) finestra = confine = prima;
        ricordati.clear();
        ricordatiDa = finestra * BYTE_FINESTRA;
    }
    Aggiungi(fino);

    const uint64_t soglia = std::max(ricordatiDa, b1 - std::min<uint64_t>(b1, parametri::BYTE_RICORDATI));
    size_t restano = 0;
    for (const uint64_t r : ricordati) {
        const uint64_t b = r >> 3;
        if (b >= b0 && b < b1) s[b - b0] &= uint8_t(~(1u << (r & 7)));
        if (b >= soglia) ricordati[restano++] = r;
    }
    ricordati.resize(restano);
    const uint64_t ultima = (b1 - 1) / BYTE_FINESTRA;
    while (finestra <= ultima) {
        if (finestra == confine) Passo();
        Svuota<true>(s, b0, b1, soglia);
    }
    ricordatiDa = soglia;
    pronti = true;
}
