// Aiuti comuni dei test di numeri/: riferimenti in __int128 e generatori.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "numeroGrande.h"

namespace aiuti {

__extension__ typedef __int128 i128;

constexpr int64_t BASE = numeroGrande::BASE;
constexpr int64_t MASSIMO = numeroGrande::MASSIMO;

inline i128 Valore(const numeroGrande& n) { return i128(n.alto) * BASE + n.basso; }

struct Parti {
    int64_t alto, basso;
    bool operator==(const Parti&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Parti& p) {
    return os << "(" << p.alto << ", " << p.basso << ")";
}
inline Parti Di(const numeroGrande& n) { return {n.alto, n.basso}; }

// Forma normalizzata di un valore non negativo.
inline Parti Normale(i128 v) { return {int64_t(v / BASE), int64_t(v % BASE)}; }
// Forma intera di un negativo: le due parti portano il segno.
inline Parti Intera(i128 v) { return {int64_t(v / BASE), int64_t(v % BASE)}; }
// Forma col prestito: parte bassa tra 0 e 99999999.
inline Parti ColPrestito(i128 v) {
    i128 a = v / BASE, b = v % BASE;
    if (b < 0) { b += BASE; --a; }
    return {int64_t(a), int64_t(b)};
}

inline std::string Decimale(i128 v) {
    if (v == 0) return "0";
    const bool negativo = v < 0;
    if (negativo) v = -v;
    std::string s;
    for (; v > 0; v /= 10) s.insert(s.begin(), char('0' + int(v % 10)));
    return negativo ? "-" + s : s;
}

// Radice intera per bisezione su __int128, indipendente da sqrt.
inline int64_t RadiceRiferimento(int64_t n) {
    i128 lo = 0, hi = i128(1) << 32;
    while (lo < hi) {
        const i128 m = (lo + hi + 1) / 2;
        if (m * m <= n) lo = m; else hi = m - 1;
    }
    return int64_t(lo);
}

inline numeroGrande Da(int64_t v) { return numeroGrande::Da64(v); }

// Valori su tutto l'intervallo, con ogni numero di cifre ugualmente probabile.
class Casuali {
public:
    explicit Casuali(uint64_t seme = 20240611) : gen(seme) {}
    int64_t Fino(int64_t massimo) {
        const int cifre = std::uniform_int_distribution<int>(1, 18)(gen);
        int64_t tetto = 1;
        for (int i = 0; i < cifre; ++i) tetto *= 10;
        if (tetto - 1 > massimo) tetto = massimo + 1;
        return std::uniform_int_distribution<int64_t>(0, tetto - 1)(gen);
    }
    int64_t Tra(int64_t a, int64_t b) { return std::uniform_int_distribution<int64_t>(a, b)(gen); }
    std::mt19937_64 gen;
};

}  // namespace aiuti
