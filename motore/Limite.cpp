// Primalita' esatta a 64 bit (Miller-Rabin con basi fisse) e la fine
// dell'ultima pagina di una corsa, senza crivellare.
#include "Limite.h"

#include <initializer_list>

#include "Costanti.h"

namespace limite {
namespace {

__extension__ typedef unsigned __int128 u128;

uint64_t MoltiplicaMod(uint64_t a, uint64_t b, uint64_t m) {
    return uint64_t(u128(a) * b % m);
}

uint64_t PotenzaMod(uint64_t b, uint64_t e, uint64_t m) {
    uint64_t r = 1;
    b %= m;
    for (; e; e >>= 1) {
        if (e & 1) r = MoltiplicaMod(r, b, m);
        b = MoltiplicaMod(b, b, m);
    }
    return r;
}

}  // namespace

bool Primo(uint64_t n) {
    if (n < 2) return false;
    for (uint64_t p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
        if (n % p == 0) return n == p;
    }
    uint64_t d = n - 1;
    int s = 0;
    for (; d % 2 == 0; d /= 2) ++s;
    // Queste sette basi bastano per ogni n < 2^64.
    for (uint64_t a : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
        uint64_t x = PotenzaMod(a, d, n);
        if (x == 0 || x == 1 || x == n - 1) continue;
        bool composto = true;
        for (int r = 1; r < s && composto; ++r) {
            x = MoltiplicaMod(x, x, n);
            if (x == n - 1) composto = false;
        }
        if (composto) return false;
    }
    return true;
}

int64_t FineUltimaPagina(int64_t ultimo) {
    const int64_t massimo = costanti::MASSIMO;
    if (ultimo < 0 || ultimo > massimo - costanti::LUNGHEZZA_INTERVALLO) return -1;
    const int64_t fine = ultimo + costanti::LUNGHEZZA_INTERVALLO;
    int64_t p = fine;
    while (p <= massimo && !Primo(uint64_t(p))) ++p;
    if (p > massimo) return -1;
    const int64_t pagine = (p - ultimo - 1 + costanti::LUNGHEZZA_PAGINA - 1) / costanti::LUNGHEZZA_PAGINA;
    const int64_t finePagina = ultimo + 1 + pagine * costanti::LUNGHEZZA_PAGINA;
    return finePagina <= massimo ? finePagina : -1;
}

int64_t UltimoIndice() {
    static const int64_t ultimo = [] {
        int64_t k = costanti::MASSIMO / costanti::LUNGHEZZA_INTERVALLO;
        while (FineUltimaPagina(k * costanti::LUNGHEZZA_INTERVALLO) < 0) --k;
        return k;
    }();
    return ultimo;
}

int64_t UltimoPrimo(int64_t ultimo) {
    int64_t n = FineUltimaPagina(ultimo);
    if (n < 0) return -1;
    while (!Primo(uint64_t(n))) --n;
    return n;
}

}  // namespace limite
