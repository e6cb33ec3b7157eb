// Com'e' finita una corsa, detto da primi, dalla finestra di messaggio e
// dalla barra di stato con le stesse frasi.
#include "Frasi.h"

namespace frasi {
namespace {

// Le frasi di una corsa finita male, ognuna con il suo punto.
std::vector<std::string> Racconto(const FineCorsa& f, const std::string& cartella, int indice) {
    const int64_t inizio = f.inizioIntervallo.Intero64();
    const std::string perche = Perche(f.esito, f.motivo);
    switch (f.esito) {
        case ::Esito::FuoriIntervallo:
        case ::Esito::StatoNonValido: return StatoRifiutato(f.esito, Spiega(f.motivo), NESSUNO_CAMBIATO);
        case ::Esito::InCorso: return {"la corsa " + std::to_string(indice + 1) + " non è finita: " + perche + "."};
        default: break;
    }
    const auto rimedio = [&cartella](int64_t da) {
        return "Risolto il problema, " + ComandoPrimi("--ricalcola " + std::to_string(da), cartella) +
               (da == 0 ? " li" : " lo") + " calcola.";
    };
    // Prima della rivendicazione non c'e' nulla da rifare: solo il perche'.
    if (!f.rivendicato) return {"una corsa non è partita: " + perche + ".", NESSUNO_RIVENDICATO};
    const std::string intervallo = "la corsa dell'intervallo " + std::to_string(inizio);
    if (inizio == 0) return {"una corsa non ha scritto i primi base: " + perche + ".", rimedio(0)};
    if (f.fileScritto) return {intervallo + " ha scritto il suo file, ma non i primi base: " + perche + ".", rimedio(0)};
    return {intervallo + " non ha scritto il suo file: " + perche + ".", "L'intervallo resta rivendicato.",
            rimedio(inizio)};
}

// Nella finestra la cartella va detta: la stessa corsa altrove troverebbe altri file.
std::string NellaCartella(const std::string& cartella) { return "Nella cartella \"" + Mostrabile(cartella) + "\" "; }

}  // namespace

std::string CorsaFallita(const FineCorsa& f, Cornice cornice, const std::string& cartella, int indice) {
    const std::vector<std::string> frasi = Racconto(f, cartella, indice);
    switch (cornice) {
        case Cornice::Primi: return Unite(frasi, " ");
        case Cornice::Messaggio: return NellaCartella(cartella) + Unite(frasi, "\n");
        case Cornice::Barra: break;
    }
    return NellaCartella(cartella) + frasi.front();
}

std::string CorsaNonPartita(const std::string& cartella, int errore) {
    std::string testo = CartellaNonScrivibile(cartella, errore) + ".";
    testo[0] = 'N';  // comincia la frase
    return testo;
}

}  // namespace frasi
