// Il setaccio dei primi tenuti: il ciclo srotolato per quelli piccoli, uno a
// giri fissi per quelli grandi.
#include "Setaccio.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Colpi.h"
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

// Croce per un primo della classe C. Fuori linea: Crivella la chiama da due
// cicli.
template <int C>
__attribute__((noinline)) void CroceDi(Setaccio::Tenuto& t, uint8_t* s, uint32_t fine, uint32_t indietro) {
    colpi::DaGiro<C, true>(s, fine, t.indice, t.quoziente, t.giro, [&](uint32_t ind, uint32_t giro) {
        // Una parola sola: il giro scritto da solo, un byte, fermerebbe la
        // lettura seguente dell'indice finche' la scrittura non arriva in cache.
        t = Setaccio::Tenuto{t.quoziente, C, ind - indietro, giro};
    });
}

// Cancella i multipli di t prima di s[fine], dal suo prossimo; t resta al
// primo multiplo da s[fine] in poi, contato da s[indietro].
inline void Croce(Setaccio::Tenuto& t, uint8_t* s, uint32_t fine, uint32_t indietro) {
    if (t.indice >= fine) {
        t.indice = t.indice - indietro;
        return;
    }
    switch (t.classe) {
        case 0: return CroceDi<0>(t, s, fine, indietro);
        case 1: return CroceDi<1>(t, s, fine, indietro);
        case 2: return CroceDi<2>(t, s, fine, indietro);
        case 3: return CroceDi<3>(t, s, fine, indietro);
        case 4: return CroceDi<4>(t, s, fine, indietro);
        case 5: return CroceDi<5>(t, s, fine, indietro);
        case 6: return CroceDi<6>(t, s, fine, indietro);
        default: return CroceDi<7>(t, s, fine, indietro);
    }
}

// MINIMO[r]: i passi della ruota piu' corti, r di seguito (r < 8). Otto
// passi fanno sempre un giro, 30.
constexpr std::array<uint32_t, 8> MINIMO = [] {
    std::array<uint32_t, 8> m{};
    for (std::size_t r = 1; r < 8; ++r) {
        m[r] = UINT32_MAX;
        for (std::size_t i = 0; i < 8; ++i) {
            uint32_t somma = 0;
            for (std::size_t j = 0; j < r; ++j) somma += uint32_t(ruota::PASSO[(i + j) % 8]);
            m[r] = std::min(m[r], somma);
        }
    }
    return m;
}();

inline uint32_t PassiMinimi(uint32_t k) { return 30 * (k / 8) + MINIMO[k % 8]; }

// Quanti multipli di un primo di quoziente q, al piu', in lun byte: fra
// uno e quello k passi dopo ci sono almeno q * PassiMinimi(k) byte.
inline uint32_t GiriMassimi(uint32_t lun, uint32_t q) {
    const uint32_t l = (lun - 1) / q;
    uint32_t giri = 8 * (l / 30);
    for (const uint32_t m : MINIMO) giri += m <= l % 30;
    return giri;
}

inline uint32_t Primo(const Setaccio::Tenuto& t) { return 30 * t.quoziente + uint32_t(RESIDUI[t.classe]); }

// Porta t a un segmento che comincia `spostamento` byte prima del suo (dopo,
// se negativo), al primo multiplo da li' in poi: giri interi della ruota,
// di p byte, poi indietro un passo alla volta finche' il multiplo di prima
// resta nel segmento.
inline void Riporta(Setaccio::Tenuto& t, int64_t spostamento) {
    const uint32_t q = t.quoziente;
    const int c = t.classe;
    const int64_t p = Primo(t);
    int64_t x = int64_t(t.indice) + spostamento;
    if (x < 0)
        x += p * ((p - 1 - x) / p);
    else if (x >= p)
        x %= p;
    uint32_t i = t.giro;
    for (;;) {
        const uint32_t prima = (i + 7) & 7;
        const int64_t passo = int64_t(q * uint32_t(ruota::PASSO[prima]) + TAVOLE.riporto[c][prima]);
        if (x < passo) break;
        x -= passo;
        i = prima;
    }
    t.indice = uint32_t(x);
    t.giro = i;
}

}  // namespace

Setaccio::Setaccio(const std::vector<uint32_t>& primi, uint32_t limiteSrotolato)
    : primi(primi), limiteSrotolato(limiteSrotolato), tenuti(std::make_unique<Tenuti>()) {}

void Setaccio::Riprendi(std::unique_ptr<Tenuti> ripresi) {
    if (!ripresi) return;
    tenuti = std::move(ripresi);
    const auto& v = tenuti->voci;
    piccoli = std::size_t(std::partition_point(v.begin(), v.end(), [this](const Tenuto& t) {
                              return Primo(t) < limiteSrotolato;
                          }) - v.begin());
}

