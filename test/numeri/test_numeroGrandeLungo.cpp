// Moltiplicazione lunga, Dividi, CifraQuoziente, Radice, AccodaCifre.
#include <gtest/gtest.h>

#include <climits>

#include "Aiuti.h"
#include "numeroGrande.h"
#include "numeroGrandeInterno.h"

using namespace aiuti;

TEST(Moltiplicazione, Casi) {
    struct Caso { numeroGrande a, b; Parti atteso; };
    // Cross terms are carried between the parts: 99999999 squared is 9999999800000001, hence
    // (99999998, 1). A negative product has the sign in both parts, with no borrow: 100000005 * -1
    // is (-1, -5). In the last row 12 * 3 * 10^8 = 3600000000 does not fit in the 32-bit high part
    // and wraps to -694967296.
    const Caso casi[] = {
        {2, 100000000, {2, 0}},
        {100000000, 2, {2, 0}},
        {3, 100000005, {3, 15}},
        {100000005, 3, {3, 15}},
        {3, 123456789, {3, 70370367}},
        {7, -3, {0, -21}},
        {-3, 7, {0, -21}},
        {100000005, -1, {-1, -5}},
        {numeroGrande(-3, -5), -1, {3, 5}},
        {numeroGrande(5, 5), 0, {0, 0}},
        {0, numeroGrande(5, 5), {0, 0}},
        {numeroGrande(0, 99999999), numeroGrande(0, 99999999), {99999998, 1}},
        {numeroGrande(21, 47483647), numeroGrande(0, 100), {2147, 48364700}},
        {numeroGrande(12, 0), numeroGrande(3, 0), {3600000000LL - 4294967296LL, 0}},  // gira
    };
    for (const auto& c : casi) {
        const numeroGrande p = c.a * c.b;
        EXPECT_EQ(Di(p), c.atteso) << Di(c.a) << " * " << Di(c.b);
        EXPECT_EQ(p.base, 100000000);
    }
    EXPECT_EQ(Di(numeroGrande(3) * 100000005), (Parti{3, 15})) << "l'int si ripartisce";
    EXPECT_EQ(Di(numeroGrande(7) * -3), (Parti{0, -21}));
}

TEST(Dividi, Casi) {
    struct Caso { numeroGrande x, y; Parti quoziente, resto; };
    // The division works on magnitudes: the quotient takes the sign and the remainder is never
    // negative. So -7 / 2 gives -3 with remainder 1, where C++ int division would leave -1. Code
    // that rebuilds x from quotient and remainder must work with absolute values.
    const Caso casi[] = {
        {numeroGrande(1234, 56789012), 1, {1234, 56789012}, {0, 0}},
        {0, 7, {0, 0}, {0, 0}},
        {5, 7, {0, 0}, {0, 5}},
        {99, 100, {0, 0}, {0, 99}},
        {100, 100, {0, 1}, {0, 0}},
        {1999999, 1000000, {0, 1}, {0, 999999}},
        {12345, 12, {0, 1028}, {0, 9}},
        {-7, 2, {0, -3}, {0, 1}},
        {7, -2, {0, -3}, {0, 1}},
        {-7, -2, {0, 3}, {0, 1}},
        {-3, 5, {0, 0}, {0, 3}},
        {numeroGrande(-12, -34567890), 1000, {0, -1234567}, {0, 890}},
        {numeroGrande(INT_MAX, 99999999), numeroGrande(INT_MAX, 99999999), {0, 1}, {0, 0}},
        {numeroGrande(INT_MAX, 99999999), numeroGrande(2000000000, 0), {0, 1}, {147483647, 99999999}},
        {numeroGrande(INT_MAX, 99999999), 2, {1073741823, 99999999}, {0, 1}},
        {numeroGrande(INT_MAX, 99999999), numeroGrande(0, 99999999), {21, 47483669}, {0, 47483668}},
    };
    for (const auto& c : casi) {
        // Each case runs through both Dividi and DividiCifre, which must agree on quotient and
        // remainder. The flag is printed with a failure to tell which one differed.
        for (bool cifre : {false, true}) {
            const numeroGrande x = c.x;
            // The remainder starts at (5, 5), so a path that returns without writing it would be
            // noticed.
            numeroGrande resto(5, 5);
            const numeroGrande q = cifre ? numeri_interno::DividiCifre(x, c.y, resto)
                                         : x.Dividi(c.y, resto);
            EXPECT_EQ(Di(q), c.quoziente) << Di(c.x) << " / " << Di(c.y) << " cifre " << cifre;
            EXPECT_EQ(Di(resto), c.resto) << Di(c.x) << " / " << Di(c.y) << " cifre " << cifre;
            EXPECT_EQ(Di(x), Di(c.x)) << "il dividendo non cambia";
            EXPECT_EQ(q.base, 100000000);
        }
    }
}

