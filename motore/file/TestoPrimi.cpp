// Il testo dei numeri a gruppi di quattro cifre, e il lettore di un campo
// che non si fida delle cifre.
#include "TestoPrimi.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstring>
#include <sstream>

#include "Elemento.h"

namespace testoprimi {
namespace {

// Le cifre di 0..9999, quattro per voce con gli zeri davanti: i numeri si
// scrivono a gruppi di quattro cifre invece che una alla volta.
struct Quartine {
    char cifre[10000][4];
    constexpr Quartine() : cifre() {
        for (int i = 0; i < 10000; ++i) {
            cifre[i][0] = char('0' + i / 1000);
            cifre[i][1] = char('0' + i / 100 % 10);
            cifre[i][2] = char('0' + i / 10 % 10);
            cifre[i][3] = char('0' + i % 10);
        }
    }
};
constexpr Quartine quartine;

// Da 1 a 4 cifre, senza zeri davanti.
inline char* Corto(char* p, uint32_t v) {
    const int salta = v >= 1000 ? 0 : v >= 100 ? 1 : v >= 10 ? 2 : 3;
    std::memcpy(p, quartine.cifre[v] + salta, 4);
    return p + 4 - salta;
}

// Meno di 10^8, senza zeri davanti.
inline char* Medio(char* p, uint32_t v) {
    if (v < 10000) return Corto(p, v);
    p = Corto(p, v / 10000);
    std::memcpy(p, quartine.cifre[v % 10000], 4);
    return p + 4;
}

// Il testo decimale di v >= 0 in p (bastano 20 caratteri); torna la fine.
inline char* Cifre(char* p, uint64_t v) {
    constexpr uint64_t OTTO = 100000000;
    if (v < OTTO) return Medio(p, uint32_t(v));
    if (v >= OTTO * OTTO) return std::to_chars(p, p + 20, v).ptr;
    p = Medio(p, uint32_t(v / OTTO));
    const uint32_t basso = uint32_t(v % OTTO);
    std::memcpy(p, quartine.cifre[basso / 10000], 4);
    std::memcpy(p + 4, quartine.cifre[basso % 10000], 4);
    return p + 8;
}

}  // namespace

void AccodaNumero(const numeroGrande& n, std::string& dati) {
    if (!n.Normalizzato()) {
        // Forme non normalizzate o negative: mai nei file, ma uguali allo stream.
        std::ostringstream s;
        s << n;
        dati += s.str();
        return;
    }
    char cifre[24];
    dati.append(cifre, Cifre(cifre, uint64_t(n.Intero64())));
}

template <class S>
Testo<S>::Testo(S& d, std::size_t previsto) : dati(d), passo(std::min(PASSO, previsto + RISERVA)) {
    dati.reserve(dati.size() + previsto + RISERVA);
    Allunga(dati.size());
}

// Le cifre sopra le ultime quattro cambiano di rado fra numeri vicini: si
// rifanno solo allora, e ogni numero costa due copie di lunghezza fissa.
// Lo stato sta in variabili locali: le scritture per char* obbligherebbero
// a rileggere i membri a ogni numero.
template <class S>
void Testo<S>::Numeri(const uint64_t* v, std::size_t n) {
    char* q = p;
    const char* lim = limite;
    int k = contatore;
    uint64_t sopraAttuale = attuale;
    std::size_t lun = lunghezza;
    char alte[24];
    std::memcpy(alte, testa, sizeof alte);
    for (std::size_t i = 0; i < n; ++i) {
        if (q > lim) {
            Allunga(std::size_t(q - dati.data()));
            q = p;
            lim = limite;
        }
        const uint64_t sopra = v[i] / 10000;
        const uint32_t sotto = uint32_t(v[i] % 10000);
        if (sopra == 0) {
            q = Corto(q, sotto);
        } else {
            if (sopra != sopraAttuale) {
                sopraAttuale = sopra;
                lun = std::size_t(Cifre(alte, sopra) - alte);
            }
            std::memcpy(q, alte, 16);  // ne servono al piu' 16: v < 2^64
            q += lun;
            std::memcpy(q, quartine.cifre[sotto], 4);
            q += 4;
        }
        *q++ = '\t';
        if (++k == 10) {
            k = 0;
            *q++ = '\n';
        }
    }
    p = q;
    contatore = k;
    attuale = sopraAttuale;
    lunghezza = lun;
    std::memcpy(testa, alte, sizeof alte);
}

template <class S>
void Testo<S>::Altro(const numeroGrande& n) {
    if (n.Normalizzato()) {
        const uint64_t v = uint64_t(n.Intero64());
        return Numeri(&v, 1);
    }
    dati.resize(Usati());
    std::string numero;
    AccodaNumero(n, numero);
    dati.append(numero.data(), numero.size());
    Allunga(dati.size());
    *p++ = '\t';
    if (++contatore == 10) {
        contatore = 0;
        *p++ = '\n';
    }
}

template <class S>
void Testo<S>::Chiudi() {
    dati.resize(Usati());
}

template <class S>
void Testo<S>::Allunga(std::size_t usati) {
    dati.resize(usati + passo);
    p = dati.data() + usati;
    limite = dati.data() + dati.size() - RISERVA;
}

template class Testo<std::string>;
template class Testo<TestoIntervallo>;

void Formatta(const _myElement* primo, std::string& dati) {
    // A gruppi: un numero non normalizzato svuota prima quelli in attesa.
    Testo testo(dati);
    uint64_t gruppo[256];
    std::size_t quanti = 0;
    for (const _myElement* e = primo; e; e = e->successivo) {
        if (!e->valore.Normalizzato()) {
            testo.Numeri(gruppo, quanti);
            quanti = 0;
            testo.Altro(e->valore);
            continue;
        }
        gruppo[quanti++] = uint64_t(e->valore.Intero64());
        if (quanti == std::size(gruppo)) {
            testo.Numeri(gruppo, quanti);
            quanti = 0;
        }
    }
    testo.Numeri(gruppo, quanti);
    testo.Chiudi();
}

void Formatta(const std::vector<uint32_t>& valori, std::string& dati) {
    // Al piu' dieci cifre e TAB per numero, e un a capo ogni dieci.
    Testo testo(dati, valori.size() * 12);
    uint64_t gruppo[256];
    for (std::size_t i = 0; i < valori.size(); i += std::size(gruppo)) {
        const std::size_t quanti = std::min(std::size(gruppo), valori.size() - i);
        for (std::size_t j = 0; j < quanti; ++j) gruppo[j] = valori[i + j];
        testo.Numeri(gruppo, quanti);
    }
    testo.Chiudi();
}

Campo LeggiCampo(const char* p, const char* fine) {
    // Fino a 10^16 bastano gli interi nativi; oltre si prosegue con
    // l'aritmetica di numeroGrande, che da sola non si accorge di uscire.
    constexpr uint64_t SOGLIA = 10000000000000000ULL;
    uint64_t esatto = 0;
    // Via breve: i campi dei file sono corti, e fino a 16 caratteri il
    // valore sta negli interi nativi senza controlli.
    const char* inizio = p;
    for (; p != fine && *p != '\t' && *p != '\0' && p - inizio < 16; ++p) {
        const unsigned cifra = unsigned(*p - '0');
        esatto = esatto * 10 + (cifra < 10 ? cifra : 0);
    }
    if (p - inizio < 16 || p == fine || *p == '\t' || *p == '\0') {
        Campo c;
        c.alto = int32_t(esatto / numeroGrande::BASE);
        c.basso = int32_t(esatto % numeroGrande::BASE);
        c.terminatore = (p != fine && *p == '\t') ? '\t' : '\0';
        c.dopo = p + 1;
        return c;
    }
    p = inizio;
    esatto = 0;
    numeroGrande lungo;
    bool cresciuto = false;
    for (; p != fine && *p != '\t' && *p != '\0'; ++p) {
        int cifra = (*p >= '0' && *p <= '9') ? *p - '0' : 0;
        if (!cresciuto) {
            esatto = esatto * 10 + uint64_t(cifra);
            if (esatto >= SOGLIA) {
                cresciuto = true;
                lungo = numeroGrande::Da64(int64_t(esatto));
            }
            continue;
        }
        lungo.MoltiplicaPer(10);
        lungo = lungo + cifra;
    }
    Campo c;
    if (cresciuto) {
        c.alto = lungo.alto;
        c.basso = lungo.basso;
    } else {
        c.alto = int32_t(esatto / numeroGrande::BASE);
        c.basso = int32_t(esatto % numeroGrande::BASE);
    }
    c.terminatore = (p != fine && *p == '\t') ? '\t' : '\0';
    c.dopo = p + 1;
    return c;
}

}  // namespace testoprimi
