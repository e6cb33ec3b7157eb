// stringa: contatori dopo ogni operazione, tabelle e accesso controllato.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "stringa.h"

namespace {

// A snapshot of a stringa that keeps the text and the two counters apart, since num may be larger
// or smaller than the text length.
struct Stato {
    std::string testo;
    int num, dimensione;
    bool operator==(const Stato&) const = default;
};
// Google Test uses this operator to print a readable state when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Stato& s) {
    return os << '"' << s.testo << "\" num " << s.num << " dimensione " << s.dimensione;
}
// The text is taken up to its terminator and not up to num, so "abc" with num 50 stays distinct
// from "abc" with num 3.
Stato Di(const stringa& s) { return {s.caratteri, s.num, s.dimensione}; }

// Il testo fino a num con num oltre la lunghezza, come dopo Puntatore.
stringa ConSpazio(const char* testo) {
    stringa s(testo);
    s.Puntatore();
    return s;
}

}  // namespace

TEST(Stringa, CostruttoriEContatori) {
    EXPECT_EQ(Di(stringa()), (Stato{"", 0, 50}));
    // The int constructor sets num to the requested space although the text is empty, so num is
    // not a length here.
    EXPECT_EQ(Di(stringa(10)), (Stato{"", 10, 10}));
    EXPECT_EQ(Di(stringa("abc")), (Stato{"abc", 3, 50}));
    const std::string lungo(70, 'x');
    // Seventy characters exceed the default space of 50, and dimensione then grows to exactly the
    // text length.
    EXPECT_EQ(Di(stringa(lungo.c_str())), (Stato{lungo, 70, 70}));
    EXPECT_EQ(Di(stringa('z')), (Stato{"z", 1, 50}));
    EXPECT_EQ(Di(stringa(static_cast<const char*>(nullptr))), (Stato{"", 0, 50}));
    EXPECT_EQ(Di(stringa(-3)), (Stato{"", 0, 0})) << "spazio negativo come zero";
}

TEST(Stringa, CopieConBufferProprio) {
    stringa a("abc");
    // Puntatore raises num from 3 to 50, so the copies below are made while num runs far past the
    // text.
    a.Puntatore();
    stringa b(a);
    EXPECT_EQ(Di(b), (Stato{"abc", 50, 50}));
    EXPECT_NE(b.caratteri, a.caratteri);
    stringa c;
    stringa& r = (c = a);
    EXPECT_EQ(&r, &c);
    EXPECT_EQ(Di(c), (Stato{"abc", 50, 50}));
    EXPECT_NE(c.caratteri, a.caratteri);
    const char* prima = c.caratteri;
    // Assigning to itself must keep the same buffer; releasing it before copying would destroy the
    // source.
    c = c;
    EXPECT_EQ(c.caratteri, prima) << "assegnare a se stessa non cambia nulla";
    EXPECT_EQ(Di(c), (Stato{"abc", 50, 50}));
    // La copia ha spazio per num: ImpostaLunghezza scrive fino a num.
    c.ImpostaLunghezza(50);
    EXPECT_EQ(Di(c), (Stato{"abc", 50, 50}));
}

TEST(Stringa, Unione) {
    // A concatenation gets exactly the space it needs, without the default minimum of 50, so two
    // empty operands give dimensione 0.
    EXPECT_EQ(Di(stringa() + stringa()), (Stato{"", 0, 0}));
    EXPECT_EQ(Di(stringa("ab") + stringa("cde")), (Stato{"abcde", 5, 5}));

    stringa nome;
    nome = stringa("numeriPrimi");
    nome += stringa("0");
    nome += stringa(".txt");
    EXPECT_EQ(Di(nome), (Stato{"numeriPrimi0.txt", 16, 16}));
    // Before returning the buffer, Puntatore brings both counters up to 50: 16 and 16 become 50
    // and 50.
    EXPECT_STREQ(nome.Puntatore(), "numeriPrimi0.txt");
    EXPECT_EQ(Di(nome), (Stato{"numeriPrimi0.txt", 16, 50}));

    stringa doppia("abc");
    // Here the operand is also the destination, so its text must still be readable while the
    // result is built: 3 + 3 = 6, then 6 + 6 = 12.
    doppia += doppia;
    EXPECT_EQ(Di(doppia), (Stato{"abcabc", 6, 6}));
    doppia += doppia;
    EXPECT_EQ(Di(doppia), (Stato{"abcabcabcabc", 12, 12}));
}

