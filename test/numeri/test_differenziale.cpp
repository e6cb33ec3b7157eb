// Confronto a caso con l'aritmetica a 128 bit su tutto l'intervallo.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Aiuti.h"
#include "numeroGrande.h"
#include "numeroGrandeInterno.h"
#include "stringa.h"

using namespace aiuti;

namespace {

// Rounds per test; DividiConSegni runs a quarter of them. Each test seeds its own generator with a
// fixed number, so a failing round comes back on the next run.
constexpr int PROVE = 20000;

// Negativo a forma intera, come lo fa la moltiplicazione per -1.
numeroGrande Negato(int64_t v) { return Da(v) * numeroGrande(-1); }

// Un valore con segno nella forma scelta: normalizzato, intero o col prestito.
enum class Forma { Intera, Prestito };
// Minus one is (0, -1) in whole form and (-1, 99999999) with the borrow. The form matters only
// below zero. v is negated here, so it must not be INT64_MIN.
numeroGrande ConSegno(int64_t v, Forma forma) {
    if (v >= 0) return Da(v);
    if (forma == Forma::Intera) return Negato(-v);
    return numeroGrande(0) - Da(-v);
}

}  // namespace

TEST(Differenziale, SommaDifferenzaProdotto) {
    Casuali caso(1);
    for (int i = 0; i < PROVE; ++i) {
        // b stops at MASSIMO - a, so the sum stays in range.
        const int64_t a = caso.Fino(MASSIMO), b = caso.Fino(MASSIMO - a);
        ASSERT_EQ(Di(Da(a) + Da(b)), Normale(i128(a) + b)) << a << " + " << b;

        const int64_t c = caso.Fino(MASSIMO), d = caso.Fino(MASSIMO);
        // A negative difference is expected with the borrow: 3 - 5 gives (-1, 99999998), not (0,
        // -2).
        const Parti atteso = c >= d ? Normale(i128(c) - d) : ColPrestito(i128(c) - d);
        ASSERT_EQ(Di(Da(c) - Da(d)), atteso) << c << " - " << d;

        const int64_t e = caso.Fino(MASSIMO);
        // The bound MASSIMO / e keeps the product in range; zero is split off because it cannot
        // divide.
        const int64_t f = e == 0 ? caso.Fino(MASSIMO) : caso.Fino(MASSIMO / e);
        ASSERT_EQ(Di(Da(e) * Da(f)), Normale(i128(e) * f)) << e << " * " << f;
        ASSERT_EQ(Di(Da(f) * Da(e)), Normale(i128(e) * f)) << f << " * " << e;

        // A negative int factor must give the whole form, unlike subtraction: 5 * -3 is (0, -15).
        // g is bounded by MASSIMO / -n for the same reason as f.
        const int n = int(caso.Tra(-21, -1));
        const int64_t g = caso.Fino(MASSIMO / -n);
        ASSERT_EQ(Di(Da(g) * n), Intera(-i128(g) * -n)) << g << " * " << n;
        ASSERT_EQ(Di(Da(g) * numeroGrande(-1)), Intera(-i128(g))) << g;
    }
}

TEST(Differenziale, DividiVeloceUgualeCifreUgualeRiferimento) {
    Casuali caso(2);
    for (int i = 0; i < PROVE; ++i) {
        const int64_t x = caso.Fino(MASSIMO);
        int64_t y = caso.Fino(MASSIMO);
        if (y == 0) y = 1;
        // Anche divisori vicini al dividendo: quozienti di una cifra.
        if (i % 4 == 0 && x > 0) y = caso.Tra(std::max<int64_t>(1, x / 10), x);
        const numeroGrande nx = Da(x);
        // Both remainders start nonzero, so a division that forgets to write an exact remainder of
        // 0 is caught.
        numeroGrande restoVeloce(9, 9), restoCifre(9, 9);
        const numeroGrande qVeloce = nx.Dividi(Da(y), restoVeloce);
        const numeroGrande qCifre = numeri_interno::DividiCifre(nx, Da(y), restoCifre);
        ASSERT_EQ(Di(qVeloce), Normale(x / y)) << x << " / " << y;
        ASSERT_EQ(Di(restoVeloce), Normale(x % y)) << x << " % " << y;
        ASSERT_EQ(Di(qCifre), Di(qVeloce)) << x << " / " << y;
        ASSERT_EQ(Di(restoCifre), Di(restoVeloce)) << x << " % " << y;
        // Di compares only alto and basso, so base needs its own check.
        ASSERT_EQ(qCifre.base, qVeloce.base);
        // Neither division may alter its dividend.
        ASSERT_EQ(Di(nx), Normale(x));
    }
}

