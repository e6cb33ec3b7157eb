// I testi delle finestre di messaggio: l'aiuto, le informazioni sul
// programma e quel che si dice di una corsa finita male.
#include "Messaggi.h"

#include "Frasi.h"
#include "versione.h"

stringa TestoAiuto() { return stringa(frasi::finestra::Aiuto().c_str()); }

stringa TestoAbout() { return stringa(frasi::finestra::About(VERSIONE).c_str()); }

stringa TestoFineCorsa(const FineCorsa& fine, const std::string& cartella) {
    // Le altre fini (riuscite, interrotte, senza memoria, la prova fallita) le dice solo la barra.
    switch (fine.esito) {
        case Esito::FuoriIntervallo:
        case Esito::StatoNonValido:
        case Esito::ErroreFile:
        case Esito::NonRivendicabile: return stringa(frasi::CorsaFallita(fine, frasi::Cornice::Messaggio, cartella).c_str());
        default: return stringa("");
    }
}

stringa TestoCartellaNonScrivibile(const std::string& cartella, int errore) {
    return stringa(frasi::CorsaNonPartita(cartella, errore).c_str());
}