TEST(Stringa, RiservaEPuntatore) {
    stringa s("abc");
    EXPECT_STREQ(s.Puntatore(), "abc");
    EXPECT_EQ(Di(s), (Stato{"abc", 50, 50}));
    s.Riserva(10);
    EXPECT_EQ(Di(s), (Stato{"abc", 50, 50})) << "n < num: nulla";
    s.Riserva(50);
    EXPECT_EQ(Di(s), (Stato{"abc", 50, 50}));
    // Growing sets num as well as dimensione to 80, while the text stays three characters long.
    s.Riserva(80);
    EXPECT_EQ(Di(s), (Stato{"abc", 80, 80}));
    // Il buffer ha spazio per num: il terminatore va in posizione 80.
    s.ImpostaLunghezza(80);
    EXPECT_EQ(Di(s), (Stato{"abc", 80, 80}));
}

TEST(Stringa, AccessoControllato) {
    stringa s("abc");
    s.Puntatore();
    // num is checked before the first access because operator[] itself changes it.
    EXPECT_EQ(s.num, 50);
    EXPECT_EQ(s[0], 'a');
    EXPECT_EQ(s.num, 3) << "l'accesso riporta num alla lunghezza";
    // The index equal to the text length is allowed and yields the terminator; only the one after
    // it is rejected.
    EXPECT_EQ(s[3], '\0');
    s[1] = 'X';
    EXPECT_STREQ(s.caratteri, "aXc");
}

TEST(StringaMorte, AccessoFuoriDalTesto) {
    // In the threadsafe style Google Test runs the test binary again for each death check instead
    // of continuing from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    stringa s("abc");
    s.Puntatore();  // num 50: il controllo guarda la lunghezza, non num
    EXPECT_DEATH(s[4], "ind>=0 && ind<=num");
    EXPECT_DEATH(s[-1], "ind>=0 && ind<=num");
    // Position 40 is below num and inside the reserved space, yet it is rejected because the text
    // has only three characters.
    EXPECT_DEATH(s[40], "ind>=0 && ind<=num");
    stringa vuota;
    EXPECT_DEATH(vuota[1], "ind>=0 && ind<=num");
}

TEST(StringaMorte, PosizioniFuoriNelleAltreOperazioni) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const stringa s("abc");
    // The last position is inclusive: 3 would still be the terminator of "abc", while 4 lies
    // beyond it and stops the program.
    EXPECT_DEATH({ stringa t; t.Sottostringa(s, 1, 4); }, "ind>=0 && ind<=num");
    EXPECT_DEATH({ stringa t; t.Sottostringa(s, -1, 1); }, "ind>=0 && ind<=num");
    EXPECT_DEATH({ stringa t; t.FinoA(s, -1, 'b'); }, "ind>=0 && ind<=num");
    // The start is checked against the text being compared: "ab" ends at 2, so a start of 3 is
    // already outside.
    EXPECT_DEATH({ stringa t("ab"); t.Confronta(s, 3, 1); }, "ind>=0 && ind<=num");
    EXPECT_DEATH({ stringa t("ab"); t.Confronta(s, -1, 1); }, "ind>=0 && ind<=num");
}

