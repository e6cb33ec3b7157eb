// Il crivello della pagina cancella i multipli di ogni divisore invece di
// dividere ogni numero: stessi superstiti, stessi nodi spostati nella lista
// dei primi, nello stesso ordine. Si divide solo dove le cancellazioni non
// valgono (numeri non consecutivi, negativi, fuori dagli interi nativi).
#include "Liste.h"

#include <cstdint>
#include <vector>

#include "RadiceIntera.h"

namespace {

// Il metodo per divisione, per le pagine che non sono numeri consecutivi non
// negativi o per divisori fuori dal comune: qui la velocita' non conta.
void CrivellaDividendo(_myElement** testa, _myElement** coda, _myElement** pagina,
                       const numeroGrande& limite, bool estendi) {
    _myElement* divisore = *testa;
    while (divisore && *pagina && divisore->valore < limite) {
        _myElement* prima = nullptr;
        for (_myElement* e = *pagina; e;) {
            _myElement* dopo = e->successivo;
            numeroGrande resto;
            e->valore.Dividi(divisore->valore, resto);
            // Un numero uguale al divisore e' primo: resta.
            if (resto == 0 && !(e->valore == divisore->valore)) {
                if (prima)
                    prima->successivo = dopo;
                else
                    *pagina = dopo;
                delete e;
            } else {
                prima = e;
            }
            e = dopo;
        }
        if (divisore->successivo) {
            divisore = divisore->successivo;
        } else if (estendi && *pagina) {
            _myElement* spostato = *pagina;
            *pagina = spostato->successivo;
            spostato->successivo = nullptr;
            divisore->successivo = spostato;
            *coda = spostato;
            divisore = spostato;
        } else {
            break;
        }
    }
}

}  // namespace

namespace liste {

void CreaPagina(numeroGrande primo, numeroGrande ultimo, _myElement** pagina) {
    auto* testaPagina = new _myElement;
    testaPagina->valore = primo;
    _myElement* fine = testaPagina;
    if (primo.Normalizzato() && ultimo.Normalizzato()) {
        const int64_t a = ultimo.Intero64();
        for (int64_t v = primo.Intero64() + 1; v <= a; ++v) {
            auto* e = new _myElement;
            e->valore = numeroGrande::Da64(v);
            fine->successivo = e;
            fine = e;
        }
    } else {
        for (numeroGrande v = primo + 1; v <= ultimo; ++v) {
            auto* e = new _myElement;
            e->valore = v;
            fine->successivo = e;
            fine = e;
        }
    }
    fine->successivo = nullptr;
    *pagina = testaPagina;
}

void CrivellaPagina(_myElement** testa, _myElement** coda, _myElement** pagina, numeroGrande* finePagina,
                    unsigned char estendiPrimi) {
    const bool estendi = estendiPrimi == 1;
    if (!finePagina->Normalizzato()) {
        CrivellaDividendo(testa, coda, pagina, finePagina->Radice() + 1, estendi);
        return;
    }
    const int64_t limite = int64_t(RadiceIntera(uint64_t(finePagina->Intero64()))) + 1;
    const numeroGrande limiteGrande = numeroGrande::Da64(limite);

    // Le cancellazioni valgono solo per numeri consecutivi non negativi e per
    // divisori da 1 in su; altrimenti si divide.
    std::vector<_myElement*> nodi;
    int64_t v0 = 0;
    bool consecutivi = true;
    for (_myElement* e = *pagina; e; e = e->successivo) {
        if (!e->valore.Normalizzato() ||
            (nodi.empty() ? false : e->valore.Intero64() != v0 + int64_t(nodi.size()))) {
            consecutivi = false;
            break;
        }
        if (nodi.empty()) v0 = e->valore.Intero64();
        nodi.push_back(e);
    }
    for (_myElement* d = *testa; consecutivi && d && d->valore < limiteGrande; d = d->successivo)
        if (!d->valore.Normalizzato() || d->valore.Intero64() < 1) consecutivi = false;
    if (!consecutivi) {
        CrivellaDividendo(testa, coda, pagina, limiteGrande, estendi);
        return;
    }
    if (nodi.empty()) return;

    enum : uint8_t { TOLTO, VIVO, SPOSTATO };
    const int64_t n = int64_t(nodi.size());
    const int64_t vUltimo = v0 + n - 1;
    std::vector<uint8_t> stato(nodi.size(), VIVO);
    int64_t vivi = n;
    int64_t primoVivo = 0;

    _myElement* divisore = *testa;
    while (divisore && vivi > 0 && divisore->valore.Intero64() < limite) {
        const int64_t d = divisore->valore.Intero64();
        auto togli = [&](int64_t m) {
            uint8_t& s = stato[size_t(m - v0)];
            vivi -= s == VIVO;
            if (s == VIVO) s = TOLTO;
        };
        int64_t m = (v0 + d - 1) / d * d;
        if (m == 0) {
            togli(0);
            m = d;
        }
        if (m == d) m += d;  // un numero uguale al divisore resta
        for (; m <= vUltimo; m += d) togli(m);
        if (divisore->successivo) {
            divisore = divisore->successivo;
        } else if (estendi && vivi > 0) {
            // Il primo superstite passa in fondo alla lista dei primi.
            while (stato[size_t(primoVivo)] != VIVO) ++primoVivo;
            _myElement* spostato = nodi[size_t(primoVivo)];
            stato[size_t(primoVivo)] = SPOSTATO;
            --vivi;
            spostato->successivo = nullptr;
            divisore->successivo = spostato;
            *coda = spostato;
            divisore = spostato;
        } else {
            break;
        }
    }

    // Ricuce i superstiti e libera i tolti.
    _myElement* primo = nullptr;
    _myElement* ultimo = nullptr;
    for (size_t i = 0; i < nodi.size(); ++i) {
        if (stato[i] == TOLTO) {
            delete nodi[i];
        } else if (stato[i] == VIVO) {
            if (ultimo)
                ultimo->successivo = nodi[i];
            else
                primo = nodi[i];
            ultimo = nodi[i];
        }
    }
    if (ultimo) ultimo->successivo = nullptr;
    *pagina = primo;
}

void AccodaPagina(_myElement** testa, _myElement** coda, _myElement** pagina) {
    if (!*pagina) return;
    if (!*testa) {
        *testa = *pagina;
    } else {
        _myElement* fine = *coda;
        if (!fine)
            for (fine = *testa; fine->successivo;) fine = fine->successivo;
        fine->successivo = *pagina;
    }
    _myElement* fine = *pagina;
    while (fine->successivo) fine = fine->successivo;
    *coda = fine;
}

void LiberaLista(_myElement* primo) {
    while (primo) {
        _myElement* dopo = primo->successivo;
        delete primo;
        primo = dopo;
    }
}

void AccodaPrimo(_myElement*& testa, _myElement*& coda, _myElement* elemento) {
    if (!testa)
        testa = elemento;
    else
        coda->successivo = elemento;
    coda = elemento;
    elemento->successivo = nullptr;
}

}  // namespace liste
