// Valore, somma, differenza, confronti, cifre, testo e flussi.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>

#include "Aiuti.h"
#include "numeroGrande.h"
#include "stringa.h"

using namespace aiuti;

namespace {

// Stream output and Testo() get separate helpers because they differ for negative numbers: -5
// streams as "-5", while its Testo() is empty.
std::string Scritto(const numeroGrande& n) {
    std::ostringstream os;
    os << n;
    return os.str();
}

std::string Testo(const numeroGrande& n) {
    // The stringa is kept in a local so that its buffer is still alive while the returned
    // std::string copies the characters.
    stringa t = n.Testo();
    return t.caratteri;
}

}  // namespace

TEST(NumeroGrande, CostruzioneDaInt) {
    struct Caso { int n; Parti atteso; };
    // Each expected pair is (high, low) with value high * 10^8 + low: INT_MAX is 21 * 10^8 +
    // 47483647. A negative int is not split, so even INT_MIN stays whole in the low part with a
    // zero high part.
    const Caso casi[] = {
        {0, {0, 0}},           {99999999, {0, 99999999}},  {100000000, {1, 0}},
        {-1, {0, -1}},         {INT_MIN, {0, INT_MIN}},    {INT_MAX, {21, 47483647}},
        {123456789, {1, 23456789}},
    };
    for (const auto& c : casi) {
        numeroGrande n(c.n);
        EXPECT_EQ(Di(n), c.atteso) << c.n;
        EXPECT_EQ(n.base, 100000000);
        // Starting from (7, 7) with a foreign base shows that assigning an int overwrites both
        // parts and leaves the base alone.
        numeroGrande m(7, 7);
        m.base = 12345;
        m = c.n;
        EXPECT_EQ(Di(m), c.atteso) << c.n;
        EXPECT_EQ(m.base, 12345) << "l'assegnazione non tocca la base";
    }
    // The two parts are stored as given. Normalised, 3 * 10^8 - 5 would be (2, 99999995), so
    // callers of this constructor must supply parts that are already in range.
    const numeroGrande due(3, -5);
    EXPECT_EQ(Di(due), (Parti{3, -5})) << "due int: nessuna normalizzazione";
}

TEST(NumeroGrande, AssegnazioneLasciaLaBase) {
    numeroGrande a(1, 2);
    a.base = 7;
    numeroGrande& r = (a = numeroGrande(3, 4));
    EXPECT_EQ(&r, &a);
    EXPECT_EQ(Di(a), (Parti{3, 4}));
    EXPECT_EQ(a.base, 7);
    // Copy construction and assignment differ here: the copy takes the base 7 along, while the
    // assignment above kept the target's own base.
    const numeroGrande copia(a);
    EXPECT_EQ(copia.base, 7) << "la copia prende tutti e tre i campi";
}

TEST(NumeroGrande, SommaEDifferenza) {
    struct Caso { numeroGrande a, b; Parti somma, differenza; };
    // A sum carries when the low part reaches 10^8, but does not borrow when it turns negative:
    // 100000000 + (-1) stays (1, -1). A difference does borrow: 5 - 7 gives low -2, then -2 + 10^8
    // = 99999998 with high -1. For (3, 5) - (1, 99999999) the borrow leaves high 3 - 1 - 1 = 1 and
    // low 6.
    const Caso casi[] = {
        {99999999, 1, {1, 0}, {0, 99999998}},
        {5, -1, {0, 4}, {0, 6}},
        {100000000, -1, {1, -1}, {1, 1}},
        {5, 7, {0, 12}, {-1, 99999998}},
        {0, 1, {0, 1}, {-1, 99999999}},
        {numeroGrande(3, 5), numeroGrande(1, 99999999), {5, 4}, {1, 6}},
        // Oltre i 32 bit la parte alta gira senza errore.
        {numeroGrande(INT_MAX, 99999999), numeroGrande(INT_MAX, 99999999), {-1, 99999998}, {0, 0}},
    };
    for (const auto& c : casi) {
        const numeroGrande s = c.a + c.b, d = c.a - c.b;
        EXPECT_EQ(Di(s), c.somma) << Di(c.a) << " + " << Di(c.b);
        EXPECT_EQ(Di(d), c.differenza) << Di(c.a) << " - " << Di(c.b);
        EXPECT_EQ(s.base, 100000000);
        EXPECT_EQ(d.base, 100000000);
    }
    EXPECT_EQ(Di(numeroGrande(5) + 3), (Parti{0, 8}));
    // The int operand is split as well: 100000001 is (1, 1), its low part brings 99999999 up to
    // 10^8, and the carry gives (2, 0).
    EXPECT_EQ(Di(numeroGrande(99999999) + 100000001), (Parti{2, 0}));
}

