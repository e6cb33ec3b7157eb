// Moltiplicazione lunga, Dividi con CifraQuoziente, Radice, AccodaCifre.
#include <cstdint>
#include <iostream>

#include "RadiceIntera.h"
#include "numeroGrande.h"
#include "numeroGrandeInterno.h"

namespace {

constexpr int32_t BASE = numeroGrande::BASE;

// Nodo della pila delle cifre staccate dal dividendo.
struct Cifra {
    int cifra;
    Cifra* precedente;
};

// Prodotto y * g di CifraQuoziente. Per un y normalizzato un prodotto oltre
// il massimo non sta nelle parti: lo si tratta come piu' grande di ogni f,
// invece di confrontarne le parti troncate.
struct Prova {
    numeroGrande valore;
    bool oltre;
};

Prova Prodotto(const numeroGrande& y, int g) {
    const bool oltre = y.Normalizzato() && y.Intero64() * g > numeroGrande::MASSIMO;
    return {oltre ? numeroGrande() : y * g, oltre};
}

}  // namespace

numeroGrande numeroGrande::operator*(const numeroGrande& b) const {
    numeroGrande p(*this);
    numeroGrande q;
    int posti = 0;
    for (int32_t m = b.basso; m != 0; m /= 10, ++posti) {
        numeroGrande r(p);
        r.MoltiplicaPer(m % 10);
        p.MoltiplicaPer(10);
        q = q + r;
    }
    if (b.alto != 0) {
        for (; posti < 8; ++posti) p.MoltiplicaPer(10);
        for (int32_t m = b.alto; m != 0; m /= 10) {
            numeroGrande r(p);
            r.MoltiplicaPer(m % 10);
            p.MoltiplicaPer(10);
            q = q + r;
        }
    }
    return q;
}

numeroGrande numeroGrande::operator*(int n) const { return *this * numeroGrande(n); }

int numeroGrande::CifraQuoziente(numeroGrande f, numeroGrande y, numeroGrande& resto) {
    int inferiore = 0, superiore = 10, g = 5;
    Prova p1 = Prodotto(y, g), p2 = Prodotto(y, g + 1);
    auto p1Sotto = [&] { return !p1.oltre && p1.valore <= f; };
    auto p2Sopra = [&] { return p2.oltre || p2.valore >= f; };
    while (!(p1Sotto() && p2Sopra())) {
        const int prima = g;
        if (!p2.oltre && p2.valore < f) {
            inferiore = g;
            g = (g + superiore) / 2;
        } else {
            superiore = g;
            g = (inferiore + g) / 2;
        }
        // Fuori da 0 <= f < 10 * y la ricerca si ferma su un estremo e non
        // cambierebbe piu': si esce con l'ultima prova.
        if (g == prima) break;
        p1 = Prodotto(y, g);
        p2 = Prodotto(y, g + 1);
    }
    if (!p2.oltre && p2.valore == f) {
        resto = numeroGrande(0);
        return g + 1;
    }
    resto = f - p1.valore;
    return g;
}

numeroGrande numeri_interno::DividiCifre(const numeroGrande& x, numeroGrande y,
                                         numeroGrande& resto) {
    const numeroGrande zero(0);
    const int segno = ((y >= zero && x >= zero) || (y < zero && x < zero)) ? 1 : -1;
    if (y < zero) y = y * numeroGrande(-1);
    numeroGrande f(x);
    if (x < zero) f = x * numeroGrande(-1);

    // Divisore zero: niente cifre da staccare, il resto e' tutto il dividendo.
    if (y == zero) {
        resto = f;
        return zero;
    }

    Cifra* pila = nullptr;
    numeroGrande prec;
    const int cifreY = y.NumeroCifre();
    while (f.NumeroCifre() >= cifreY) {
        prec = f;
        int c;
        f.DividiPerDieci(c);
        pila = new Cifra{c, pila};
    }
    if (!pila) {
        resto = f;
        return zero;
    }
    Cifra* primo = pila;
    pila = pila->precedente;
    delete primo;
    f = prec;

    numeroGrande q(0);
    for (;;) {
        numeroGrande parziale;
        const int d = numeroGrande::CifraQuoziente(f, y, parziale);
        q = q * 10;
        q = q + numeroGrande(d);
        f = parziale;
        if (!pila) break;
        Cifra* nodo = pila;
        pila = pila->precedente;
        f = f * 10;
        f = f + nodo->cifra;
        delete nodo;
    }
    resto = f;
    return q * numeroGrande(segno);
}

numeroGrande numeroGrande::Dividi(numeroGrande divisore, numeroGrande& resto) const {
    // Via veloce per normalizzati non negativi e divisore positivo: stessi
    // quoziente, resto e forme della via per cifre.
    if (Normalizzato() && divisore.Normalizzato() && (divisore.alto | divisore.basso) != 0) {
        if ((alto | divisore.alto) == 0) {
            // Tutto nella parte bassa: basta la divisione a 32 bit.
            const uint32_t x = static_cast<uint32_t>(basso), y = static_cast<uint32_t>(divisore.basso);
            resto.alto = 0;
            resto.basso = static_cast<int32_t>(x % y);
            return numeroGrande(0, static_cast<int32_t>(x / y));
        }
        const uint64_t x = static_cast<uint64_t>(Intero64()), y = static_cast<uint64_t>(divisore.Intero64());
        const uint64_t q = x / y, r = x % y;
        resto.alto = static_cast<int32_t>(r / BASE);
        resto.basso = static_cast<int32_t>(r % BASE);
        return numeroGrande(static_cast<int32_t>(q / BASE), static_cast<int32_t>(q % BASE));
    }
    return numeri_interno::DividiCifre(*this, divisore, resto);
}

numeroGrande numeroGrande::Radice() const {
    if (*this < numeroGrande(0)) {
        std::cout << "Errore: radice di un numero negativo." << std::endl;
        return numeroGrande(1);
    }
    if (*this == 0 || *this == 1) return *this;
    // Radice esatta in interi nativi: la bisezione sulle cifre usciva dai
    // 32 bit sopra 10^15. Una forma non normalizzata vale per il suo valore.
    const int64_t v = int64_t(alto) * BASE + basso;
    if (v <= 0) return numeroGrande(0);
    return Da64(static_cast<int64_t>(RadiceIntera(static_cast<uint64_t>(v))));
}

numeroGrande numeroGrande::AccodaCifre(numeroGrande b) const {
    numeroGrande r(*this);
    for (int n = b.NumeroCifre(); n > 0; --n) r.MoltiplicaPer(10);
    return r + b;
}