TEST(Dividi, DivisoreZeroNonSiBlocca) {
    struct Caso { numeroGrande x; Parti resto; };
    // Dividing by zero returns quotient 0 and the magnitude of the dividend as remainder, so -7
    // leaves 7. A caller gets no other sign of the zero divisor from the results.
    const Caso casi[] = {{0, {0, 0}}, {12345, {0, 12345}}, {-7, {0, 7}},
                         {numeroGrande(INT_MAX, 99999999), {INT_MAX, 99999999}}};
    for (const auto& c : casi) {
        for (bool cifre : {false, true}) {
            numeroGrande resto(5, 5);
            const numeroGrande q = cifre ? numeri_interno::DividiCifre(c.x, 0, resto)
                                         : c.x.Dividi(0, resto);
            EXPECT_EQ(Di(q), (Parti{0, 0})) << Di(c.x);
            EXPECT_EQ(Di(resto), c.resto) << Di(c.x);
        }
    }
}

TEST(Dividi, FormeStraneTerminano) {
    // Forma col prestito e parti fuori posto: nessun valore garantito, ma
    // la divisione deve finire senza errori di memoria ne' UB.
    const numeroGrande strani[] = {
        numeroGrande(-1, 99999999), numeroGrande(-5, 3),       numeroGrande(0, INT_MIN),
        numeroGrande(INT_MIN, INT_MIN), numeroGrande(3, INT_MAX), numeroGrande(1, -200000000),
        numeroGrande(INT_MAX, INT_MAX), numeroGrande(7),        numeroGrande(-7),
    };
    // Nine odd values make 81 ordered pairs, each value also being divided by itself. Nothing is
    // asserted on the results; reaching the end of the loops is the test.
    for (const auto& x : strani)
        for (const auto& y : strani) {
            numeroGrande resto;
            (void)x.Dividi(y, resto);
            (void)numeri_interno::DividiCifre(x, y, resto);
        }
}

TEST(CifraQuoziente, OgniCifraEMultipliEsatti) {
    const numeroGrande divisori[] = {7, 12, 99999999, numeroGrande(21474836, 47999999),
                                     numeroGrande(INT_MAX, 99999999)};
    for (const auto& y : divisori) {
        const int64_t vy = y.Intero64();
        for (int k = 0; k <= 9; ++k) {
            // The three offsets put f on an exact multiple, just above it and just below the next
            // one. With divisor 7 and k = 3, f is 21, 22 and 27, so the digit is 3 and the
            // remainders are 0, 1 and 6.
            for (int64_t delta : {int64_t(0), int64_t(1), vy - 1}) {
                // The dividend is formed in 128 bits and compared with MASSIMO before it is
                // narrowed to int64_t for Da.
                const i128 f = i128(vy) * k + delta;
                if (delta >= vy || f > MASSIMO) continue;
                numeroGrande resto(5, 5);
                const int d = numeroGrande::CifraQuoziente(Da(int64_t(f)), y, resto);
                EXPECT_EQ(d, k) << int64_t(f) << " / " << vy;
                EXPECT_EQ(Di(resto), Di(Da(delta))) << int64_t(f) << " / " << vy;
            }
        }
    }
    // Fuori dal suo campo (f >= 10 y) la ricerca si ferma comunque.
    numeroGrande resto;
    // 1000 / 7 is 142, which is no single digit. The search ends at its top digit 9; the remainder
    // is not checked in this case.
    EXPECT_EQ(numeroGrande::CifraQuoziente(1000, 7, resto), 9);
}

