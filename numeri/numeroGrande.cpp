// numeroGrande: costruzione, somma, differenza, confronti e testo, con
// l'aritmetica delle parti a 32 bit definita anche quando trabocca.
#include "numeroGrande.h"

#include <istream>
#include <ostream>

#include "numeroGrandeInterno.h"
#include "stringa.h"

using numeri_interno::Prodotto32;
using numeri_interno::Somma32;

namespace {

constexpr int32_t BASE = numeroGrande::BASE;

// La ripartizione del costruttore da int: sotto la base tutto nella parte
// bassa, negativi compresi.
void Ripartisci(int n, int32_t& alto, int32_t& basso) {
    if (n < BASE) {
        alto = 0;
        basso = n;
    } else {
        alto = n / BASE;
        basso = n % BASE;
    }
}

// Somma senza prestito: una s negativa resta nella parte bassa.
numeroGrande Somma(int32_t altoA, int32_t bassoA, int32_t altoB, int32_t bassoB) {
    const int32_t s = Somma32(bassoA, bassoB);
    return numeroGrande(Somma32(Somma32(altoA, altoB), s / BASE), s % BASE);
}

}  // namespace

numeroGrande::numeroGrande(int n) : base(BASE) { Ripartisci(n, alto, basso); }

numeroGrande::numeroGrande(int a, int b) : base(BASE), alto(a), basso(b) {}

numeroGrande::numeroGrande(const char* testo) : base(BASE), alto(0), basso(0) {
    if (!testo) return;
    for (int i = 0; i < 30 && testo[i] != '\0'; ++i) {
        const char c = testo[i];
        MoltiplicaPer(10);
        *this = *this + numeroGrande((c >= '0' && c <= '9') ? c - '0' : 0);
    }
}

numeroGrande& numeroGrande::operator=(const numeroGrande& b) {
    alto = b.alto;
    basso = b.basso;
    return *this;
}

numeroGrande& numeroGrande::operator=(int n) {
    Ripartisci(n, alto, basso);
    return *this;
}

numeroGrande numeroGrande::operator+(const numeroGrande& b) const {
    return Somma(alto, basso, b.alto, b.basso);
}

numeroGrande numeroGrande::operator+(int n) const { return *this + numeroGrande(n); }

numeroGrande numeroGrande::operator+(char c) const {
    return *this + numeroGrande(static_cast<int>(static_cast<signed char>(c)));
}

numeroGrande numeroGrande::operator-(const numeroGrande& b) const {
    const numeroGrande m = b * numeroGrande(-1);
    numeroGrande r = Somma(alto, basso, m.alto, m.basso);
    if (r.basso < 0) {
        r.basso += BASE;
        r.alto = Somma32(r.alto, -1);
    }
    return r;
}

numeroGrande numeroGrande::operator++() {
    *this = *this + numeroGrande(1);
    return *this;
}

void numeroGrande::MoltiplicaPer(int n) {
    const numeroGrande c(Prodotto32(basso, n));
    alto = Somma32(Prodotto32(alto, n), c.alto);
    basso = c.basso;
}

void numeroGrande::DividiPerDieci(int& resto) {
    // Nessun passo puo' uscire dai 32 bit: |r * 10^7| <= 9 * 10^7.
    resto = basso % 10;
    const int32_t r = alto % 10;
    alto = alto / 10;
    basso = basso / 10 + r * (BASE / 10);
}

bool numeroGrande::operator>(const numeroGrande& b) const {
    return alto > b.alto || (alto == b.alto && basso > b.basso);
}
bool numeroGrande::operator<(const numeroGrande& b) const { return b > *this; }
// a <= b e' a < b + 1, a >= b e' a > b + (-1). La somma si fa con la parte
// alta a 64 bit: coincide con quella a 32 bit finche' questa non gira, e
// in cima all'intervallo il massimo resta <= di se stesso.
bool numeroGrande::operator<=(const numeroGrande& b) const {
    const int64_t s = int64_t(b.basso) + 1;
    const int64_t altoS = b.alto + s / BASE, bassoS = s % BASE;
    return altoS > alto || (altoS == alto && bassoS > basso);
}
bool numeroGrande::operator>=(const numeroGrande& b) const {
    const int64_t s = int64_t(b.basso) - 1;
    const int64_t altoS = b.alto + s / BASE, bassoS = s % BASE;
    return alto > altoS || (alto == altoS && basso > bassoS);
}
bool numeroGrande::operator==(const numeroGrande& b) const {
    return alto == b.alto && basso == b.basso;
}
bool numeroGrande::operator>(int n) const { return *this > numeroGrande(n); }
bool numeroGrande::operator<(int n) const { return *this < numeroGrande(n); }
bool numeroGrande::operator==(int n) const { return *this == numeroGrande(n); }

int numeroGrande::Intero() const { return Somma32(Prodotto32(alto, BASE), basso); }

int numeroGrande::NumeroCifre() const {
    // Termina per ogni forma: alto scende a 0 in al piu' dieci passi, poi basso.
    numeroGrande copia(*this);
    int cifre = 0;
    int resto;
    while (!(copia == 0)) {
        copia.DividiPerDieci(resto);
        ++cifre;
    }
    return cifre;
}

int numeroGrande::PrimaCifra() const {
    int v = alto != 0 ? alto : basso;
    while (v / 10 != 0) v /= 10;
    return v;
}

stringa numeroGrande::Testo() const {
    if (alto == 0 && basso == 0) return stringa("0");
    char cifre[50];
    int quante = 0;
    numeroGrande copia(*this);
    int resto;
    while (copia > 0 && quante < 50) {
        copia.DividiPerDieci(resto);
        cifre[quante++] = static_cast<char>('0' + resto);
    }
    char testo[51];
    for (int i = 0; i < quante; ++i) testo[i] = cifre[quante - 1 - i];
    testo[quante] = '\0';
    return stringa(testo);
}

std::ostream& operator<<(std::ostream& os, const numeroGrande& n) {
    if (n.alto != 0) {
        os << n.alto;
        // Modulo in unsigned: il modulo di INT32_MIN non sta in un int.
        const uint32_t modulo =
            n.basso < 0 ? 0u - static_cast<uint32_t>(n.basso) : static_cast<uint32_t>(n.basso);
        for (uint32_t v = modulo == 0 ? 1 : modulo; v < uint32_t(numeroGrande::BASE / 10); v *= 10)
            os << '0';
        os << modulo;
    } else {
        os << n.basso;
    }
    return os;
}

std::istream& operator>>(std::istream& is, numeroGrande& n) {
    n = 0;
    bool cifre = false;
    char c;
    while (is.get(c)) {
        if (c < '0' || c > '9') return is;
        n.MoltiplicaPer(10);
        if (c != '0') n = n + numeroGrande(c - '0');
        cifre = true;
    }
    // Cifre lette fino alla fine dell'input: lettura riuscita, come per un int.
    if (cifre && is.eof()) is.clear(std::ios::eofbit);
    return is;
}
