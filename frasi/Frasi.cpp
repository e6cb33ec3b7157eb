#include "Frasi.h"

namespace frasi {
namespace {

std::string FuoriIntervallo() {
    return "lo stato in ultimo.txt non lascia un intervallo intero entro " + std::to_string(numeroGrande::MASSIMO) +
           ", il numero più grande che il programma sa trattare. Nessun intervallo è stato rivendicato e nessun "
           "file è stato scritto.";
}

}  // namespace

const char* Esito(::Esito esito) {
    switch (esito) {
        case ::Esito::InCorso: return "corsa non ancora finita";
        case ::Esito::Fatto: return "fatto";
        case ::Esito::PrimiBase: return "scritti i primi base in numeriPrimi0.txt";
        case ::Esito::Scritto: return "scritto il file dell'intervallo";
        case ::Esito::FuoriIntervallo: {
            static const std::string frase = "lo stato in ultimo.txt non lascia un intervallo entro " +
                                             std::to_string(numeroGrande::MASSIMO) + ", il massimo dei numeri";
            return frase.c_str();
        }
        case ::Esito::ErroreFile: return "un file non si è potuto leggere o scrivere";
        case ::Esito::StatoNonValido: return "ultimo.txt non contiene uno stato valido";
        case ::Esito::InizioNonValido: return "non è l'inizio di un intervallo (0, 1000001, 2000001, ...)";
        case ::Esito::NonRivendicato: return "l'intervallo non è ancora stato rivendicato in ultimo.txt";
        case ::Esito::SaltoNonValido: return "non si può saltare lì";
        case ::Esito::Interrotta: return "corsa interrotta prima di scrivere il suo file";
        case ::Esito::MemoriaEsaurita: return "memoria esaurita";
    }
    return "esito sconosciuto";
}

std::string ContenutoDelloStato() {
    return "Deve contenere solo la fine dell'ultimo intervallo rivendicato, un multiplo di " +
           std::to_string(intervalli::L) + " come 2000000";
}

std::string StatoNonAccettato(::Esito esito, const std::string& motivo) {
    switch (esito) {
        case ::Esito::FuoriIntervallo: return FuoriIntervallo();
        case ::Esito::StatoNonValido:
            return "ultimo.txt non è valido: " + motivo + ". " + ContenutoDelloStato() +
                   ", al più seguito da un a capo; senza il file si riparte dai primi base. " +
                   "Nessun intervallo è stato rivendicato e nessun file è cambiato.";
        default: return motivo + ".";
    }
}

std::string SaltoRifiutato(int64_t da, const Salto& salto) {
    const std::string n = std::to_string(da);
    switch (salto.perche) {
        case ::SaltoRifiutato::NonMultiplo: return n + " non è un multiplo di " + std::to_string(intervalli::L);
        case ::SaltoRifiutato::SenzaPrimiBase: return "prima vanno calcolati i primi base";
        case ::SaltoRifiutato::PrimaDelloStato: break;
    }
    return n + " è prima dello stato, " + std::to_string(salto.ultimo) + ": quegli intervalli sono già rivendicati";
}

}  // namespace frasi