TEST(Stringa, ConfrontaETesti) {
    struct Caso { const char* a; const char* s; int da, quanti, atteso; };
    // Confronta compares up to quanti characters of a, from da on, with the beginning of s, and
    // stops early where both texts end. A count of zero or less returns 0 before da is looked at,
    // which is why position 9 in "abc" is accepted with -1.
    const Caso casi[] = {
        {"abcdef", "cde", 2, 3, 0},  {"abcdef", "cdx", 2, 3, -1}, {"abcdef", "cda", 2, 3, 1},
        {"abc", "abc", 0, 10, 0},    {"ab", "abc", 0, 5, -1},     {"abc", "ab", 0, 5, 1},
        {"abc", "xyz", 0, 0, 0},     {"abc", "xyz", 9, -1, 0},    {"abc", "", 3, 2, 0},
        {"a\x80", "a\x10", 0, 2, -1},  // con segno: 0x80 e' negativo
    };
    for (const auto& c : casi) {
        stringa a(c.a);
        const stringa s(c.s);
        EXPECT_EQ(a.Confronta(s, c.da, c.quanti), c.atteso) << c.a << " " << c.s << " " << c.da;
    }
    // Gli operatori invece confrontano byte senza segno.
    EXPECT_TRUE(stringa("a\x10") < stringa("a\x80"));
    EXPECT_TRUE(stringa("a\x80") > stringa("a\x10"));
    EXPECT_TRUE(stringa("ab") < stringa("abc"));
    EXPECT_FALSE(stringa("abc") < stringa("abc"));
    EXPECT_TRUE(stringa("abc") == ConSpazio("abc")) << "num e dimensione non contano";
    EXPECT_FALSE(stringa("abc") == stringa("abd"));
}

TEST(Stringa, ConfrontaLeggeSPerLAccessoControllato) {
    stringa a("abc");
    const stringa s = ConSpazio("abc");
    EXPECT_EQ(s.num, 50);
    EXPECT_EQ(a.Confronta(s, 0, 2), 0);
    // s is const and still its num drops from 50 to 3, so a num read before a comparison can't be
    // relied on afterwards.
    EXPECT_EQ(s.num, 3);
}

TEST(Stringa, ContieneEMaiuscole) {
    const stringa s("a-Z");
    EXPECT_TRUE(s.Contiene('-'));
    EXPECT_FALSE(s.Contiene('z'));
    EXPECT_FALSE(s.Contiene('\0'));
    EXPECT_TRUE(s.NonContiene('\0'));
    EXPECT_TRUE(s.NonContiene('b'));
    // Only the letters a to z and A to Z change; the byte 0xE0 is left alone. The exclamation mark
    // also ends the hex escape, which would absorb a following hex digit.
    stringa m("abz AZ 09 \xe0!");
    m.Maiuscole();
    EXPECT_STREQ(m.caratteri, "ABZ AZ 09 \xe0!");
    m.Minuscole();
    EXPECT_STREQ(m.caratteri, "abz az 09 \xe0!");
}

TEST(Stringa, Valore) {
    struct Caso { const char* testo; double valore; bool resto; };
    // The flag reports unread characters after the number. Leading blanks are accepted, but a
    // trailing one counts as a rest, as in "7 ". Empty text gives 0 without a rest, whereas "abc"
    // gives 0 with one.
    const Caso casi[] = {
        {"12.5", 12.5, false}, {"12x", 12.0, true},  {"", 0.0, false},
        {"abc", 0.0, true},    {"  -3e2", -300.0, false}, {"7 ", 7.0, true},
        {" ", 0.0, true},
    };
    for (const auto& c : casi) {
        // The flag starts as the opposite of the expected value, so a call that never sets it
        // fails.
        bool resto = !c.resto;
        EXPECT_DOUBLE_EQ(stringa(c.testo).Valore(resto), c.valore) << c.testo;
        EXPECT_EQ(resto, c.resto) << c.testo;
    }
}

