// Le frasi degli esiti, per i messaggi all'utente.
#include "Esito.h"

#include <string>

#include "numeroGrande.h"

// Maps each outcome to a constant phrase for the user; the returned pointer stays valid after the
// call and the caller must not free it.
const char* DescriviEsito(Esito esito) {
    switch (esito) {
        case Esito::InCorso: return "corsa non ancora finita";
        case Esito::PrimiBase: return "scritti i primi base in numeriPrimi0.txt";
        case Esito::Scritto: return "scritto il file dell'intervallo";
        case Esito::FuoriIntervallo: {
            // Built on the first call because it includes MASSIMO; being static, the string
            // outlives the return, so c_str() does not dangle.
            static const std::string frase = "lo stato in ultimo.txt non lascia un intervallo entro " +
                                             std::to_string(numeroGrande::MASSIMO) + ", il massimo dei numeri";
            return frase.c_str();
        }
        case Esito::ErroreFile: return "un file non si è potuto leggere o scrivere";
        case Esito::StatoNonValido: return "ultimo.txt non contiene uno stato valido";
        case Esito::InizioNonValido: return "non è l'inizio di un intervallo (0, 1000001, 2000001, ...)";
        case Esito::NonRivendicato: return "l'intervallo non è ancora stato rivendicato in ultimo.txt";
        case Esito::SaltoNonValido: return "non si può saltare lì";
        case Esito::Interrotta: return "corsa interrotta prima di scrivere il suo file";
        case Esito::MemoriaEsaurita: return "memoria esaurita";
    }
    // Reached only by a value without a case above; with no default, compilers can warn when a new
    // Esito lacks its phrase.
    return "esito sconosciuto";
}