TEST(Differenziale, DividiConSegni) {
    Casuali caso(3);
    for (int i = 0; i < PROVE / 4; ++i) {
        const int64_t x = caso.Fino(MASSIMO) * (caso.Tra(0, 1) ? 1 : -1);
        int64_t y = caso.Fino(MASSIMO) * (caso.Tra(0, 1) ? 1 : -1);
        if (y == 0) y = -1;
        // Both operands are in whole form; the borrow form is not exercised by this test.
        const numeroGrande nx = ConSegno(x, Forma::Intera), ny = ConSegno(y, Forma::Intera);
        numeroGrande resto;
        const numeroGrande q = nx.Dividi(ny, resto);
        const i128 quoziente = i128(x) / y;  // tronca verso zero
        ASSERT_EQ(Di(q), quoziente < 0 ? Intera(quoziente) : Normale(quoziente)) << x << " / " << y;
        // The remainder is that of the absolute values, never negative: -7 / 2 gives quotient -3
        // and remainder 1, where C++ would give -1.
        ASSERT_EQ(Di(resto), Normale((x < 0 ? -i128(x) : x) % (y < 0 ? -i128(y) : y)))
            << x << " % " << y;
        ASSERT_EQ(Di(nx), Di(ConSegno(x, Forma::Intera)));
    }
}

TEST(Differenziale, Radice) {
    Casuali caso(4);
    const int64_t radiceMassima = RadiceRiferimento(MASSIMO);
    for (int i = 0; i < PROVE; ++i) {
        const int64_t n = caso.Fino(MASSIMO);
        ASSERT_EQ(Di(Da(n).Radice()), Normale(RadiceRiferimento(n))) << n;
        const int64_t k = caso.Tra(2, radiceMassima);
        ASSERT_EQ(Di(Da(k * k).Radice()), Normale(k)) << k << "^2";
        // One below a square the root must drop to k - 1: 25 gives 5, 24 gives 4.
        ASSERT_EQ(Di(Da(k * k - 1).Radice()), Normale(k - 1)) << k << "^2 - 1";
    }
    // The largest roots, tried one by one. Beyond 2^53 a double cannot hold every integer, so k*k
    // - 1 and k*k may round to the same value and a root taken in floating point can be off by
    // one.
    for (int64_t k = radiceMassima; k > radiceMassima - 2000; --k) {
        ASSERT_EQ(Di(Da(k * k).Radice()), Normale(k)) << k << "^2";
        ASSERT_EQ(Di(Da(k * k - 1).Radice()), Normale(k - 1)) << k << "^2 - 1";
        ASSERT_EQ(Di(Da(k * k + 1).Radice()), Normale(k)) << k << "^2 + 1";
    }
    ASSERT_EQ(Di(Da(MASSIMO).Radice()), Normale(radiceMassima));
}

TEST(Differenziale, TestoEScrittura) {
    Casuali caso(5);
    for (int i = 0; i < PROVE; ++i) {
        const int64_t v = caso.Fino(MASSIMO);
        stringa t = Da(v).Testo();
        ASSERT_EQ(std::string(t.caratteri), Decimale(v));
        std::ostringstream os;
        // Both negative parts carry a sign, yet one minus must be printed and the low part keeps
        // its zeros: 100000005 gives "100000005|-100000005". Zero prints without a minus.
        os << Da(v) << '|' << Negato(v);
        ASSERT_EQ(os.str(), Decimale(v) + "|" + Decimale(-i128(v)));
    }
}

TEST(Differenziale, Confronti) {
    Casuali caso(6);
    for (int i = 0; i < PROVE; ++i) {
        // One form serves both operands, so mixed forms are never compared.
        const Forma forma = caso.Tra(0, 1) ? Forma::Intera : Forma::Prestito;
        int64_t a = caso.Fino(MASSIMO), b;
        switch (i % 4) {
            case 0: b = a; break;
            case 1: b = a + caso.Tra(-1, 1); break;
            // Lands on either side of a change in the high part: a = 250000000 gives 200000000 or
            // 199999999.
            case 2: b = a / numeroGrande::BASE * numeroGrande::BASE + caso.Tra(-1, 0); break;
            default: b = caso.Fino(MASSIMO);
        }
        // The periods 3, 5 and 4 share no factor, so every case of the switch meets every pair of
        // signs; equal negatives come when i is a multiple of 60.
        if (i % 3 == 0) a = -a;
        if (i % 5 == 0) b = -b;
        // a + 1 can step past MASSIMO, so b is brought back into range.
        if (b > MASSIMO) b = MASSIMO;
        if (b < -MASSIMO) b = -MASSIMO;
        const numeroGrande na = ConSegno(a, forma), nb = ConSegno(b, forma);
        ASSERT_EQ(na > nb, a > b) << a << " > " << b;
        ASSERT_EQ(na < nb, a < b) << a << " < " << b;
        ASSERT_EQ(na >= nb, a >= b) << a << " >= " << b;
        ASSERT_EQ(na <= nb, a <= b) << a << " <= " << b;
        ASSERT_EQ(na == nb, a == b) << a << " == " << b;
        const int n = static_cast<int>(caso.Tra(0, 2147483647));
        // Comparisons with a plain int are checked only for a not below zero.
        if (a >= 0) {
            ASSERT_EQ(na > n, a > n) << a << " > " << n;
            ASSERT_EQ(na < n, a < n) << a << " < " << n;
            ASSERT_EQ(na == n, a == n) << a << " == " << n;
        }
    }
}
