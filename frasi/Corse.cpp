// Com'e' finita una corsa, detto da primi e dalla finestra.
#include "Frasi.h"

namespace frasi {

std::string CorsaFallita(int indice, const FineCorsa& f, const std::string& cartella) {
    const int64_t inizio = f.inizioIntervallo.Intero64();
    const std::string perche = Perche(f.esito, f.motivo);
    switch (f.esito) {
        case ::Esito::FuoriIntervallo:
        case ::Esito::StatoNonValido: return StatoNonAccettato(f.esito, f.motivo);
        case ::Esito::InCorso: return "la corsa " + std::to_string(indice + 1) + " non è finita: " + perche + ".";
        default: break;
    }
    const auto rimedio = [&cartella](int64_t da) {
        return "Risolto il problema, " + ComandoPrimi("--ricalcola " + std::to_string(da), cartella) +
               (da == 0 ? " li" : " lo") + " calcola.";
    };
    // Prima della rivendicazione non c'e' nulla da rifare: solo il perche'.
    if (!f.rivendicato) return "una corsa non è partita: " + perche + ". " + NESSUNO_RIVENDICATO;
    const std::string intervallo = "la corsa dell'intervallo " + std::to_string(inizio);
    if (inizio == 0) return "una corsa non ha scritto i primi base: " + perche + ". " + rimedio(0);
    if (f.fileScritto) return intervallo + " ha scritto il suo file, ma non i primi base: " + perche + ". " + rimedio(0);
    return intervallo + " non ha scritto il suo file: " + perche + ". L'intervallo resta rivendicato. " + rimedio(inizio);
}

std::string FineCorsaNellaFinestra(const FineCorsa& fine, const std::string& cartella) {
    // Con la cartella: la stessa corsa altrove troverebbe altri file.
    const std::string dove = " nella cartella \"" + Mostrabile(cartella) + "\": ";
    switch (fine.esito) {
        case ::Esito::FuoriIntervallo: return "Nessun nuovo intervallo" + dove + OltreIlMassimo() + ".";
        case ::Esito::StatoNonValido:
            return "Nessun nuovo intervallo" + dove + StatoNonValido(fine.motivo) + ".\n" + ContenutoDelloStato() +
                   ".\nNessun file è cambiato.";
        case ::Esito::ErroreFile:
        case ::Esito::NonRivendicabile: {
            std::string testo = "Errore" + dove + Esito(fine.esito);
            if (fine.rivendicato && fine.inizioIntervallo > 0)
                testo += " (intervallo che inizia da " + std::to_string(fine.inizioIntervallo.Intero64()) + ")";
            testo += ".";
            // Quale file e perche': senza, l'utente non saprebbe che cosa rimediare.
            if (Detto(fine.motivo)) testo += "\n" + Motivo(fine.motivo) + ".";
            if (!fine.rivendicato) testo += std::string("\n") + NESSUNO_RIVENDICATO;
            return testo;
        }
        default: return "";
    }
}

}  // namespace frasi
