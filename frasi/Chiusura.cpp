// Quel che la finestra dice quando si chiude con delle corse in corso.
#include "Frasi.h"

namespace frasi {

std::string CorseCheFiniscono(int quante) {
    if (quante == 1) return "Una corsa finisce il suo intervallo: il programma si chiude quando ne ha scritto il file.";
    return std::to_string(quante) +
           " corse finiscono i loro intervalli: il programma si chiude quando ne hanno scritto i file.";
}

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
