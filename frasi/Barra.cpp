// Le frasi della barra di stato: la riparazione e le copie.
#include "FrasiBarra.h"

#include "Frasi.h"

namespace frasi::barra {
namespace {

// I tratti scritti per intero nella barra; gli altri li elenca primi.
constexpr size_t TRATTI_MOSTRATI = 4;

}  // namespace

// `errore` is an errno: 0 means there is nothing to report, and any other value adds the reason in
// parentheses.
std::string TestoCartella(const std::string& cartella, int errore) {
    std::string testo = "Cartella: " + Mostrabile(cartella);
    if (errore) testo += " (non ci si può scrivere: " + DescriviErrore(errore) + ")";
    return testo;
}

// Zero has a sentence of its own; the other counts go through Quanti, so 1 gives "1 corsa in
// corso" and 3 gives "3 corse in corso".
std::string TestoCorseInCorso(int quante) {
    return quante == 0 ? "Nessuna corsa in corso" : Quanti(quante, "corsa", "corse") + " in corso";
}

// A run that succeeded is described here. One that failed goes to CorsaFallita with
// Cornice::Barra, which keeps only the folder and the first sentence because the bar has a single
// line.
std::string TestoCorsaFinita(const FineCorsa& fine, const std::string& cartella) {
    const int64_t inizio = fine.inizioIntervallo.Intero64();
    if (Riuscito(fine.esito)) {
        // The base primes start at 0 and end at L, one number more than the others: with L at
        // 1000000, 0 ends at 1000000, and 1000001 ends at 2000000.
        const int64_t ultimo = inizio == 0 ? intervalli::L : inizio + intervalli::L - 1;
        std::string testo = "Corsa finita: ";
        if (inizio == 0) testo += "i primi base, ";
        testo += "intervallo " + std::to_string(inizio) + " - " + std::to_string(ultimo) + ", " +
                 Quanti(fine.primiScritti, "primo", "primi") + " in " + nomi::Primi(inizio) + ".";
        if (fine.sostituito) testo += " Il file c'era già, diverso dal calcolo: ora è giusto.";
        return testo;
    }
    return CorsaFallita(fine, Cornice::Barra, cartella);
}

std::string LacuneNonCercate(const std::string& perche) { return "Lacune non cercate: " + perche + "."; }

// `quanti` counts intervals while `tratti` holds ranges of indices, so the two differ: the ranges
// 3-3 and 5-7 are two items but four intervals. The limit is compared with the intervals, and a
// count equal to MASSIMO_DA_RIPARARE still gets the --ripara advice.
std::string LacuneTrovate(int64_t quanti, const std::vector<std::pair<int64_t, int64_t>>& tratti,
                          const std::string& cartella) {
    std::vector<std::string> voci;
    for (const auto& [primo, ultimo] : tratti) voci.push_back(Tratto(primo, ultimo));
    const std::string testo =
        Quanti(quanti, "intervallo", "intervalli") + " senza un file giusto (" + Elenco(voci, TRATTI_MOSTRATI) + "): ";
    if (quanti > MASSIMO_DA_RIPARARE)
        return testo + "troppi da rifare tutti; " + ComandoPrimi("--ricalcola INIZIO", cartella) +
               " rifà quelli che servono.";
    return testo + ComandoPrimi("--ripara", cartella) + (quanti == 1 ? " lo" : " li") + " rifà.";
}

std::string ComandoRipara(const std::string& cartella) { return RigaPrimi("--ripara", cartella); }

std::string RiparazioneInCorso(int64_t fatti, int64_t totali, const std::string& nome) {
    return "Riparazione: " + std::to_string(fatti) + " file su " + std::to_string(totali) + " (" + Mostrabile(nome) +
           ")";
}

// `fermata` changes the opening and the sentence for no files at all; the counts are told the same
// way, so a stopped repair still reports what it did. With 3 and 1 the text reads "3 file rifatti,
// 1 file non si è potuto rifare" followed by the reason.
std::string RiparazioneFinita(int64_t rifatti, int64_t nonRifatti, const std::string& perche, bool fermata) {
    std::string testo = fermata ? "Riparazione fermata: " : "Riparazione finita: ";
    if (rifatti == 0 && nonRifatti == 0) return testo + (fermata ? "nessun file rifatto." : "nessun file da rifare.");
    if (rifatti > 0) testo += Quanti(rifatti, "file rifatto", "file rifatti");
    if (nonRifatti > 0) {
        // The comma is needed only when the first count was written too.
        if (rifatti > 0) testo += ", ";
        testo += Quanti(nonRifatti, "file non si è potuto rifare", "file non si sono potuti rifare") + " (" + perche +
                 ")";
    }
    return testo + ".";
}

// `perche` comes without its full stop, which is added here.
std::string RiparazioneNonPartita(const std::string& perche) { return "Riparazione non partita: " + perche + "."; }

}  // namespace frasi::barra
