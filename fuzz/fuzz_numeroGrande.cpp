// numeroGrande dai byte: costruttore da testo, lettura da flusso, testo e
// scrittura, e Dividi/Radice controllati su quel che ne esce. Le forme
// qualsiasi passano per ogni operazione solo perche' non si fermino e non
// facciano UB.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "numeroGrande.h"
#include "numeroGrandeInterno.h"
#include "stringa.h"

namespace {

__extension__ typedef __int128 i128;

constexpr int64_t BASE = numeroGrande::BASE;
constexpr int64_t MASSIMO = numeroGrande::MASSIMO;

void Verifica(bool condizione, const char* cosa) {
    if (!condizione) {
        std::fprintf(stderr, "fuzz_numeroGrande: %s\n", cosa);
        std::abort();
    }
}

bool Uguali(const numeroGrande& a, int64_t v) {
    return a.alto == v / BASE && a.basso == v % BASE;
}

std::string Decimale(int64_t v) { return std::to_string(v); }

std::string Scritto(const numeroGrande& n) {
    std::ostringstream os;
    os << n;
    return os.str();
}

// Le cifre lette come fa il costruttore da testo: al piu' 30 caratteri,
// ogni non cifra vale 0.
i128 CifreDelTesto(const std::string& t) {
    i128 v = 0;
    for (size_t i = 0; i < t.size() && i < 30 && t[i] != '\0'; ++i) {
        v = v * 10 + ((t[i] >= '0' && t[i] <= '9') ? t[i] - '0' : 0);
        if (v > MASSIMO) return -1;
    }
    return v;
}

class Lettore {
public:
    Lettore(const uint8_t* d, size_t n) : dati(d), resto(n) {}
    uint64_t Prendi(int byte) {
        uint64_t v = 0;
        for (int i = 0; i < byte; ++i) {
            v = (v << 8) | (resto ? *dati : 0);
            if (resto) { ++dati; --resto; }
        }
        return v;
    }
    int64_t Normalizzato() {
        const uint64_t v = Prendi(8);
        // Piccoli e grandi ugualmente probabili.
        static const int64_t tetti[] = {10, 1000, 100000000, 10000000000LL, MASSIMO};
        return static_cast<int64_t>(v % (static_cast<uint64_t>(tetti[(v >> 56) % 5]) + 1));
    }
    bool Finito() const { return resto == 0; }

private:
    const uint8_t* dati;
    size_t resto;
};

void ControllaValore(int64_t v) {
    const numeroGrande n = numeroGrande::Da64(v);
    stringa t = n.Testo();
    Verifica(Decimale(v) == t.caratteri, "Testo");
    Verifica(Scritto(n) == t.caratteri, "scrittura");
    Verifica(Uguali(numeroGrande(t.caratteri), v), "testo e ritorno");
    std::istringstream in(Scritto(n) + "\n");
    numeroGrande letto;
    in >> letto;
    Verifica(Uguali(letto, v), "flusso e ritorno");
    Verifica(n.NumeroCifre() == (v == 0 ? 0 : static_cast<int>(Decimale(v).size())), "NumeroCifre");

    const uint64_t r = static_cast<uint64_t>(v);
    const numeroGrande radice = n.Radice();
    const i128 rr = i128(radice.Intero64());
    Verifica(radice.Normalizzato() && rr * rr <= r && (rr + 1) * (rr + 1) > r, "Radice");
}

void ControllaDivisione(int64_t x, int64_t y) {
    const numeroGrande nx = numeroGrande::Da64(x), ny = numeroGrande::Da64(y);
    numeroGrande r1, r2;
    const numeroGrande q1 = nx.Dividi(ny, r1);
    const numeroGrande q2 = numeri_interno::DividiCifre(nx, ny, r2);
    Verifica(q1 == q2 && r1 == r2, "via veloce e via per cifre");
    if (y == 0) {
        Verifica(q1 == 0 && Uguali(r1, x), "divisore zero");
        return;
    }
    Verifica(Uguali(q1, x / y) && Uguali(r1, x % y), "Dividi");
    // Con la moltiplicazione e la somma del tipo: q * y + r == x.
    Verifica(q1 * ny + r1 == nx, "q * y + r");
    // Con segni: la forma intera dei negativi.
    const numeroGrande mx = nx * numeroGrande(-1);
    numeroGrande r3;
    const numeroGrande q3 = mx.Dividi(ny, r3);
    Verifica(r3 == r1 && q3 == q1 * numeroGrande(-1), "Dividi di un negativo");
    Verifica(mx == nx * numeroGrande(-1), "il dividendo non cambia");
}

// Forme qualsiasi: nessun controllo di valore, solo che tutto finisca.
void Esercita(numeroGrande a, numeroGrande b) {
    numeroGrande r;
    (void)a.Dividi(b, r);
    (void)numeri_interno::DividiCifre(a, b, r);
    (void)a.Radice();
    (void)(a * b);
    (void)(a + b);
    (void)(a - b);
    (void)(a <= b);
    (void)(a >= b);
    (void)a.AccodaCifre(b);
    (void)a.NumeroCifre();
    (void)a.PrimaCifra();
    (void)a.Intero();
    stringa t = a.Testo();
    (void)Scritto(a);
    int d;
    a.DividiPerDieci(d);
    ++b;
    b.MoltiplicaPer(static_cast<int>(a.basso));
}

// Radice di un negativo scrive su cout: qui non serve.
struct Muto : std::streambuf {
    int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    // Mai distrutto: cout lo usa ancora quando a fine processo si svuota.
    static Muto* const muto = new Muto;
    static std::streambuf* const primo = std::cout.rdbuf(muto);
    (void)primo;

    // I byte come testo: costruttore e lettura da flusso.
    const std::string testo(reinterpret_cast<const char*>(dati), dimensione);
    const i128 atteso = CifreDelTesto(testo);
    const numeroGrande daTesto(testo.c_str());
    if (atteso >= 0) Verifica(Uguali(daTesto, static_cast<int64_t>(atteso)), "costruttore da testo");

    std::istringstream in(testo);
    numeroGrande letto(3, 3);
    in >> letto;
    size_t cifre = 0;
    i128 v = 0;
    while (cifre < testo.size() && testo[cifre] >= '0' && testo[cifre] <= '9' && v <= MASSIMO)
        v = v * 10 + (testo[cifre++] - '0');
    if (v <= MASSIMO && (cifre == testo.size() || testo[cifre] < '0' || testo[cifre] > '9')) {
        Verifica(Uguali(letto, static_cast<int64_t>(v)), "lettura da flusso");
        in.clear();
        const std::streamoff dove = in.tellg();
        Verifica(dove == static_cast<std::streamoff>(cifre < testo.size() ? cifre + 1 : cifre),
                 "il carattere che chiude la lettura e' preso");
    }

    // I byte come numeri.
    Lettore l(dati, dimensione);
    const int64_t x = l.Normalizzato(), y = l.Normalizzato();
    ControllaValore(x);
    ControllaDivisione(x, y);
    ControllaDivisione(y, x);
    const numeroGrande a(static_cast<int>(l.Prendi(4)), static_cast<int>(l.Prendi(4)));
    const numeroGrande b(static_cast<int>(l.Prendi(4)), static_cast<int>(l.Prendi(4)));
    Esercita(a, b);
    return 0;
}
