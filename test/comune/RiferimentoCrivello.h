// Riferimenti per i test del crivello: la pagina crivellata per divisione,
// un numero alla volta con Dividi (con il numero uguale al divisore che
// resta), un test di primalita' di Miller-Rabin per i numeri troppo grandi
// per un crivello semplice, e gli aiuti per passare da liste a vettori.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Elemento.h"
#include "numeroGrande.h"

namespace riferimento {

// Quanti numeri ha tolto ciascun divisore, nell'ordine in cui ha diviso.
using Rimossi = std::vector<std::pair<int64_t, int>>;

inline void CrivellaPerDivisione(_myElement** testa, _myElement** coda, _myElement** pagina,
                                 numeroGrande* finePagina, unsigned char estendiPrimi,
                                 Rimossi* rimossi = nullptr) {
    const numeroGrande limite = finePagina->Radice() + 1;
    _myElement* divisore = *testa;
    while (divisore && *pagina && divisore->valore < limite) {
        int tolti = 0;
        _myElement* prima = nullptr;
        _myElement* e = *pagina;
        while (e) {
            _myElement* dopo = e->successivo;
            numeroGrande resto;
            e->valore.Dividi(divisore->valore, resto);
            if (resto == 0 && !(e->valore == divisore->valore)) {
                if (prima)
                    prima->successivo = dopo;
                else
                    *pagina = dopo;
                delete e;
                ++tolti;
            } else {
                prima = e;
            }
            e = dopo;
        }
        if (rimossi) rimossi->push_back({divisore->valore.Intero64(), tolti});
        if (divisore->successivo) {
            divisore = divisore->successivo;
        } else if (estendiPrimi == 1 && *pagina) {
            _myElement* spostato = *pagina;
            *pagina = spostato->successivo;
            divisore->successivo = spostato;
            spostato->successivo = nullptr;
            *coda = spostato;
            divisore = spostato;
        } else {
            break;
        }
    }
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

// Miller-Rabin con le basi che bastano per ogni intero di 64 bit.
inline uint64_t MoltiplicaModulo(uint64_t a, uint64_t b, uint64_t m) {
    __extension__ typedef unsigned __int128 u128;
    return uint64_t(u128(a) * b % m);
}

inline uint64_t PotenzaModulo(uint64_t b, uint64_t e, uint64_t m) {
    uint64_t r = 1;
    b %= m;
    for (; e; e >>= 1) {
        if (e & 1) r = MoltiplicaModulo(r, b, m);
        b = MoltiplicaModulo(b, b, m);
    }
    return r;
}

inline bool EPrimo(uint64_t n) {
    static const uint64_t basi[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2) return false;
    for (uint64_t p : basi) {
        if (n % p == 0) return n == p;
    }
    uint64_t d = n - 1;
    int s = 0;
    while (d % 2 == 0) {
        d /= 2;
        ++s;
    }
    for (uint64_t a : basi) {
        uint64_t x = PotenzaModulo(a, d, n);
        if (x == 1 || x == n - 1) continue;
        bool composto = true;
        for (int i = 1; i < s && composto; ++i) {
            x = MoltiplicaModulo(x, x, n);
            if (x == n - 1) composto = false;
        }
        if (composto) return false;
    }
    return true;
}

inline std::vector<uint64_t> PrimiTraMillerRabin(uint64_t a, uint64_t b) {
    std::vector<uint64_t> r;
    for (uint64_t n = a; n <= b; ++n)
        if (EPrimo(n)) r.push_back(n);
    return r;
}

}  // namespace riferimento
