// Un piccolo interprete: i byte scelgono operazioni di stringa su quattro
// registri, entro i limiti che il chiamante rispetta (indici nel testo,
// lunghezze non negative, sorgente diversa dalla destinazione). Un modello
// in std::string segue testo, num e dimensione; ASan controlla il buffer.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "stringa.h"

namespace {

// Cap on joined texts: a register added to itself doubles at each step, and 200 steps would
// exhaust memory.
constexpr size_t LIMITE = 2000;

// num is the length the object records, not always that of testo: Riserva(60) on an empty string
// gives num 60 with no text. The initial values must match a default-constructed stringa.
struct Modello {
    std::string testo;
    int num = 0;
    int dimensione = 50;
};

int Almeno50(int n) { return n > 50 ? n : 50; }

[[noreturn]] void Errore(const char* cosa, int reg) {
    std::fprintf(stderr, "fuzz_stringa: %s (registro %d)\n", cosa, reg);
    std::abort();
}

void Verifica(bool condizione, const char* cosa, int reg = -1) {
    if (!condizione) Errore(cosa, reg);
}

// Once the input is finished, Byte returns 0, so an operation begun on the last byte still
// completes with zeros as its operands.
class Lettore {
public:
    Lettore(const uint8_t* d, size_t n) : dati(d), resto(n) {}
    int Byte() {
        if (!resto) return 0;
        --resto;
        return *dati++;
    }
    bool Finito() const { return resto == 0; }

private:
    const uint8_t* dati;
    size_t resto;
};

void Controlla(const stringa& s, const Modello& m, int reg) {
    Verifica(s.caratteri != nullptr, "buffer nullo", reg);
    // The comparison stops at the first NUL in the buffer; whatever lies beyond it is not
    // compared.
    Verifica(m.testo == s.caratteri, "testo", reg);
    Verifica(s.num == m.num, "num", reg);
    Verifica(s.dimensione == m.dimensione, "dimensione", reg);
    // Spazio per num caratteri e il terminatore: ASan ferma una lettura fuori.
    volatile char ultimo = s.caratteri[s.num];
    (void)ultimo;
}

// Model of Sostituisci: each replacement cuts the text to num characters, then the scan skips one
// character past the inserted text. With "aaa", "a" to "b" and num 3, it replaces index 0, resumes
// at 2 and gives "bab". An empty trova matches at every position tried, but an empty text stays
// empty.
std::string Sostituito(std::string t, int num, const std::string& trova, const std::string& con) {
    size_t p = 0;
    while (p < t.size()) {
        size_t j = 0;
        while (j < trova.size() && p + j < t.size() && trova[j] == t[p + j]) ++j;
        if (j < trova.size()) {
            ++p;
            continue;
        }
        std::string nuovo = t.substr(0, p) + con + t.substr(p + j);
        if (nuovo.size() > static_cast<size_t>(num)) nuovo.resize(static_cast<size_t>(num));
        t = nuovo;
        // The extra 1 also guarantees progress when con is empty.
        p += con.size() + 1;
    }
    return t;
}

// Compares a from da with s from its start, for at most quanti characters; the side that ends
// first is the smaller, and a quanti of 0 or less gives 0. Characters compare as signed, so byte
// 0xE9 (-23) comes before 'a' (97). For "abc" from 1 against "bd" with quanti 2, 'c' < 'd' gives
// -1.
int Confronto(const std::string& a, size_t da, const std::string& s, int quanti) {
    for (int k = 0; k < quanti; ++k) {
        const size_t i = da + static_cast<size_t>(k);
        const signed char ca = i < a.size() ? static_cast<signed char>(a[i]) : 0;
        const signed char cs = static_cast<size_t>(k) < s.size() ? static_cast<signed char>(s[k]) : 0;
        if (ca == 0 && cs == 0) return 0;
        if (ca == 0) return -1;
        if (cs == 0) return 1;
        if (ca != cs) return ca < cs ? -1 : 1;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    Lettore l(dati, dimensione);
    stringa s[4];
    Modello m[4];
    for (int passi = 0; passi < 200 && !l.Finito(); ++passi) {
        // Values 0 to 16 have their own case and 17 falls into default: a new case needs a larger
        // modulus too.
        const int op = l.Byte() % 18;
        // i and j may coincide, so joining, comparing and assigning a register with itself are
        // exercised as well.
        const int i = l.Byte() % 4, j = l.Byte() % 4;
        const int altro = j == i ? (i + 1) % 4 : j;  // sorgente diversa
        stringa& a = s[i];
        Modello& ma = m[i];
        // Length before the operation; it does not follow later changes to ma.testo, and the cases
        // below rely on that.
        const int lunghezza = static_cast<int>(ma.testo.size());
        switch (op) {
            case 0: {
                std::string t;
                for (int n = l.Byte() % 9; n > 0; --n) {
                    const char c = static_cast<char>(l.Byte());
                    // NULs are dropped, so the text length equals the number of characters kept.
                    if (c) t += c;
                }
                a = stringa(t.c_str());
                ma = {t, static_cast<int>(t.size()), Almeno50(static_cast<int>(t.size()))};
                break;
            }
            case 1: {
                const int k = l.Byte() % 4;
                const std::string t = m[j].testo + m[k].testo;
                if (t.size() > LIMITE) break;
                a = s[j] + s[k];
                // Concatenation leaves dimensione equal to the length, without the minimum of 50:
                // "ab" + "c" gives 3 and 3. t is built beforehand because j or k may be i.
                ma = {t, static_cast<int>(t.size()), static_cast<int>(t.size())};
                break;
            }
            case 2: {
                const std::string t = ma.testo + m[j].testo;
                if (t.size() > LIMITE) break;
                a += s[j];
                ma = {t, static_cast<int>(t.size()), static_cast<int>(t.size())};
                break;
            }
            case 3: {
                const char* p = a.Puntatore();
                Verifica(p == a.caratteri, "Puntatore", i);
                // num takes the old dimensione, and only then is that raised to 50: from 3 and 3
                // to num 3, dimensione 50. Swapping the two lines would give num 50.
                if (ma.dimensione >= ma.num) {
                    ma.num = ma.dimensione;
                    ma.dimensione = Almeno50(ma.dimensione);
                }
                break;
            }
            case 4: {
                const int n = l.Byte() % 130 - 2;
                a.Riserva(n);
                // n ranges from -2 to 127. Equality counts too: with num 3 and dimensione 3,
                // Riserva(3) brings dimensione to 50.
                if (n >= ma.num) {
                    ma.num = n;
                    ma.dimensione = Almeno50(n);
                }
                break;
            }
            case 5: {
                const int ind = l.Byte() % (lunghezza + 1);
                char& c = a[ind];
                // Indexed access brings num back to the real length, even when the character is
                // only read.
                ma.num = lunghezza;
                Verifica(c == (ind < lunghezza ? ma.testo[ind] : '\0'), "accesso", i);
                const char nuovo = static_cast<char>(l.Byte());
                // A non-NUL character is not written over the terminator, or the text would lose
                // its end. A NUL cuts the text but leaves num alone: "abc" with a NUL at 1 becomes
                // "a" with num 3.
                if (nuovo != '\0' && ind < lunghezza) {
                    c = nuovo;
                    ma.testo[ind] = nuovo;
                } else if (nuovo == '\0') {
                    c = nuovo;
                    ma.testo.resize(ind);
                }
                break;
            }
            case 6: {
                const int da = l.Byte() % (lunghezza + 1);
                const int quanti = l.Byte() % 12 - 2;
                const int atteso = Confronto(ma.testo, da, m[j].testo, quanti);
                Verifica(a.Confronta(s[j], da, quanti) == atteso, "Confronta", i);
                // A comparison that really looks at characters refreshes num on both sides; with
                // quanti from -2 to 0 neither changes.
                if (quanti > 0) {
                    ma.num = lunghezza;
                    m[j].num = static_cast<int>(m[j].testo.size());
                }
                break;
            }
            case 7: {
                const int c = std::strcmp(ma.testo.c_str(), m[j].testo.c_str());
                // The operators follow strcmp, which compares bytes as unsigned, unlike Confronta:
                // above 127 the two orders differ.
                Verifica((a == s[j]) == (c == 0) && (a < s[j]) == (c < 0) && (a > s[j]) == (c > 0),
                         "confronti", i);
                break;
            }
            case 8: {
                const char c = static_cast<char>(l.Byte());
                // The terminator does not count as contained.
                const bool atteso = c != '\0' && ma.testo.find(c) != std::string::npos;
                Verifica(a.Contiene(c) == atteso && a.NonContiene(c) == !atteso, "Contiene", i);
                break;
            }
            case 9: {
                bool resto = false;
                const double v = a.Valore(resto);
                char* fine = nullptr;
                const double atteso = std::strtod(ma.testo.c_str(), &fine);
                // NaN differs from itself, hence the separate test. resto says that characters are
                // left after the number: "12x" gives 12 and true, an empty text 0 and false.
                Verifica((v == atteso || (std::isnan(v) && std::isnan(atteso))) && resto == (*fine != '\0'),
                         "Valore", i);
                break;
            }
            case 10: {
                const int k = l.Byte() % 4;
                const std::string atteso = Sostituito(ma.testo, ma.num, m[j].testo, m[k].testo);
                a.Sostituisci(s[j], s[k]);
                // Only the text changes; num, which limits the result, and dimensione stay as they
                // were.
                ma.testo = atteso;
                break;
            }
            case 11: {
                const int n = l.Byte() % 130;
                a.ImpostaLunghezza(n);
                // Shrinking cuts the text; growing pads it with spaces from num onwards, so "abc"
                // with num 3 set to 5 gains two spaces.
                if (n <= ma.num) {
                    if (static_cast<size_t>(n) < ma.testo.size()) ma.testo.resize(n);
                } else if (ma.num <= lunghezza) {
                    // Con num oltre il testo il terminatore e' tra i caratteri presi.
                    ma.testo = ma.testo.substr(0, ma.num) + std::string(n - ma.num, ' ');
                }
                ma.num = n;
                ma.dimensione = Almeno50(n);
                break;
            }
            case 12: {
                int posizione = -1;
                const std::string& cercato = m[j].testo;
                const bool trovato = a.Cerca(s[j], &posizione);
                // std::string::find would find an empty text at 0, while Cerca must report it as
                // not found and leave posizione at -1.
                const size_t dove = cercato.empty() ? std::string::npos : ma.testo.find(cercato);
                Verifica(trovato == (dove != std::string::npos), "Cerca", i);
                Verifica(posizione == (trovato ? static_cast<int>(dove) : -1), "Cerca posizione", i);
                break;
            }
            case 13: {
                const bool su = l.Byte() & 1;
                if (su) a.Maiuscole(); else a.Minuscole();
                // The cast to unsigned char is required: toupper and tolower have undefined
                // behaviour on negative values other than EOF.
                for (char& c : ma.testo)
                    c = static_cast<char>(su ? std::toupper(static_cast<unsigned char>(c))
                                             : std::tolower(static_cast<unsigned char>(c)));
                break;
            }
            case 14: {
                Modello& ms = m[altro];
                const int ls = static_cast<int>(ms.testo.size());
                const int da = l.Byte() % (ls + 1), fino = l.Byte() % (ls + 1);
                a.Sottostringa(s[altro], da, fino);
                if (da > fino) {
                    ma = {"", 0, 50};
                } else {
                    // Both ends are included, but fino may point at the terminator, which num
                    // counts and the text does not: "abc" from 1 to 3 gives "bc" with num 3.
                    const int quanti = (fino < ls ? fino + 1 : ls) - da;
                    ma.testo = ms.testo.substr(da, quanti);
                    ma.num = fino - da + 1;
                    ma.dimensione = Almeno50(ma.num);
                    ms.num = ls;
                }
                break;
            }
            case 15: {
                Modello& ms = m[altro];
                const int ls = static_cast<int>(ms.testo.size());
                // da can go up to two past the length, to cover starts beyond the text, which give
                // an empty string.
                const int da = l.Byte() % (ls + 3);
                const char c = static_cast<char>(l.Byte());
                a.FinoA(s[altro], da, c);
                if (da >= ls) {
                    ma = {"", 0, 50};
                } else {
                    std::string t = ms.testo.substr(da);
                    const size_t dove = c ? t.find(c) : std::string::npos;
                    if (dove != std::string::npos) t.resize(dove);
                    // c closes the result even when it was not found. From "abcd" with da 1, 'c'
                    // gives "bc" and 'x' gives "bcdx"; num is 3 in both cases, so it can also be
                    // one less than the text length.
                    if (c) t += c;
                    ma = {t, ls - da, Almeno50(ls - da)};
                    ms.num = ls;
                }
                break;
            }
            case 16: {
                if (l.Byte() & 1) {
                    a = s[j];
                } else {
                    const stringa copia(s[j]);
                    a = copia;
                }
                // A copy carries over num and dimensione as well, not just the text.
                ma = m[j];
                break;
            }
            default: {
                const int n = l.Byte();
                // Odd values use the constructor from a length, which applies no minimum of 50: 7
                // gives num 3 and dimensione 3. Even values use the one from a character, where
                // num is 1 even for a NUL.
                if (n & 1) {
                    a = stringa(n / 2);
                    ma = {"", n / 2, n / 2};
                } else {
                    const char c = static_cast<char>(l.Byte());
                    a = stringa(c);
                    ma = {c ? std::string(1, c) : std::string(), 1, 50};
                }
                break;
            }
        }
        // All four registers are checked, not just a, so an operation that disturbs its source or
        // another buffer is caught at the step that did it.
        for (int r = 0; r < 4; ++r) Controlla(s[r], m[r], r);
    }
    return 0;
}
