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
    return stringa(frasi::FineCorsaNellaFinestra(fine, cartella).c_str());
}

stringa TestoCartellaNonScrivibile(const std::string& cartella, int errore) {
    std::string testo = frasi::CartellaNonScrivibile(cartella, errore);
    testo[0] = 'N';  // comincia la frase
    return stringa(testo.c_str()) + ".\n" + frasi::NESSUNO_RIVENDICATO;
}