TEST(Stringa, Sostituisci) {
    struct Caso { const char* testo; int num; const char* trova; const char* con; const char* atteso; };
    // After a replacement the character following the inserted text is skipped: "aaa" becomes
    // "baa", the search goes on at position 2, and the result is "bab". The text is also cut at
    // num: "axyzc" with num 3 ends as "axy", but fits whole with num 50. An empty search text
    // matches at each position examined.
    const Caso casi[] = {
        {"aaa", 3, "a", "b", "bab"},
        {"abc", 3, "b", "xyz", "axy"},
        {"aaaaa", 5, "aa", "", "a"},
        {"abc", 50, "b", "xyz", "axyzc"},
        {"abcabc", 6, "c", "", "abab"},
        {"abc", 3, "x", "y", "abc"},
        {"ab", 2, "", "x", "xa"},
        {"ab", 50, "", "x", "xaxb"},
        {"", 50, "a", "b", ""},
        {"abcd", 4, "abcde", "z", "abcd"},
    };
    for (const auto& c : casi) {
        stringa s(c.testo);
        s.Riserva(c.num);
        // num is set by hand after the space is reserved, because the limit on the result is num
        // and not dimensione.
        s.num = c.num;
        const int dimensione = s.dimensione;
        stringa& r = s.Sostituisci(stringa(c.trova), stringa(c.con));
        EXPECT_EQ(&r, &s);
        // Both counters must be as before even if the text got shorter: "abcabc" becomes "abab"
        // and num remains 6.
        EXPECT_EQ(Di(s), (Stato{c.atteso, c.num, dimensione})) << c.testo << " " << c.trova;
    }
}

TEST(Stringa, ImpostaLunghezza) {
    struct Caso { const char* testo; int num, n; const char* atteso; int dimensione; };
    // Spaces are added from num onwards, not from the end of the text. With num 2 and length 5
    // three visible spaces follow "ab"; with num 50 and length 55 they land after the terminator
    // and the text still reads "ab". Shortening keeps dimensione, and growing past it raises it to
    // the new length.
    const Caso casi[] = {
        {"ab", 2, 5, "ab   ", 50},
        {"ab", 2, 1, "a", 50},
        {"ab", 2, 0, "", 50},
        {"ab", 2, 2, "ab", 50},
        {"ab", 2, 60, "ab                                                          ", 60},
        {"ab", 50, 55, "ab", 55},  // il terminatore e' tra i caratteri presi
        {"ab", 50, 20, "ab", 50},
    };
    for (const auto& c : casi) {
        stringa s(c.testo);
        s.Riserva(c.num);
        s.num = c.num;
        stringa& r = s.ImpostaLunghezza(c.n);
        EXPECT_EQ(&r, &s);
        EXPECT_EQ(Di(s), (Stato{c.atteso, c.n, c.dimensione})) << c.testo << " " << c.n;
    }
    stringa negativa("abc");
    negativa.ImpostaLunghezza(-4);
    EXPECT_EQ(Di(negativa), (Stato{"", 0, 50})) << "una lunghezza negativa vale zero";
}

TEST(Stringa, Cerca) {
    struct Caso { const char* testo; const char* s; bool trovato; int posizione; };
    // If nothing is found the position is not written, so -7 survives. An empty search text counts
    // as not found, unlike in Sostituisci. In "aab" the search for "ab" has to start again at 1
    // after a partial match at 0.
    const Caso casi[] = {
        {"abcbc", "bc", true, 1}, {"abcbc", "", false, -7}, {"abc", "abcd", false, -7},
        {"abc", "abc", true, 0},  {"abc", "c", true, 2},    {"", "a", false, -7},
        {"abc", "x", false, -7},  {"aab", "ab", true, 1},
    };
    for (const auto& c : casi) {
        stringa t(c.testo);
        int posizione = -7;
        EXPECT_EQ(t.Cerca(stringa(c.s), &posizione), c.trovato) << c.testo << " " << c.s;
        EXPECT_EQ(posizione, c.posizione) << c.testo << " " << c.s;
        // The position argument is optional, and leaving it out must not change the answer.
        EXPECT_EQ(t.Cerca(stringa(c.s)), c.trovato);
    }
}

