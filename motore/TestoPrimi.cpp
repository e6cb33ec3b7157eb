/*
 * Converts primes between numeroGrande values and tab-separated decimal text. Formatta walks a
 * list and appends each value through AccodaNumero; LeggiCampo goes the other way, parsing one
 * field per call and reporting where the next begins.
 */
#include "TestoPrimi.h"

#include <charconv>
#include <sstream>

#include "Elemento.h"

namespace testoprimi {

void AccodaNumero(const numeroGrande& n, std::string& dati) {
    if (!n.Normalizzato()) {
        // Forme non normalizzate o negative: mai nei file, ma uguali allo stream.
        std::ostringstream s;
        s << n;
        dati += s.str();
        return;
    }
    // An int64_t needs at most 20 characters, sign included, so to_chars cannot run out of room.
    char cifre[24];
    auto fine = std::to_chars(cifre, cifre + sizeof cifre, n.Intero64()).ptr;
    dati.append(cifre, fine);
}

// Every number gets a tab, even the tenth before its newline; 23 numbers give two full rows and
// three more without a final newline.
void Formatta(const _myElement* primo, std::string& dati) {
    int contatore = 0;
    for (const _myElement* e = primo; e; e = e->successivo) {
        AccodaNumero(e->valore, dati);
        dati += '\t';
        if (++contatore == 10) {
            contatore = 0;
            dati += '\n';
        }
    }
}

Campo LeggiCampo(const char* p, const char* fine) {
    // Fino a 10^16 bastano gli interi nativi; oltre si prosegue con
    // l'aritmetica di numeroGrande, che da sola non si accorge di uscire.
    constexpr uint64_t SOGLIA = 10000000000000000ULL;
    constexpr uint64_t SATURO = uint64_t(costanti::MASSIMO) + 1;
    uint64_t esatto = 0;
    numeroGrande lungo;
    bool cresciuto = false;
    for (; p != fine && *p != '\t' && *p != '\0'; ++p) {
        // A non-digit counts as 0 but keeps its place: "1x2" reads as 102.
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
        // Stops at MASSIMO + 1 instead of wrapping, so oltre stays true however many digits
        // follow.
        esatto = esatto > (SATURO - 9) / 10 ? SATURO : std::min(SATURO, esatto * 10 + uint64_t(cifra));
    }
    Campo c;
    if (cresciuto) {
        c.alto = lungo.alto;
        c.basso = lungo.basso;
    } else {
        c.alto = int32_t(esatto / numeroGrande::BASE);
        c.basso = int32_t(esatto % numeroGrande::BASE);
    }
    c.oltre = esatto > uint64_t(costanti::MASSIMO);
    c.terminatore = (p != fine && *p == '\t') ? '\t' : '\0';
    c.dopo = p + 1;
    return c;
}

}  // namespace testoprimi