TEST(NumeroGrande, SommaDiUnCarattereNeAggiungeIlCodice) {
    EXPECT_EQ(Di(numeroGrande(5) + '0'), (Parti{0, 53}));
    EXPECT_EQ(Di(numeroGrande(5) + 'A'), (Parti{0, 70}));
    EXPECT_EQ(Di(numeroGrande(5) + static_cast<char>(-1)), (Parti{0, 4}));
    // The byte 0x80 has to count as a signed -128 for this result: 5 - 128 = -123. As with any
    // sum, the negative low part is left without a borrow.
    EXPECT_EQ(Di(numeroGrande(5) + static_cast<char>(0x80)), (Parti{0, -123}));
}

TEST(NumeroGrande, DueFormeDelNegativo) {
    // The value -1 has two representations: the subtraction borrows and gives -1 * 10^8 +
    // 99999999, while the int constructor gives (0, -1). Equality compares parts, so the two are
    // not equal, yet both rank below zero.
    const numeroGrande prestito = numeroGrande(0) - numeroGrande(1);
    const numeroGrande intero(-1);
    EXPECT_EQ(Di(prestito), (Parti{-1, 99999999}));
    EXPECT_EQ(Di(intero), (Parti{0, -1}));
    EXPECT_FALSE(prestito == intero);
    EXPECT_TRUE(prestito < numeroGrande(0));
    EXPECT_TRUE(intero < numeroGrande(0));
    EXPECT_TRUE(intero == -1);
    EXPECT_TRUE(prestito < 0);
}

TEST(NumeroGrande, Incremento) {
    numeroGrande a(99999999);
    // The increment result is stored before the second ++a, so the last check can tell a copy from
    // something still tied to a.
    const numeroGrande r = ++a;
    EXPECT_EQ(Di(a), (Parti{1, 0}));
    EXPECT_EQ(Di(r), (Parti{1, 0}));
    ++a;
    EXPECT_EQ(Di(r), (Parti{1, 0})) << "il risultato e' una copia";
}

TEST(NumeroGrande, Confronti) {
    const numeroGrande m(100000000), n(99999999);
    EXPECT_TRUE(m >= m);
    EXPECT_TRUE(n <= n);
    EXPECT_FALSE(n >= m);
    EXPECT_FALSE(m <= n);
    EXPECT_TRUE(m > n);
    EXPECT_TRUE(n < m);
    EXPECT_FALSE(m > m);
    EXPECT_FALSE(m < m);
    EXPECT_TRUE(m == numeroGrande(1, 0));
    EXPECT_TRUE(m > 99999999);
    EXPECT_TRUE(n < 100000000);
    EXPECT_TRUE(n == 99999999);
    // La base non conta.
    numeroGrande b(1, 0);
    b.base = 3;
    EXPECT_TRUE(b == m);
    // In cima all'intervallo b + 1 non sta nei 32 bit: il confronto resta giusto.
    const numeroGrande massimo(INT_MAX, 99999999);
    EXPECT_TRUE(massimo <= massimo);
    EXPECT_TRUE(massimo >= massimo);
    EXPECT_TRUE(numeroGrande(INT_MAX, 99999998) <= massimo);
    EXPECT_FALSE(massimo <= numeroGrande(INT_MAX, 99999998));
}

TEST(NumeroGrande, ConfrontiConLaSommaNonNormalizzata) {
    // b + (-1) di 10^8 e' (1, -1): un normalizzato vi sta sopra da 10^8 in su.
    EXPECT_TRUE(numeroGrande(1, 0) >= numeroGrande(1, 0));
    EXPECT_FALSE(numeroGrande(0, 99999999) >= numeroGrande(1, 0));
    // The sum on the right carries to exactly (5, 0), so this is the equal case of <=, reached
    // through an addition.
    EXPECT_TRUE(numeroGrande(5, 0) <= numeroGrande(4, 99999999) + 1);
}

TEST(NumeroGrande, MoltiplicaPer) {
    struct Caso { numeroGrande a; int n; Parti atteso; };
    // Low products here stay within 32 bits: 99999999 * 21 = 2099999979, which leaves 99999979 and
    // carries 20, so high is 21 + 20 = 41. With a negative factor both parts turn negative and no
    // borrow is made: (2, 5) * -3 is (-6, -15).
    const Caso casi[] = {
        {numeroGrande(1, 99999999), 21, {41, 99999979}},
        {numeroGrande(0, 12345678), 10, {1, 23456780}},
        {numeroGrande(2, 5), 0, {0, 0}},
        {numeroGrande(2, 5), -3, {-6, -15}},
        {numeroGrande(0, 7), -3, {0, -21}},
    };
    for (const auto& c : casi) {
        numeroGrande a = c.a;
        a.MoltiplicaPer(c.n);
        EXPECT_EQ(Di(a), c.atteso) << Di(c.a) << " * " << c.n;
    }
}

