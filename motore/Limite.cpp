// Primalita' esatta a 64 bit (Miller-Rabin con basi fisse) e la fine
// dell'ultima pagina di una corsa, senza crivellare.
#include "Limite.h"

#include <initializer_list>

#include "Costanti.h"

namespace limite {
namespace {

__extension__ typedef unsigned __int128 u128;

// L'aritmetica modulo n dispari in forma di Montgomery: un prodotto costa
// due moltiplicazioni a 128 bit invece di una divisione, e la prova prima
// del nome di ogni file ne fa alcune migliaia.
class Montgomery {
public:
    explicit Montgomery(uint64_t n) : n(n) {
        for (int i = 0; i < 5; ++i) inverso *= 2 - n * inverso;  // n * inverso = 1 mod 2^64
        const uint64_t r = (0 - n) % n;                          // 2^64 mod n
        r2 = uint64_t(u128(r) * r % n);
    }
    uint64_t Dentro(uint64_t a) const { return Per(a % n, r2); }
    uint64_t Per(uint64_t a, uint64_t b) const {
        const u128 t = u128(a) * b;
        const uint64_t m = uint64_t(t) * inverso;
        const uint64_t alto = uint64_t(t >> 64), mn = uint64_t((u128(m) * n) >> 64);
        return alto >= mn ? alto - mn : alto - mn + n;
    }
    uint64_t Potenza(uint64_t b, uint64_t e) const {
        uint64_t r = Dentro(1);
        for (; e; e >>= 1) {
            if (e & 1) r = Per(r, b);
            b = Per(b, b);
        }
        return r;
    }

private:
    const uint64_t n;
    uint64_t inverso = n;
    uint64_t r2;
};

}  // namespace

bool Primo(uint64_t n) {
    if (n < 2) return false;
    for (uint64_t p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
        if (n % p == 0) return n == p;
    }
    uint64_t d = n - 1;
    int s = 0;
    for (; d % 2 == 0; d /= 2) ++s;
    const Montgomery m(n);
    const uint64_t uno = m.Dentro(1), menoUno = n - uno;
    // Queste sette basi bastano per ogni n < 2^64.
    for (uint64_t a : {2ULL, 325ULL, 9375ULL, 28178ULL, 450775ULL, 9780504ULL, 1795265022ULL}) {
        if (a % n == 0) continue;
        uint64_t x = m.Potenza(m.Dentro(a), d);
        if (x == uno || x == menoUno) continue;
        bool composto = true;
        for (int r = 1; r < s && composto; ++r) {
            x = m.Per(x, x);
            if (x == menoUno) composto = false;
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
