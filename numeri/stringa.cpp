// stringa: il buffer suo, le unioni, e l'accesso ai caratteri controllato.
#include "stringa.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int Lunghezza(const char* t) { return static_cast<int>(std::strlen(t)); }
int Almeno50(int n) { return n > 50 ? n : 50; }
int Massimo(int a, int b) { return a > b ? a : b; }

// Spazio per `stanza` caratteri e il terminatore, tutto a zero: anche i byte
// oltre il testo sono definiti quando ImpostaLunghezza li copia.
char* Buffer(int stanza) { return new char[static_cast<size_t>(Massimo(stanza, 0)) + 1](); }

[[noreturn]] void Ferma(const char* file, int riga) {
    std::fprintf(stderr, "%s:%d: stringa::operator[]: Assertion `ind>=0 && ind<=num' failed.\n",
                 file, riga);
    std::fflush(stderr);
    std::abort();
}

// L'accesso controllato, anche per le stringhe ricevute in sola lettura.
char& Accesso(const stringa& s, int ind) {
    s.num = Lunghezza(s.caratteri);
    const int num = s.num;
    if (!(ind >= 0 && ind <= num)) Ferma(__FILE__, __LINE__);
    return s.caratteri[ind];
}

}  // namespace

stringa::stringa() : caratteri(Buffer(0)), num(0), dimensione(50) {}

stringa::stringa(int spazio)
    : caratteri(Buffer(spazio)), num(Massimo(spazio, 0)), dimensione(Massimo(spazio, 0)) {}

stringa::stringa(const char* testo) {
    if (!testo) testo = "";
    num = Lunghezza(testo);
    caratteri = Buffer(num);
    std::memcpy(caratteri, testo, static_cast<size_t>(num));
    dimensione = Almeno50(num);
}

stringa::stringa(char c) : caratteri(Buffer(1)), num(1), dimensione(50) { caratteri[0] = c; }

// La copia prende num dalla sorgente ma fa spazio anche per tutto il testo,
// che dopo FinoA puo' superare num di un carattere.
stringa::stringa(const stringa& s) : num(s.num), dimensione(s.dimensione) {
    const int lunghezza = Lunghezza(s.caratteri);
    caratteri = Buffer(Massimo(s.num, lunghezza));
    std::memcpy(caratteri, s.caratteri, static_cast<size_t>(lunghezza));
}

stringa::~stringa() { delete[] caratteri; }

stringa& stringa::operator=(const stringa& s) {
    if (this == &s) return *this;
    stringa copia(s);
    std::swap(caratteri, copia.caratteri);
    num = copia.num;
    dimensione = copia.dimensione;
    return *this;
}

stringa operator+(const stringa& x, const stringa& y) {
    const int lx = Lunghezza(x.caratteri), ly = Lunghezza(y.caratteri);
    stringa t(lx + ly);
    std::memcpy(t.caratteri, x.caratteri, static_cast<size_t>(lx));
    std::memcpy(t.caratteri + lx, y.caratteri, static_cast<size_t>(ly));
    return t;
}

stringa& stringa::operator+=(const stringa& y) {
    *this = *this + y;
    return *this;
}

char* stringa::Puntatore() {
    Riserva(dimensione);
    return caratteri;
}

void stringa::Riserva(int n) {
    if (n < num) return;
    const int lunghezza = Lunghezza(caratteri);
    char* nuovo = Buffer(Massimo(n, lunghezza));
    std::memcpy(nuovo, caratteri, static_cast<size_t>(lunghezza));
    delete[] caratteri;
    caratteri = nuovo;
    num = n;
    dimensione = Almeno50(n);
}

char& stringa::operator[](int ind) { return Accesso(*this, ind); }

int stringa::Confronta(const stringa& s, int da, int quanti) {
    for (int k = 0; k < quanti; ++k) {
        const signed char a = static_cast<signed char>(Accesso(*this, da + k));
        const signed char b = static_cast<signed char>(Accesso(s, k));
        if (a == 0 && b == 0) return 0;
        if (a == 0) return -1;
        if (b == 0) return 1;
        if (a < b) return -1;
        if (a > b) return 1;
    }
    return 0;
}

