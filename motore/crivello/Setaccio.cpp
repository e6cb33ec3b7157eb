// Il setaccio dei primi tenuti: il ciclo srotolato per quelli piccoli, uno a
// giri fissi per quelli grandi.
#include "Setaccio.h"

#include <algorithm>
#include <cstdint>

#include "RadiceIntera.h"
#include "Multipli.h"
#include "ParametriCrivello.h"
#include "Presetaccio.h"
#include "numeroGrande.h"

namespace {

static_assert((uint64_t(numeroGrande::MASSIMO) + 30 * parametri::BYTE_SEGMENTO_MASSIMO) / (presetaccio::ULTIMO_PRIMO + 1) <
                  (uint64_t(1) << 51),
              "i quozienti in virgola mobile di Multipli sbagliano al piu' di uno");
// I campi di Tenuto: il quoziente di un primo tenuto, e il byte del suo
// prossimo multiplo, al piu' un segmento e sette passi della ruota avanti.
static_assert(parametri::MASSIMO_TENUTO / 30 < (1u << 29), "il quoziente di un tenuto sta in 29 bit");
static_assert(parametri::BYTE_SEGMENTO_MASSIMO + 7 * (parametri::MASSIMO_TENUTO / 30 + 1) < (1u << 29),
              "il byte del prossimo multiplo di un tenuto sta in 29 bit");

using ruota::RESIDUI;
using ruota::TAVOLE;

// Otto colpi per giro della ruota, con le maschere costanti della classe C
// del primo: da un multiplo p * k con k % 30 == 1 al successivo con
// k % 30 == 1 il byte avanza di p.
template <int C>
uint32_t Srotolato(uint8_t* s, uint32_t lun, uint32_t ind, uint32_t p) {
    constexpr uint32_t r = RESIDUI[C];
    const uint32_t q = p / 30;
    const uint32_t o1 = q * 6 + r * 7 / 30;
    const uint32_t o2 = q * 10 + r * 11 / 30;
    const uint32_t o3 = q * 12 + r * 13 / 30;
    const uint32_t o4 = q * 16 + r * 17 / 30;
    const uint32_t o5 = q * 18 + r * 19 / 30;
    const uint32_t o6 = q * 22 + r * 23 / 30;
    const uint32_t o7 = q * 28 + r * 29 / 30;
    for (; ind + o7 < lun; ind += p) {
        uint8_t* x = s + ind;
        x[0] &= TAVOLE.maschera[C][0];
        x[o1] &= TAVOLE.maschera[C][1];
        x[o2] &= TAVOLE.maschera[C][2];
        x[o3] &= TAVOLE.maschera[C][3];
        x[o4] &= TAVOLE.maschera[C][4];
        x[o5] &= TAVOLE.maschera[C][5];
        x[o6] &= TAVOLE.maschera[C][6];
        x[o7] &= TAVOLE.maschera[C][7];
    }
    return ind;
}

uint32_t SrotolatoPer(int c, uint8_t* s, uint32_t lun, uint32_t ind, uint32_t p) {
    switch (c) {
        case 0: return Srotolato<0>(s, lun, ind, p);
        case 1: return Srotolato<1>(s, lun, ind, p);
        case 2: return Srotolato<2>(s, lun, ind, p);
        case 3: return Srotolato<3>(s, lun, ind, p);
        case 4: return Srotolato<4>(s, lun, ind, p);
        case 5: return Srotolato<5>(s, lun, ind, p);
        case 6: return Srotolato<6>(s, lun, ind, p);
        default: return Srotolato<7>(s, lun, ind, p);
    }
}

// Cancella i multipli di t prima di s[fine], dal suo prossimo; t resta al
// primo multiplo da s[fine] in poi, contato da s[indietro].
inline void Croce(Setaccio::Tenuto& t, uint8_t* s, uint32_t fine, uint32_t indietro) {
    uint32_t ind = t.indice;
    if (ind >= fine) {
        t.indice = ind - indietro;
        return;
    }
    const uint32_t q = t.quoziente;
    const int c = t.classe;
    const uint8_t* maschera = TAVOLE.maschera[c];
    const uint8_t* riporto = TAVOLE.riporto[c];
    uint32_t i = t.giro;
    // Fino all'inizio di un giro, poi giri interi, poi il resto.
    while (i != 0 && ind < fine) {
        s[ind] &= maschera[i];
        ind += q * ruota::PASSO[i] + riporto[i];
        i = (i + 1) & 7;
    }
    if (i == 0) ind = SrotolatoPer(c, s, fine, ind, 30 * q + uint32_t(RESIDUI[c]));
    while (ind < fine) {
        s[ind] &= maschera[i];
        ind += q * ruota::PASSO[i] + riporto[i];
        i = (i + 1) & 7;
    }
    // Una parola sola: il giro scritto da solo, un byte, fermerebbe la
    // lettura seguente dell'indice finche' la scrittura non arriva in cache.
    t = Setaccio::Tenuto{t.quoziente, t.classe, ind - indietro, i};
}

}  // namespace

