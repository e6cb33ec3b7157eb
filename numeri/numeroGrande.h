// numeroGrande: intero decimale in due parti, valore = alto * base + basso
// con base = 100000000. Tipo valore puro, senza memoria sul heap.
// Le operazioni non rilevano il superamento dei 32 bit: l'aritmetica delle
// parti gira modulo 2^32 in modo definito (tramite unsigned), mai UB.
#pragma once

#include <cstdint>
#include <iosfwd>

class stringa;

class numeroGrande {
public:
    int32_t base;
    int32_t alto;
    int32_t basso;

    static constexpr int32_t BASE = 100000000;

    // In linea: ogni nodo delle liste ne costruisce uno.
    numeroGrande() : base(BASE), alto(0), basso(0) {}
    numeroGrande(int n);
    numeroGrande(int alto, int basso);
    numeroGrande(const char* testo);
    numeroGrande(const numeroGrande& altro) = default;

    // Copia alto e basso, lascia la base del destinatario.
    numeroGrande& operator=(const numeroGrande& b);
    numeroGrande& operator=(int n);

    numeroGrande operator+(const numeroGrande& b) const;
    numeroGrande operator+(int n) const;
    numeroGrande operator+(char c) const;
    numeroGrande operator-(const numeroGrande& b) const;
    numeroGrande operator++();

    numeroGrande operator*(const numeroGrande& b) const;
    numeroGrande operator*(int n) const;

    void MoltiplicaPer(int n);
    void DividiPerDieci(int& resto);

    bool operator>(const numeroGrande& b) const;
    bool operator<(const numeroGrande& b) const;
    bool operator<=(const numeroGrande& b) const;
    bool operator>=(const numeroGrande& b) const;
    bool operator==(const numeroGrande& b) const;
    bool operator>(int n) const;
    bool operator<(int n) const;
    bool operator==(int n) const;

    int Intero() const;
    stringa Testo() const;
    int NumeroCifre() const;
    int PrimaCifra() const;

    // Quoziente troncato; resto = |dividendo| mod |divisore|, mai negativo.
    // Divisore zero: quoziente 0 e resto |dividendo|.
    numeroGrande Dividi(numeroGrande divisore, numeroGrande& resto) const;
    static int CifraQuoziente(numeroGrande f, numeroGrande y, numeroGrande& resto);
    numeroGrande Radice() const;
    numeroGrande AccodaCifre(numeroGrande b) const;

    // Ponte veloce verso gli interi nativi, per il motore.
    // Normalizzato e non negativo: alto * 10^8 + basso.
    int64_t Intero64() const { return int64_t(alto) * BASE + basso; }
    static numeroGrande Da64(int64_t v) { return numeroGrande(int(v / BASE), int(v % BASE)); }
    bool Normalizzato() const { return alto >= 0 && basso >= 0 && basso < BASE; }

    // Il valore massimo normalizzato: 2147483647 * 10^8 + 99999999.
    static constexpr int64_t MASSIMO = int64_t(2147483647) * BASE + (BASE - 1);
};

std::ostream& operator<<(std::ostream& os, const numeroGrande& n);
std::istream& operator>>(std::istream& is, numeroGrande& n);
