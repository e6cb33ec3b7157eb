// I primi di un tratto ovunque fino al massimo, in fretta e senza il codice
// del crivello: i numeri con un fattore sotto 2^16 cadono con il crivello
// semplice, gli altri li decide Miller-Rabin con le sette basi che bastano
// sotto 2^64, in aritmetica di Montgomery (niente divisioni a 128 bit).
#pragma once

#include <cstdint>
#include <vector>

#include "Riferimento.h"

namespace riferimento {

__extension__ typedef unsigned __int128 Intero128;

class Montgomery {
public:
    explicit Montgomery(uint64_t n) : n(n) {
        inverso = n;  // n * inverso = 1 mod 2^64, per Newton
        for (int i = 0; i < 5; ++i) inverso *= 2 - n * inverso;
        r2 = (0 - n) % n;  // 2^64 mod n
        r2 = uint64_t((Intero128)r2 * r2 % n);
    }
    uint64_t Dentro(uint64_t a) const { return Riduci((Intero128)a * r2); }
    uint64_t Per(uint64_t a, uint64_t b) const { return Riduci((Intero128)a * b); }
    uint64_t Uno() const { return Dentro(1); }

private:
    uint64_t Riduci(Intero128 t) const {
        const uint64_t m = uint64_t(t) * -inverso;
        const Intero128 u = (t + (Intero128)m * n) >> 64;
        return uint64_t(u >= n ? u - n : u);
    }
    uint64_t n, inverso, r2;
};

// n dispari, senza fattori sotto 40.
inline bool MillerRabinMontgomery(uint64_t n) {
    uint64_t d = n - 1;
    int s = 0;
    while (d % 2 == 0) {
        d /= 2;
        ++s;
    }
    const Montgomery m(n);
    const uint64_t uno = m.Uno(), menoUno = m.Dentro(n - 1);
    for (uint64_t a : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
        if (a % n == 0) continue;
        uint64_t x = uno, b = m.Dentro(a % n);
        for (uint64_t e = d; e; e >>= 1) {
            if (e & 1) x = m.Per(x, b);
            b = m.Per(b, b);
        }
        if (x == uno || x == menoUno) continue;
        bool composto = true;
        for (int i = 1; i < s && composto; ++i) {
            x = m.Per(x, x);
            if (x == menoUno) composto = false;
        }
        if (composto) return false;
    }
    return true;
}

// Qualunque n, anche fuori da un tratto.
inline bool EPrimo(uint64_t n) {
    if (n < 2) return false;
    for (uint64_t p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37})
        if (n % p == 0) return n == p;
    return MillerRabinMontgomery(n);
}

// Numero per numero, per i tratti brevi in cima ai 64 bit.
inline std::vector<uint64_t> PrimiTraMillerRabin(uint64_t a, uint64_t b) {
    std::vector<uint64_t> r;
    for (uint64_t n = a; n <= b; ++n)
        if (EPrimo(n)) r.push_back(n);
    return r;
}

// I primi di [a, b], b - a di qualche milione al piu'.
inline std::vector<uint64_t> PrimiTraCertificati(uint64_t a, uint64_t b) {
    if (b < 1u << 20) return PrimiTra(a, b);
    if (a < 1u << 20) {
        auto v = PrimiTra(a, (1u << 20) - 1);
        const auto resto = PrimiTraCertificati(1u << 20, b);
        v.insert(v.end(), resto.begin(), resto.end());
        return v;
    }
    static const std::vector<uint64_t> piccoli = PrimiTra(2, 1u << 16);
    std::vector<char> senzaFattori(b - a + 1, 1);
    for (uint64_t p : piccoli)
        for (uint64_t m = (a + p - 1) / p * p; m <= b; m += p) senzaFattori[m - a] = 0;
    std::vector<uint64_t> r;
    for (uint64_t n = a; n <= b; ++n)
        if (senzaFattori[n - a] && MillerRabinMontgomery(n)) r.push_back(n);
    return r;
}

}  // namespace riferimento
