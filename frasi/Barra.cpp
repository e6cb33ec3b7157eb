// Le frasi della barra di stato: la riparazione e le copie.
#include "FrasiBarra.h"

#include "Frasi.h"

namespace frasi::barra {

std::string ComandoRipara(const std::string& cartella) { return RigaPrimi("--ripara", cartella); }

std::string RiparazioneInCorso(int64_t fatti, int64_t totali, const std::string& nome) {
    return "Riparazione: " + std::to_string(fatti) + " file su " + std::to_string(totali) + " (" + Mostrabile(nome) +
           ")";
}

std::string RiparazioneFinita(int64_t rifatti, int64_t nonRifatti, const std::string& perche, bool fermata) {
    std::string testo = fermata ? "Riparazione fermata: " : "Riparazione finita: ";
    if (rifatti == 0 && nonRifatti == 0) return testo + (fermata ? "nessun file rifatto." : "nessun file da rifare.");
    if (rifatti > 0) testo += Quanti(rifatti, "file rifatto", "file rifatti");
    if (nonRifatti > 0) {
        if (rifatti > 0) testo += ", ";
        testo += Quanti(nonRifatti, "file non si è potuto rifare", "file non si sono potuti rifare") + " (" + perche +
                 ")";
    }
    return testo + ".";
}

std::string RiparazioneNonPartita(const std::string& perche) { return "Riparazione non partita: " + perche + "."; }

}  // namespace frasi::barra
