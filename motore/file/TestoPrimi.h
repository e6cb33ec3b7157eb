// Il testo dei file di stato e di primi, senza una chiamata di stream per
// numero: lo scrittore riempie un solo buffer, il lettore lo scorre.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AreaTesto.h"
#include "Costanti.h"
#include "numeroGrande.h"

struct _myElement;

namespace testoprimi {

// Il testo di un numero come lo scrive operator<<.
void AccodaNumero(const numeroGrande& n, std::string& dati);

// Ogni numero della lista seguito da TAB, "\n" dopo ogni decimo.
void Formatta(const _myElement* primo, std::string& dati);

// Lo stesso testo scritto un pezzo alla volta, in fondo a `dati`: la corsa
// vi versa i primi di ogni pagina senza farne nodi. Scrive dritto nella
// stringa: una copia per numero in piu' costerebbe piu' della conversione.
// S: std::string o TestoIntervallo.
template <class S>
class Testo {
public:
    // `previsto`: i byte che il testo occupera', se si sanno.
    explicit Testo(S& dati, std::size_t previsto = RISERVATO);
    Testo(const Testo&) = delete;
    Testo& operator=(const Testo&) = delete;

    void Numeri(const uint64_t* v, std::size_t n);   // v[i] <= numeroGrande::MASSIMO
    void Altro(const numeroGrande& n);               // qualunque: come lo stream
    void Chiudi();  // la stringa torna lunga quanto il testo

private:
    // Lo spazio si riserva per un intervallo intero ma si allunga a passi:
    // resize azzera, e azzerare tutto subito toccherebbe pagine mai usate.
    static constexpr std::size_t RISERVATO = std::size_t(1) << 20;
    static constexpr std::size_t PASSO = std::size_t(64) << 10;
    static constexpr std::size_t RISERVA = 48;  // un numero con le copie fisse, TAB, a capo

    std::size_t Usati() const { return std::size_t(p - dati.data()); }
    void Allunga(std::size_t usati);

    S& dati;
    const std::size_t passo;
    char* p = nullptr;
    char* limite = nullptr;
    int contatore = 0;
    // Le cifre sopra le ultime quattro dell'ultimo numero scritto.
    char testa[24];
    std::size_t lunghezza = 0;
    uint64_t attuale = 0;
};
extern template class Testo<std::string>;
extern template class Testo<TestoIntervallo>;

void Formatta(const std::vector<uint32_t>& valori, std::string& dati);

// Un campo come lo legge LeggiNumero: dal primo carattere fino a TAB, NUL o
// `fine`. Oltre numeroGrande::MASSIMO le parti sono quelle, troncate,
// dell'aritmetica a 32 bit di numeroGrande che legge cifra per cifra (per
// 10, piu' la cifra).
struct Campo {
    int32_t alto, basso;  // le parti del numero, da copiare come fa l'assegnazione
    char terminatore;     // '\t' o '\0'
    const char* dopo;     // subito dopo il terminatore

    void Copia(numeroGrande& numero) const {
        numero.alto = alto;
        numero.basso = basso;
    }
};
Campo LeggiCampo(const char* p, const char* fine);

// Le righe come le legge il lettore a righe: al piu' LUNGHEZZA_RIGA
// caratteri, senza il loro a capo, LF o CR LF che sia. Una riga piu' lunga
// prosegue nella successiva.
template <class F>
void PerOgniRiga(std::string_view dati, F&& riga) {
    const char* p = dati.data();
    const char* fine = p + dati.size();
    auto aCapo = [fine](const char* q) {
        if (*q == '\n') return 1;
        if (*q == '\r' && q + 1 < fine && q[1] == '\n') return 2;
        return 0;
    };
    while (p < fine) {
        const char* inizio = p;
        const char* limite = fine - p > costanti::LUNGHEZZA_RIGA ? p + costanti::LUNGHEZZA_RIGA : fine;
        while (p < limite && !aCapo(p)) ++p;
        const char* fineRiga = p;
        if (p < fine) p += aCapo(p);
        if (!riga(inizio, fineRiga)) return;
    }
}

}  // namespace testoprimi
