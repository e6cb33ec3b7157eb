// Quel che la finestra dice dal menu Help e quando si chiude con delle
// corse in corso.
#include "Frasi.h"

namespace frasi {

namespace finestra {

// The line breaks are part of the text, and the indented lines continue the numbered point above
// them, so rewording a point means breaking its lines again by hand.
std::string Aiuto() {
    return "Questo programma calcola i numeri primi facendo uso\n"
           "del crivello di Eratostene. In pratica ripete ciclicamente le seguenti operazioni: \n"
           "\n"
           "1) crea una pagina di numeri consecutivi di 1000 elementi\n"
           "2) selezionando uno ad uno i numeri primi gia' calcolati elimina tutti quelli\n"
           "   della pagina che sono divisibili per quello scelto.\n"
           "3) aggiunge i numeri primi rimasti a quelli gia' calcolati.";
}

std::string About(const std::string& versione) {
    return "Generatore Numeri Primi, realizzato dagli autori del progetto, versione " + versione +
           " \n"
           "\n"
           "   Copyright (C) 2026 - Distribuito con la licenza MIT\n"
           "\n"
           "   E-mail: generatore.primi@example.org";
}

}  // namespace finestra

// The singular is a whole sentence of its own because the verb, the possessive and the pronoun
// change along with the noun, which Quanti alone could not do.
std::string CorseCheFiniscono(int quante) {
    if (quante == 1) return "Una corsa finisce il suo intervallo: il programma si chiude quando ne ha scritto il file.";
    return std::to_string(quante) +
           " corse finiscono i loro intervalli: il programma si chiude quando ne hanno scritto i file.";
}

// `inizi` holds the starts of the intervals, not their indices, and must have at least one: there
// is no wording for an empty list. Article, verb, ending and pronoun all follow `uno`, so 5000001
// alone gives "L'intervallo 5000001 resta rivendicato senza file", and two starts give "Gli
// intervalli ... restano rivendicati".
std::string RestanoSenzaFile(const std::vector<int64_t>& inizi, const std::string& cartella) {
    const bool uno = inizi.size() == 1;
    std::vector<std::string> voci;
    for (int64_t inizio : inizi) voci.push_back(std::to_string(inizio));
    const std::string elenco = Elenco(voci);
    const std::string comando = "\"primi " + (cartella.empty() ? "" : "-C " + cartella + " ") + "--ripara\"";
    return std::string(uno ? "L'intervallo " : "Gli intervalli ") + elenco + (uno ? " resta" : " restano") +
           " rivendicat" + (uno ? "o" : "i") + " senza file: " + comando + (uno ? " lo" : " li") + " rifà.";
}

}  // namespace frasi
