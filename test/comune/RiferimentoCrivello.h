// Riferimenti per i test del crivello: che cosa lascia il crivello di una
// pagina, deciso numero per numero con la divisione di prova sugli interi
// nativi (niente liste, niente numeroGrande, niente cancellazioni), e gli
// aiuti per passare da liste a vettori.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Elemento.h"
#include "Riferimento.h"
#include "numeroGrande.h"

namespace riferimento {

// Quanti numeri ha tolto ciascun divisore, nell'ordine in cui ha diviso.
using Rimossi = std::vector<std::pair<int64_t, int>>;

struct Crivellata {
    std::vector<int64_t> lista;   // i primi di prima, piu' gli spostati in fondo
    std::vector<int64_t> pagina;  // i superstiti rimasti nella pagina
    Rimossi rimossi;              // per ogni divisore che ha diviso
};

// Dividono i numeri della lista, in ordine, finche' restano sotto
// radice(fine) + 1. Se tutta la lista e' sotto e si estende, ogni superstite
// della pagina, nel suo ordine, passa in fondo alla lista e divide quelli
// dopo di lui; il primo che arriva al limite passa ancora, poi ci si ferma.
// Un numero cade se lo divide un divisore diverso da lui. Valori non negativi.
inline Crivellata CrivellaPerProva(const std::vector<int64_t>& primi, const std::vector<int64_t>& pagina,
                                   int64_t fine, bool estendi) {
    const uint64_t limite = RadiceIntera(uint64_t(fine)) + 1;
    Crivellata r{primi, {}, {}};
    size_t sotto = 0;
    while (sotto < primi.size() && uint64_t(primi[sotto]) < limite) r.rimossi.push_back({primi[sotto++], 0});
    bool estende = estendi && !primi.empty() && sotto == primi.size();
    for (int64_t n : pagina) {
        bool tolto = false;
        for (auto& [d, tolti] : r.rimossi)
            if (uint64_t(n) % uint64_t(d) == 0 && n != d) {
                ++tolti;
                tolto = true;
                break;
            }
        if (tolto) continue;
        if (!estende) {
            r.pagina.push_back(n);
            continue;
        }
        r.lista.push_back(n);
        if (uint64_t(n) < limite)
            r.rimossi.push_back({n, 0});
        else
            estende = false;
    }
    return r;
}

// Una lista nuova con quei valori, nell'ordine dato.
inline _myElement* Lista(const std::vector<int64_t>& valori, _myElement** coda = nullptr) {
    _myElement* primo = nullptr;
    _myElement* ultimo = nullptr;
    for (int64_t v : valori) {
        auto* e = new _myElement;
        e->valore = numeroGrande::Da64(v);
        (ultimo ? ultimo->successivo : primo) = e;
        ultimo = e;
    }
    if (coda) *coda = ultimo;
    return primo;
}

inline std::vector<int64_t> Valori(const _myElement* e) {
    std::vector<int64_t> v;
    for (; e; e = e->successivo) v.push_back(e->valore.Intero64());
    return v;
}

inline std::vector<const _myElement*> Nodi(const _myElement* e) {
    std::vector<const _myElement*> v;
    for (; e; e = e->successivo) v.push_back(e);
    return v;
}

inline void Libera(_myElement* e) {
    while (e) {
        _myElement* dopo = e->successivo;
        delete e;
        e = dopo;
    }
}

}  // namespace riferimento