void Setaccio::Tronca(uint64_t p) {
    auto& v = tenuti->voci;
    if (v.empty() || Primo(v.back()) <= p) return;
    v.erase(std::partition_point(v.begin(), v.end(), [p](const Tenuto& t) { return Primo(t) <= p; }), v.end());
    piccoli = std::min(piccoli, v.size());
    tenuti->conCoda = false;
}

// La coda ha i colpi dei primi fino all'ultimo tenuto: vale se oltre non
// ce n'e' uno da tenere che vi cada.
bool Setaccio::CodaValida() const {
    const Tenuti& t = *tenuti;
    if (!t.conCoda || inizio >= t.base || t.base - inizio > parametri::BYTE_RICORDATI) return false;
    const uint32_t ultimo = t.voci.empty() ? presetaccio::ULTIMO_PRIMO : Primo(t.voci.back());
    const auto dopo = std::upper_bound(primi.begin(), primi.end(), ultimo);
    return dopo == primi.end() || uint64_t(*dopo) * *dopo >= 30 * t.base;
}

uint32_t Setaccio::Raggiungi(uint8_t* s, uint32_t lun) {
    Tenuti& t = *tenuti;
    if (inizio == t.base) return 0;
    if (CodaValida()) {
        const uint32_t indietro = uint32_t(t.base - inizio);
        const uint32_t copiati = std::min(indietro, lun);
        std::copy_n(t.coda + (parametri::BYTE_RICORDATI - indietro), copiati, s);
        return copiati;
    }
    // Un primo con il quadrato oltre 30 * inizio comincia dal quadrato: lo
    // rimette Attiva.
    Tronca(RadiceIntera(30 * inizio));
    const int64_t spostamento = int64_t(t.base) - int64_t(inizio);
    for (Tenuto& u : t.voci) Riporta(u, spostamento);
    t.base = inizio;
    t.conCoda = false;
    return 0;
}

void Setaccio::Attiva(uint64_t radice) {
    auto& v = tenuti->voci;
    const uint64_t base = tenuti->base;
    // I primi del pre-crivello non servono.
    const uint32_t ultimo = v.empty() ? presetaccio::ULTIMO_PRIMO : Primo(v.back());
    const auto da = std::upper_bound(primi.begin(), primi.end(), ultimo);
    const auto fine = std::upper_bound(da, primi.end(), radice);
    if (da >= fine) return;
    const std::size_t n0 = v.size();
    const std::size_t servono = n0 + std::size_t(fine - da);
    if (v.capacity() < servono) v.reserve(std::max(servono, 2 * v.capacity()));
    v.resize(servono);
    Tenuto* t = v.data() + n0;
    // Decine di migliaia di primi per intervallo: i multipli a gruppi, con
    // il conto di Multipli (otto alla volta dove c'e' AVX-512).
    constexpr uint32_t GRUPPO = 1024;
    uint32_t scelti[GRUPPO + multipli::MARGINE];
    uint64_t multipli[GRUPPO + multipli::MARGINE];
    for (auto i = da; i < fine; i += std::min<std::ptrdiff_t>(GRUPPO, fine - i)) {
        const uint32_t n = uint32_t(std::min<std::ptrdiff_t>(GRUPPO, fine - i));
        multipli::Scegli(&*i, n, 30 * base, UINT64_MAX, scelti, multipli);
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
}

void Setaccio::Setaccia(uint8_t* s, uint32_t lun) {
    // Quelli ripresi da un altro setaccio possono andare oltre i primi
    // ricevuti.
    Tronca(primi.back());
    const uint32_t copiati = Raggiungi(s, lun);
    if (copiati < lun) {
        Crivella(s + copiati, lun - copiati);
        Tenuti& t = *tenuti;
        t.conCoda = lun >= parametri::BYTE_RICORDATI;
        if (t.conCoda) std::copy_n(s + (lun - parametri::BYTE_RICORDATI), parametri::BYTE_RICORDATI, t.coda);
    }
    inizio += lun;
}

void Setaccio::Crivella(uint8_t* s, uint32_t lun) {
    const uint64_t base = tenuti->base;
    presetaccio::Riempi(s, base, lun);
    // I primi nuovi sono quelli con il quadrato entro il segmento.
    Attiva(RadiceIntera(30 * (base + lun) - 1));

    Tenuto* t = tenuti->voci.data();
    Tenuto* const finePiccoli = t + piccoli;
    Tenuto* const fineTenuti = t + tenuti->voci.size();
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
            giri = GiriMassimi(lun, q);
            qMassimo = giri > 1 ? (lun - 1) / PassiMinimi(giri - 1) : UINT32_MAX;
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
    tenuti->base = base + lun;
}