bool operator<(const stringa& a, const stringa& b) {
    return std::strcmp(a.caratteri, b.caratteri) < 0;
}
bool operator>(const stringa& a, const stringa& b) { return b < a; }
bool operator==(const stringa& a, const stringa& b) {
    return std::strcmp(a.caratteri, b.caratteri) == 0;
}

bool stringa::Contiene(char c) const { return c != '\0' && std::strchr(caratteri, c) != nullptr; }
bool stringa::NonContiene(char c) const { return !Contiene(c); }

double stringa::Valore(bool& resto) const {
    char* fine = nullptr;
    const double v = std::strtod(caratteri, &fine);
    resto = *fine != '\0';
    return v;
}

stringa& stringa::Sostituisci(stringa trova, stringa con) {
    const int lc = Lunghezza(con.caratteri);
    const size_t limite = static_cast<size_t>(Massimo(num, 0));
    int p = 0;
    while (p < Lunghezza(caratteri)) {
        int j = 0;
        while (Accesso(trova, j) != '\0' && trova.caratteri[j] == caratteri[p + j]) ++j;
        if (trova.caratteri[j] != '\0') {
            ++p;
            continue;
        }
        std::string nuovo(caratteri, static_cast<size_t>(p));
        nuovo += con.caratteri;
        nuovo += caratteri + p + j;
        // Solo i primi num caratteri: il buffer ha spazio per num e il terminatore.
        if (nuovo.size() > limite) nuovo.resize(limite);
        std::memcpy(caratteri, nuovo.c_str(), nuovo.size() + 1);
        p += lc + 1;
    }
    return *this;
}

stringa& stringa::ImpostaLunghezza(int n) {
    if (n < 0) n = 0;
    if (n <= num) {
        caratteri[n] = '\0';
    } else {
        const int presi = Massimo(num, 0);
        char* nuovo = Buffer(n);
        std::memcpy(nuovo, caratteri, static_cast<size_t>(presi));
        std::memset(nuovo + presi, ' ', static_cast<size_t>(n - presi));
        delete[] caratteri;
        caratteri = nuovo;
    }
    num = n;
    dimensione = Almeno50(num);
    return *this;
}

bool stringa::Cerca(stringa s, int* posizione) {
    const int ls = Lunghezza(s.caratteri);
    if (ls == 0) return false;
    const int lt = Lunghezza(caratteri);
    for (int i = 0; i + ls <= lt; ++i) {
        if (std::memcmp(caratteri + i, s.caratteri, static_cast<size_t>(ls)) == 0) {
            if (posizione) *posizione = i;
            return true;
        }
    }
    return false;
}

void stringa::Maiuscole() {
    for (char* c = caratteri; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
}

void stringa::Minuscole() {
    for (char* c = caratteri; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

// Sottostringa e FinoA costruiscono il nuovo testo prima di liberare il
// vecchio: anche con s uguale alla stringa stessa nulla si legge da memoria
// liberata.
void stringa::Sottostringa(const stringa& s, int da, int a) {
    if (da > a) {
        *this = stringa();
        return;
    }
    // Estremi controllati prima di allocare: fuori dal testo ci si ferma.
    Accesso(s, da);
    Accesso(s, a);
    const int n = a - da + 1;
    char* nuovo = Buffer(n);
    std::memcpy(nuovo, s.caratteri + da, static_cast<size_t>(n));
    delete[] caratteri;
    caratteri = nuovo;
    num = n;
    dimensione = Almeno50(n);
}

void stringa::FinoA(const stringa& s, int da, char c) {
    const int lunghezza = Lunghezza(s.caratteri);
    if (da >= lunghezza) {
        *this = stringa();
        return;
    }
    Accesso(s, da);
    const int n = lunghezza - da;
    // Fino a n caratteri di s e c: il testo puo' superare num di uno.
    char* nuovo = Buffer(n + 1);
    int k = 0;
    while (s.caratteri[da + k] != '\0' && s.caratteri[da + k] != c) {
        nuovo[k] = s.caratteri[da + k];
        ++k;
    }
    nuovo[k] = c;
    delete[] caratteri;
    caratteri = nuovo;
    num = n;
    dimensione = Almeno50(n);
}