TEST(NumeroGrande, DividiPerDieci) {
    struct Caso { numeroGrande a; Parti atteso; int resto; };
    // The remainder of the high part moves down with weight 10^7: for (12, 34), 12 leaves 2, so
    // low is 2 * 10^7 + 3 = 20000003 with remainder 4. The borrowed -1 gives -10^7 + 9999999 = -1
    // with remainder 9, while the whole -57 truncates to -5 with remainder -7. The sign of the
    // remainder thus depends on the representation.
    const Caso casi[] = {
        {100000007, {0, 10000000}, 7},
        {7, {0, 0}, 7},
        {numeroGrande(12, 34), {1, 20000003}, 4},
        {numeroGrande(-1, 99999999), {0, -1}, 9},
        {-57, {0, -5}, -7},
    };
    for (const auto& c : casi) {
        numeroGrande a = c.a;
        // 99 can't be a remainder of a division by ten, so a call that failed to write it would
        // show.
        int resto = 99;
        a.DividiPerDieci(resto);
        EXPECT_EQ(Di(a), c.atteso) << Di(c.a);
        EXPECT_EQ(resto, c.resto) << Di(c.a);
    }
}

TEST(NumeroGrande, CifreEInteri) {
    struct Caso { numeroGrande a; int cifre, prima; };
    // Zero has no digits at all, not one, and its first digit is 0. The first digit keeps the
    // sign: -57 has two digits and starts with -5.
    const Caso casi[] = {
        {0, 0, 0},           {9, 1, 9},          {99999999, 8, 9},
        {100000000, 9, 1},   {987654321, 9, 9},  {numeroGrande(INT_MAX, 99999999), 18, 2},
        {-57, 2, -5},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(c.a.NumeroCifre(), c.cifre) << Di(c.a);
        EXPECT_EQ(c.a.PrimaCifra(), c.prima) << Di(c.a);
    }
    EXPECT_EQ(numeroGrande(21, 47483647).Intero(), 2147483647);
    EXPECT_EQ(numeroGrande(-1).Intero(), -1);
    EXPECT_EQ(numeroGrande(0, 12).Intero(), 12);
    // 21 * 10^8 + 47483648 is 2147483648, one above INT_MAX, so the 32-bit result wraps to
    // INT_MIN.
    EXPECT_EQ(numeroGrande(21, 47483648).Intero(), INT_MIN) << "gira a 32 bit";
    EXPECT_EQ(numeroGrande(-1, 99999999).Intero(), -1);
}

TEST(NumeroGrande, TestoEScrittura) {
    struct Caso { numeroGrande a; const char* testo; const char* scritto; };
    // After a nonzero high part the low part is padded to eight digits: (1, 5) becomes "1"
    // followed by "00000005". The stream writes the sign once, so (2, INT_MIN) comes out as "2"
    // followed by "2147483648".
    const Caso casi[] = {
        {0, "0", "0"},
        {1234567, "1234567", "1234567"},
        {100000005, "100000005", "100000005"},
        {100000000, "100000000", "100000000"},
        {numeroGrande(42, 94967296), "4294967296", "4294967296"},
        {numeroGrande(INT_MAX, 99999999), "214748364799999999", "214748364799999999"},
        {-5, "", "-5"},
        {numeroGrande(-3, -5), "", "-300000005"},
        // La forma col prestito si scrive parte per parte.
        {numeroGrande(-1, 99999999), "", "-199999999"},
        {numeroGrande(0, INT_MIN), "", "-2147483648"},
        {numeroGrande(2, INT_MIN), nullptr, "22147483648"},
    };
    for (const auto& c : casi) {
        // A null testo marks a row that fixes only the stream output and makes no demand on
        // Testo().
        if (c.testo) {
            EXPECT_EQ(Testo(c.a), c.testo) << Di(c.a);
        }
        EXPECT_EQ(Scritto(c.a), c.scritto) << Di(c.a);
    }
}

TEST(NumeroGrande, TestoNuovoAdOgniChiamata) {
    const numeroGrande a(12345);
    stringa t1 = a.Testo();
    stringa t2 = a.Testo();
    EXPECT_NE(t1.caratteri, t2.caratteri);
    // Writing through t1 must reach neither t2 nor the text of a later call, so each result can be
    // changed freely by its holder.
    t1[0] = 'x';
    EXPECT_STREQ(t2.caratteri, "12345");
    EXPECT_STREQ(a.Testo().caratteri, "12345");
}