void Setaccio::Inizia(uint64_t b) {
    base = b;
    tenuti.clear();
    piccoli = 0;
    prossimo = 0;
}

void Setaccio::Attiva(std::size_t fine) {
    // I primi del pre-crivello non servono.
    const std::size_t da = std::max<std::size_t>(
        prossimo, std::size_t(std::upper_bound(primi.begin(), primi.end(), presetaccio::ULTIMO_PRIMO) - primi.begin()));
    if (da >= fine) {
        prossimo = std::max(prossimo, fine);
        return;
    }
    const std::size_t n0 = tenuti.size();
    const std::size_t servono = n0 + (fine - da);
    if (tenuti.capacity() < servono) tenuti.reserve(std::max(servono, 2 * tenuti.capacity()));
    tenuti.resize(servono);
    Tenuto* t = tenuti.data() + n0;
    // Decine di migliaia di primi per intervallo: i multipli a gruppi, con
    // il conto di Multipli (otto alla volta dove c'e' AVX-512).
    constexpr uint32_t GRUPPO = 1024;
    uint32_t scelti[GRUPPO + multipli::MARGINE];
    uint64_t multipli[GRUPPO + multipli::MARGINE];
    for (std::size_t i = da; i < fine; i += GRUPPO) {
        const uint32_t n = uint32_t(std::min<std::size_t>(GRUPPO, fine - i));
        multipli::Scegli(primi.data() + i, n, 30 * base, UINT64_MAX, scelti, multipli);
        for (uint32_t j = 0; j < n; ++j) {
            const uint32_t p = scelti[j];
            const uint64_t m = multipli[j];
            const uint64_t byte = m / 30;
            const int c = ruota::BIT[p % 30];
            *t++ = Tenuto{p / 30, uint32_t(c), uint32_t(byte - base),
                          ruota::GIRO[std::size_t(c)][std::size_t(ruota::BIT[m - 30 * byte])]};
            piccoli += p < limiteSrotolato;
        }
    }
    prossimo = fine;
}

void Setaccio::Setaccia(uint8_t* s, uint32_t lun) {
    presetaccio::Riempi(s, base, lun);
    // I primi nuovi sono quelli con il quadrato entro il segmento.
    const uint64_t radice = RadiceIntera(30 * (base + lun) - 1);
    const auto fine = std::upper_bound(primi.begin() + std::ptrdiff_t(prossimo), primi.end(), radice);
    Attiva(std::size_t(fine - primi.begin()));

    Tenuto* t = tenuti.data();
    Tenuto* const finePiccoli = t + piccoli;
    Tenuto* const fineTenuti = t + tenuti.size();
    // I primi piu' piccoli a pezzi, se il segmento e' lungo.
    using parametri::BYTE_PEZZO_CORTI;
    Tenuto* const fineCorti = lun > 2 * BYTE_PEZZO_CORTI ? std::partition_point(t, finePiccoli, [](const Tenuto& u) {
        return u.quoziente < parametri::LIMITE_CORTI / 30;
    }) : t;
    for (uint32_t fine = BYTE_PEZZO_CORTI; fineCorti != t && fine < lun; fine += BYTE_PEZZO_CORTI)
        for (Tenuto* u = t; u < fineCorti; ++u) Croce(*u, s, fine, 0);
    for (; t < finePiccoli; ++t) Croce(*t, s, lun, lun);

    // I primi grandi hanno pochi multipli per segmento, e un ciclo che si
    // ferma al primo multiplo fuori sbaglierebbe previsione quasi a ogni
    // primo. Qui il ciclo ha un numero fisso di giri, uguale per primi
    // vicini, e un multiplo fuori colpisce il byte s[lun], che non conta.
    uint32_t giri = 0;
    uint32_t qMassimo = 0;  // giri basta finche' quoziente <= qMassimo
    for (; t < fineTenuti; ++t) {
        const uint32_t q = t->quoziente;
        if (q > qMassimo) {
            // Fra due multipli ci sono almeno 2q byte.
            giri = lun / (2 * q) + 1;
            qMassimo = giri > 1 ? lun / (2 * (giri - 1)) : UINT32_MAX;
        }
        const uint8_t* maschera = TAVOLE.maschera[t->classe];
        const uint8_t* riporto = TAVOLE.riporto[t->classe];
        uint32_t ind = t->indice;
        uint32_t i = t->giro;
        for (uint32_t g = 0; g < giri; ++g) {
            const uint32_t dentro = 0u - uint32_t(ind < lun);
            s[lun ^ ((ind ^ lun) & dentro)] &= maschera[i];
            ind += (q * ruota::PASSO[i] + riporto[i]) & dentro;
            i = (i + (1 & dentro)) & 7;
        }
        t->indice = ind - lun;
        t->giro = i;
    }
    base += lun;
}
