// Il controllo veloce di un file di primi: ogni byte letto una volta, i
// numeri crescenti, l'ultimo numero noto senza crivellare.
#include "Controllo.h"

#include "Costanti.h"
#include "Limite.h"

namespace controllotesto {

using controllo::Difetto;

namespace {

// Dove i numeri di un file possono stare. L'ultimo e' noto senza crivellare
// (il primo piu' grande dell'ultima pagina): un file tagliato dove il taglio
// lascia righe ben fatte finisce comunque prima.
struct Limiti {
    int64_t primo;      // il primo numero non sta sotto
    int64_t ultimo;     // l'ultimo numero, esatto
    int64_t conteggio;  // quanti numeri, se si sa (i primi base); -1 se no
};

Limiti LimitiDi(int64_t inizio) {
    if (inizio == 0) return {2, costanti::ULTIMO_PRIMO_BASE, costanti::CONTEGGIO_PRIMI_BASE};
    return {inizio, limite::UltimoPrimo(inizio - 1), -1};
}

int Cifre(int64_t n) {
    int c = 1;
    while (n >= 10) n /= 10, ++c;
    return c;
}

}  // namespace

std::size_t LunghezzaMassima(int64_t inizio) {
    const Limiti l = LimitiDi(inizio);
    if (l.ultimo < 0) return 0;
    // Oltre 30 ogni primo e' primo con 30: al piu' 8 ogni 30 numeri.
    const int64_t numeri = l.conteggio >= 0 ? l.conteggio : 8 * ((l.ultimo - l.primo) / 30 + 1) + 3;
    return std::size_t(numeri * (Cifre(l.ultimo) + 1) + numeri / 10);
}

Difetto Controlla(int64_t inizio, std::string_view testo) {
    if (testo.empty()) return Difetto::Vuoto;
    const Limiti l = LimitiDi(inizio);
    if (l.ultimo < 0) return Difetto::Malformato;  // un intervallo oltre i numeri
    if (testo.size() > LunghezzaMassima(inizio)) return Difetto::Malformato;
    const char* p = testo.data();
    const char* const fine = p + testo.size();
    int64_t conta = 0;
    int64_t precedente = l.primo - 1;
    while (p < fine) {
        const char* cifre = p;
        int64_t v = 0;
        while (p < fine && *p >= '0' && *p <= '9' && p - cifre < 18) v = v * 10 + (*p++ - '0');
        if (p == fine) return Difetto::Troncato;  // a meta' di un numero
        if (p == cifre || *p != '\t' || *cifre == '0') return Difetto::Malformato;
        ++p;
        if (++conta % 10 == 0) {
            if (p == fine) return Difetto::Troncato;  // manca l'a capo
            if (*p++ != '\n') return Difetto::Malformato;
        }
        if (v <= precedente || v > l.ultimo) return Difetto::Malformato;
        precedente = v;
    }
    if (precedente < l.ultimo) return Difetto::Troncato;
    if (l.conteggio >= 0 && conta != l.conteggio) return Difetto::Malformato;
    return Difetto::Nessuno;
}

Difetto Confronta(int64_t inizio, std::string_view testo, std::string_view calcolato) {
    if (testo == calcolato) return Difetto::Nessuno;
    if (testo.size() > LunghezzaMassima(inizio)) return Difetto::Malformato;
    if (testo.empty()) return Difetto::Vuoto;
    if (calcolato.starts_with(testo)) return Difetto::Troncato;
    const Difetto d = Controlla(inizio, testo);
    return d == Difetto::Nessuno ? Difetto::Diverso : d;
}

}  // namespace controllotesto
