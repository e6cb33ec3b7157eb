// Le pagine escono da un segmento della ruota grande quanto un intervallo
// intero: il primo segmento si crivella alla prima pagina, le pagine dopo
// ne leggono solo i bit. I divisori tenuti portano il loro prossimo multiplo
// al segmento seguente; quelli oltre si rigenerano per ogni segmento.
#include "Crivello.h"

#include <algorithm>

#include "Elemento.h"
#include "Estensione.h"
#include "ParametriCrivello.h"
#include "Setaccio.h"

namespace {

// Un nodo nuovo per n. I campi si scrivono uno per uno: copiare un
// numeroGrande appena scritto costerebbe uno stallo della memoria per nodo.
inline _myElement* Nodo(uint64_t n) {
    auto* e = new _myElement;
    e->valore.alto = int32_t(n / numeroGrande::BASE);
    e->valore.basso = int32_t(n % numeroGrande::BASE);
    return e;
}

}  // namespace

struct Crivello::Stato {
    std::vector<uint32_t> divisori;
    uint32_t limiteTenuti;
    Setaccio setaccio{divisori};
    std::vector<uint8_t> segmento = std::vector<uint8_t>(parametri::BYTE_SEGMENTO + 8, 0);
    uint64_t basso = 0;  // il segmento copre [basso, alto]
    uint64_t alto = 0;
    bool pronto = false;

    // Crivella il segmento che comincia a setaccio.Base().
    void Segmento() {
        const uint64_t base = setaccio.Base();
        const uint32_t lun = parametri::BYTE_SEGMENTO;
        basso = 30 * base;
        alto = 30 * (base + lun) - 1;
        const uint64_t radice = estensione::RadiceIntera(alto);
        if (radice > divisori.back() && divisori.back() < limiteTenuti)
            estensione::CompletaPrimi(divisori, uint32_t(std::min<uint64_t>(radice, limiteTenuti)));
        setaccio.Setaccia(segmento.data(), lun);
        if (radice > divisori.back())
            estensione::PreColpisci(segmento.data(), base, lun, divisori.back(), radice, divisori);
        pronto = true;
    }

    void Riparti(uint64_t da) {
        setaccio.Inizia(da / 30);
        Segmento();
    }

    // Aggancia i primi di [da, a], tutti dentro il segmento, a *aggancio.
    // Torna l'aggancio del nodo seguente.
    _myElement** Estrai(uint64_t da, uint64_t a, _myElement** aggancio, _myElement*& ultimo) {
        _myElement* u = ultimo;
        const uint32_t i0 = uint32_t((da - basso) / 30);
        const uint32_t i1 = uint32_t((a - basso) / 30) + 1;
        PerOgniSuperstite(segmento.data(), i0, i1, basso / 30, [&](uint64_t n) {
            if (n < da || n > a) return;
            u = Nodo(n);
            *aggancio = u;
            aggancio = &u->successivo;
        });
        ultimo = u;
        return aggancio;
    }
};

Crivello::Crivello(std::vector<uint32_t> divisori) : stato(std::make_unique<Stato>()) {
    stato->divisori = std::move(divisori);
    auto& d = stato->divisori;
    d.erase(std::upper_bound(d.begin(), d.end(), parametri::MASSIMO_TENUTO), d.end());
    if (d.empty()) d.push_back(2);
    stato->limiteTenuti = std::max(stato->divisori.back(), parametri::LIMITE_TENUTI);
}

Crivello::~Crivello() = default;

void Crivello::Pagina(int64_t inizio, int64_t fine, _myElement** primo, _myElement** ultimo) {
    Stato& s = *stato;
    *primo = nullptr;
    *ultimo = nullptr;
    _myElement** aggancio = primo;
    // Oltre il massimo un numero non sta in un numeroGrande.
    fine = std::min(fine, numeroGrande::MASSIMO);
    if (inizio < 0) inizio = 0;
    if (fine < inizio) return;
    // Il segmento crivellato vale per ogni pagina che vi cade, anche
    // all'indietro; oltre, si prosegue con il seguente o si riparte.
    const uint64_t da0 = uint64_t(inizio);
    if (!s.pronto || da0 < s.basso || da0 > s.alto + 1) s.Riparti(da0);
    // 2, 3 e 5 non stanno sulla ruota.
    for (int64_t piccolo : {2, 3, 5})
        if (inizio <= piccolo && piccolo <= fine) {
            *ultimo = Nodo(uint64_t(piccolo));
            *aggancio = *ultimo;
            aggancio = &(*ultimo)->successivo;
        }
    const uint64_t a = uint64_t(fine);
    for (uint64_t da = da0;; da = s.alto + 1) {
        if (da > s.alto) s.Segmento();
        aggancio = s.Estrai(da, std::min(a, s.alto), aggancio, *ultimo);
        if (a <= s.alto) break;
    }
}
