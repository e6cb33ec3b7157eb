// Quel che dicono i controlli di primi sulla cartella.
#include "Frasi.h"

namespace frasi {

std::string NonDiUnIntervallo(const std::string& nome) {
    return Mostrabile(nome) + " non è il file di un intervallo (0, 1000001, 2000001, ..., " +
           std::to_string(intervalli::Inizio(limite::UltimoIndice())) +
           "): nessun controllo lo guarda e nessuna corsa lo scrive";
}

std::string InCorsoNonLacune(const std::vector<int64_t>& inCorso) {
    const int64_t n = int64_t(inCorso.size());
    std::vector<std::string> inizi;
    for (int64_t k : inCorso) inizi.push_back(std::to_string(intervalli::Inizio(k)));
    return Quanti(n, "intervallo", "intervalli") + " (" + Elenco(inizi, 3) + ") " +
           (n == 1 ? "è in corso" : "sono in corso") + " in una corsa ancora viva: non " +
           (n == 1 ? "è una lacuna" : "sono lacune") + ", e non " + (n == 1 ? "è stato guardato" : "sono stati guardati");
}

std::string ConsiglioRipara(int64_t quanti, const std::string& cartella) {
    const std::string ripara = ComandoPrimi("--ripara", cartella);
    if (quanti <= MASSIMO_DA_RIPARARE) return ripara + (quanti == 1 ? " lo rifà" : " li rifà");
    return "troppi da rifare tutti con " + ripara + ", una corsa ciascuno. " +
           ComandoPrimi("--ricalcola INIZIO", cartella) + " rifà soltanto quelli che servono; per cominciare lontano, " +
           ComandoPrimi("--da N") + " in una cartella nuova segna come saltati gli intervalli prima di N, "
           "che non sono lacune";
}

}  // namespace frasi