TEST(Stringa, Sottostringa) {
    struct Caso { const char* s; int da, a; Stato atteso; };
    // Both ends are inclusive, so 1 to 3 gives three characters. If the start is past the end the
    // result is empty and the positions are not checked, hence 99 and -5 pass. Taking the
    // terminator counts in num: "bc" has num 3.
    const Caso casi[] = {
        {"abcdef", 1, 3, {"bcd", 3, 50}},
        {"abcdef", 0, 5, {"abcdef", 6, 50}},
        {"abcdef", 2, 2, {"c", 1, 50}},
        {"abcdef", 4, 2, {"", 0, 50}},
        {"abcdef", 99, -5, {"", 0, 50}},
        {"abc", 1, 3, {"bc", 3, 50}},  // a = lunghezza: prende il terminatore
        {"", 0, 0, {"", 1, 50}},
    };
    for (const auto& c : casi) {
        stringa t("vecchio");
        const stringa s(c.s);
        t.Sottostringa(s, c.da, c.a);
        EXPECT_EQ(Di(t), c.atteso) << c.s << " " << c.da << " " << c.a;
    }
    const std::string lungo(80, 'q');
    stringa t;
    // Positions 5 to 64 are 60 characters, more than the default 50, so dimensione grows to 60.
    t.Sottostringa(stringa(lungo.c_str()), 5, 64);
    EXPECT_EQ(Di(t), (Stato{std::string(60, 'q'), 60, 60}));
}

TEST(Stringa, FinoA) {
    struct Caso { const char* s; int da; char c; Stato atteso; };
    // The copy includes the stop character. num is the count of characters from the start to the
    // end of the source, not the length of the result: "abcabc" from 2 gives "cab" with num 6 - 2
    // = 4. If the stop character is absent it is still appended, so "abcx" is one longer than its
    // num 3.
    const Caso casi[] = {
        {"abc", 0, 'b', {"ab", 3, 50}},
        {"abc", 0, 'x', {"abcx", 3, 50}},
        {"abc", 3, 'b', {"", 0, 50}},
        {"abc", 9, 'b', {"", 0, 50}},
        {"abcabc", 2, 'b', {"cab", 4, 50}},
        {"abc", 1, 'c', {"bc", 2, 50}},
        {"abc", 0, '\0', {"abc", 3, 50}},
    };
    for (const auto& c : casi) {
        stringa t("vecchio");
        const stringa s(c.s);
        t.FinoA(s, c.da, c.c);
        EXPECT_EQ(Di(t), c.atteso) << c.s << " " << c.da << " " << c.c;
    }
}

TEST(Stringa, DopoFinoAIlTestoSuperaNumMaResta) {
    stringa t;
    t.FinoA(stringa("abc"), 0, 'x');
    EXPECT_EQ(Di(t), (Stato{"abcx", 3, 50}));
    // Copying, assigning and joining follow the terminator: relying on num 3 would lose the final
    // x.
    stringa copia(t);
    EXPECT_STREQ(copia.caratteri, "abcx");
    stringa assegnata;
    assegnata = t;
    EXPECT_STREQ(assegnata.caratteri, "abcx");
    EXPECT_STREQ((t + stringa("!")).caratteri, "abcx!");
    t.Riserva(3);
    EXPECT_EQ(Di(t), (Stato{"abcx", 3, 50}));
    EXPECT_STREQ(t.Puntatore(), "abcx");
    // In loco entro num: la sostituzione tiene i primi tre caratteri.
    stringa u;
    u.FinoA(stringa("abc"), 0, 'x');
    u.Sostituisci(stringa("b"), stringa("B"));
    // The replacement looks only at the first num characters, so the x in fourth place is dropped,
    // whereas copying keeps it.
    EXPECT_EQ(Di(u), (Stato{"aBc", 3, 50}));
    stringa v;
    v.FinoA(stringa("abc"), 0, 'x');
    v.ImpostaLunghezza(5);
    // The extension starts from num 3, so the first added space overwrites the x.
    EXPECT_EQ(Di(v), (Stato{"abc  ", 5, 50}));
}

TEST(Stringa, SorgenteUgualeADestinazione) {
    // Oltre il limite del chiamante, ma senza leggere memoria liberata.
    stringa s("abcdef");
    s.Sottostringa(s, 1, 3);
    EXPECT_EQ(Di(s), (Stato{"bcd", 3, 50}));
    stringa t("abcdef");
    t.FinoA(t, 2, 'e');
    // num 4 is 6 - 2, measured on the text as it was before the result replaced it.
    EXPECT_EQ(Di(t), (Stato{"cde", 4, 50}));
}