TEST(NumeroGrande, CostruzioneDaTesto) {
    struct Caso { const char* testo; Parti atteso; };
    // A character that is not a digit counts as a 0 in its place: "12a4" reads as 1204, and "-5"
    // reads as 05, losing its sign. Only the first 30 characters are used, leading zeros included.
    const Caso casi[] = {
        {"12a4", {0, 1204}},
        {"-5", {0, 5}},
        {"", {0, 0}},
        {"214748364799999999", {INT_MAX, 99999999}},
        {"100000000", {1, 0}},
        {"000000000000000000000000000012", {0, 12}},
        {"0000000000000000000000000000001", {0, 0}},  // il 31esimo non conta
        {" 7", {0, 7}},
    };
    for (const auto& c : casi) EXPECT_EQ(Di(numeroGrande(c.testo)), c.atteso) << c.testo;
    const std::string quaranta = "1234567890123456789012345678901234567890";
    // Thirty digits exceed what the two parts can hold, so the test compares with the number built
    // from the first 30 characters instead of naming a value.
    EXPECT_EQ(Di(numeroGrande(quaranta.c_str())), Di(numeroGrande(quaranta.substr(0, 30).c_str())));
    EXPECT_EQ(Di(numeroGrande(static_cast<const char*>(nullptr))), (Parti{0, 0}));
}

TEST(NumeroGrande, LetturaDaFlusso) {
    struct Caso { std::string ingresso; Parti atteso; std::string resta; };
    // Reading stops at the first character that is not a digit and consumes it, so "123 45" leaves
    // "45". Leading blanks are not skipped: " 5" gives zero, having used up only the space, and
    // "-5" loses its minus the same way.
    const Caso casi[] = {
        {"0012\nx", {0, 12}, "x"},
        {"123 45", {0, 123}, "45"},
        {"", {0, 0}, ""},
        {" 5", {0, 0}, "5"},
        {"x9", {0, 0}, "9"},
        {"214748364799999999\t3", {INT_MAX, 99999999}, "3"},
        {"-5", {0, 0}, "5"},
    };
    for (const auto& c : casi) {
        std::istringstream in(c.ingresso);
        // The old value (7, 7) must vanish even when no digit is read, as with the empty input.
        numeroGrande n(7, 7);
        in >> n;
        EXPECT_EQ(Di(n), c.atteso) << c.ingresso;
        in.clear();
        // The buffer iterator returns the remaining characters as they are, whitespace included,
        // where a formatted read would skip blanks.
        std::string resto((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(resto, c.resta) << c.ingresso;
    }
}

TEST(NumeroGrande, LetturaFinoAllaFineERiuscita) {
    std::istringstream in("42");
    numeroGrande n;
    // Reaching the end of input after at least one digit sets eof but still counts as a successful
    // read.
    EXPECT_TRUE(static_cast<bool>(in >> n));
    EXPECT_TRUE(in.eof());
    EXPECT_EQ(Di(n), (Parti{0, 42}));

    std::istringstream vuoto("");
    // With no character to read the extraction fails, and n, which held 42, is reset to zero.
    EXPECT_FALSE(static_cast<bool>(vuoto >> n));
    EXPECT_EQ(Di(n), (Parti{0, 0}));

    std::istringstream fallito("123");
    fallito.setstate(std::ios::failbit);
    numeroGrande m(9);
    fallito >> m;
    EXPECT_EQ(Di(m), (Parti{0, 0}));
    fallito.clear();
    // The fail state has to be cleared first, since get() on a failed stream would return
    // end-of-file and hide whether the '1' is still there.
    EXPECT_EQ(fallito.get(), '1') << "un flusso fallito non cede caratteri";
}

TEST(NumeroGrande, AmbiDiFlussoSiRileggono) {
    Casuali caso(7);
    for (int i = 0; i < 2000; ++i) {
        const int64_t v = caso.Fino(MASSIMO);
        std::stringstream ss;
        // The tab ends the digits, so the reader stops at a separator and not at the end of input.
        ss << Da(v) << '\t';
        numeroGrande letto;
        ss >> letto;
        // ASSERT leaves the test at the first bad value, which avoids up to 2000 repeats of one
        // failure.
        ASSERT_EQ(Di(letto), Di(Da(v))) << v;
        ASSERT_EQ(Di(numeroGrande(Testo(Da(v)).c_str())), Di(Da(v))) << v;
    }
}
