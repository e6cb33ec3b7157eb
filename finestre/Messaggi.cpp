// I testi delle finestre di messaggio: l'aiuto, le informazioni sul
// programma e quel che si dice di una corsa finita male.
#include "Messaggi.h"

#include "Frasi.h"
#include "versione.h"

namespace {

stringa Unisci(std::initializer_list<const char*> righe) {
    stringa testo;
    bool prima = true;
    for (const char* riga : righe) {
        if (!prima) testo += "\n";
        testo += riga;
        prima = false;
    }
    return testo;
}

}  // namespace

stringa TestoAiuto() {
    return Unisci({
        "Questo programma calcola i numeri primi facendo uso",
        "del crivello di Eratostene. In pratica ripete ciclicamente le seguenti operazioni: ",
        "",
        "1) crea una pagina di numeri consecutivi di 1000 elementi",
        "2) selezionando uno ad uno i numeri primi gia' calcolati elimina tutti quelli",
        "   della pagina che sono divisibili per quello scelto.",
        "3) aggiunge i numeri primi rimasti a quelli gia' calcolati.",
    });
}

stringa TestoAbout() {
    const std::string riconoscimento =
        std::string("Generatore Numeri Primi, realizzato dagli autori del progetto, versione ") + VERSIONE + " ";
    return Unisci({
        riconoscimento.c_str(),
        "",
        "   Copyright (C) 2026 - Distribuito con la licenza MIT",
        "",
        "   E-mail: generatore.primi@example.org",
    });
}

stringa TestoFineCorsa(const FineCorsa& fine, const std::string& cartella) {
    // Le corse interrotte o senza memoria le dice solo la barra.
    switch (fine.esito) {
        case Esito::FuoriIntervallo:
        case Esito::StatoNonValido:
        case Esito::ErroreFile: return stringa(frasi::CorsaFallita(fine, frasi::Cornice::Messaggio, cartella).c_str());
        default: return stringa("");
    }
}

stringa TestoCartellaNonScrivibile(const std::string& cartella, int errore) {
    return stringa(frasi::CorsaNonPartita(cartella, errore).c_str());
}