TEST(Radice, Casi) {
    struct Caso { numeroGrande n; Parti atteso; };
    // The root is rounded down. For 10^15 it is 31622776, because 31622777 squared is already
    // 1000000025191729. The largest root, 463409500, needs both parts and is written (4,
    // 63409500).
    const Caso casi[] = {
        {0, {0, 0}},          {1, {0, 1}},          {2, {0, 1}},         {3, {0, 1}},
        {4, {0, 2}},          {8, {0, 2}},          {9, {0, 3}},         {99, {0, 9}},
        {100, {0, 10}},       {numeroGrande(10000000, 0), {0, 31622776}},
        {numeroGrande(10000000, 1), {0, 31622776}},
        {numeroGrande(INT_MAX, 99999999), {4, 63409500}},
        // 463409500^2 = 214748364690250000, l'ultimo quadrato nell'intervallo.
        {numeroGrande(2147483646, 90250000), {4, 63409500}},
        {numeroGrande(2147483646, 90249999), {4, 63409499}},
        {numeroGrande(2147483646, 90250001), {4, 63409500}},
        {numeroGrande(10000000000LL / 100000000, 0), {0, 100000}},
    };
    for (const auto& c : casi) {
        const numeroGrande r = c.n.Radice();
        EXPECT_EQ(Di(r), c.atteso) << Di(c.n);
        EXPECT_EQ(r.base, 100000000);
    }
}

TEST(Radice, NegativoScriveLErroreUnaVolta) {
    // These are the three shapes a negative number can take: negative low part only, borrowed high
    // part, and both parts negative.
    const numeroGrande negativi[] = {-5, numeroGrande(0) - numeroGrande(1), numeroGrande(-3, -5)};
    for (const auto& n : negativi) {
        // The capture surrounds a single call, so comparing the whole output also proves that the
        // message is written only once.
        testing::internal::CaptureStdout();
        const numeroGrande r = n.Radice();
        const std::string uscita = testing::internal::GetCapturedStdout();
        EXPECT_EQ(uscita, "Errore: radice di un numero negativo.\n");
        // After the error the returned value is 1, so the result alone does not tell a caller that
        // the root failed.
        EXPECT_EQ(Di(r), (Parti{0, 1}));
    }
    testing::internal::CaptureStdout();
    (void)numeroGrande(5).Radice();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(Radice, QuadratiESottoFinoA1e15) {
    // Per k^2 <= 10^15 (k <= 31622776): k^2 - 1 da' k - 1, k^2 da' k. Passo
    // irregolare per coprire tutte le lunghezze senza 31 milioni di prove.
    for (int64_t k = 2; k <= 31622776; k += 1 + k / 97) {
        // k squared stays within 10^15 and fits int64_t. The pair q and q - 1 straddles the point
        // where the root changes: for k = 10, 100 gives 10 and 99 gives 9.
        const int64_t q = k * k;
        ASSERT_EQ(Di(Da(q).Radice()), Di(Da(k))) << q;
        ASSERT_EQ(Di(Da(q - 1).Radice()), Di(Da(k - 1))) << q - 1;
    }
}

TEST(AccodaCifre, Casi) {
    struct Caso { numeroGrande a, b; Parti atteso; };
    // The digits of b are written after those of a: 1234567 and 123456789 make 1234567123456789,
    // that is (12345671, 23456789). Zero has no digits to add, so 12 followed by 0 stays 12 and
    // does not become 120.
    const Caso casi[] = {
        {12, 345, {0, 12345}},
        {12, 0, {0, 12}},
        {0, 345, {0, 345}},
        {1234567, 123456789, {12345671, 23456789}},
        {9, numeroGrande(1, 0), {91, 0}},
    };
    for (const auto& c : casi) {
        // The left operand is const because the call returns a new number; the last check confirms
        // that its parts are unchanged.
        const numeroGrande a = c.a;
        EXPECT_EQ(Di(a.AccodaCifre(c.b)), c.atteso) << Di(c.a) << " & " << Di(c.b);
        EXPECT_EQ(Di(a), Di(c.a));
    }
}
