// Quel che dicono i controlli di primi sulla cartella.
#include "Frasi.h"
#include "FrasiPrimi.h"

namespace frasi {

// `perche` must come without a full stop: it is added here, before the fixed sentence that nothing
// was checked.
std::string NienteControllato(const std::string& perche) { return perche + ". " + NESSUNO_CONTROLLATO; }

// The last start in the list is computed from the last index, so it follows the program's limit,
// while the first ones are plain examples.
std::string NonDiUnIntervallo(const std::string& nome) {
    return Mostrabile(nome) + " non è il file di un intervallo (0, 1000001, 2000001, ..., " +
           std::to_string(intervalli::Inizio(limite::UltimoIndice())) +
           "): nessun controllo lo guarda e nessuna corsa lo scrive";
}

// `inCorso` holds indices, which Inizio turns into the starts shown to the user. At most three are
// listed, while the count covers them all.
std::string InCorsoNonLacune(const std::vector<int64_t>& inCorso) {
    const int64_t n = int64_t(inCorso.size());
    std::vector<std::string> inizi;
    for (int64_t k : inCorso) inizi.push_back(std::to_string(intervalli::Inizio(k)));
    return Quanti(n, "intervallo", "intervalli") + " (" + Elenco(inizi, 3) + ") " +
           (n == 1 ? "è in corso" : "sono in corso") + " in una corsa ancora viva: non " +
           (n == 1 ? "è una lacuna" : "sono lacune") + ", e non " + (n == 1 ? "è stato guardato" : "sono stati guardati");
}

// Up to and including MASSIMO_DA_RIPARARE the advice is --ripara; beyond it the text turns to
// redoing only what is needed. No full stop at the end: the callers add it or go on with the
// sentence.
std::string ConsiglioRipara(int64_t quanti, const std::string& cartella) {
    const std::string ripara = ComandoPrimi("--ripara", cartella);
    if (quanti <= MASSIMO_DA_RIPARARE) return ripara + (quanti == 1 ? " lo rifà" : " li rifà");
    return "troppi da rifare tutti con " + ripara + ", una corsa ciascuno. " +
           ComandoPrimi("--ricalcola INIZIO", cartella) + " rifà soltanto quelli che servono; per cominciare lontano, " +
           ComandoPrimi("--da N") + " in una cartella nuova segna come saltati gli intervalli prima di N, "
           "che non sono lacune";
}

}  // namespace frasi

// ---- Le righe e i riassunti di primi --lacune, --verifica e --ripara ----

namespace frasi::primi {
namespace {

std::string NomeDi(int64_t indice) { return nomi::Primi(intervalli::Inizio(indice)); }

}  // namespace

// Both ends are included, so indices 3 and 7 make 7 - 3 + 1 = 5 files. A single index gives the
// bare name.
std::string NomiDi(int64_t primo, int64_t ultimo) {
    if (primo == ultimo) return NomeDi(primo);
    return NomeDi(primo) + " - " + NomeDi(ultimo) + " (" + std::to_string(ultimo - primo + 1) + " file)";
}

std::string Guasto(int64_t k, controllo::Difetto d) { return NomeDi(k) + " " + Spiega(d); }

// `guasti` has one ready phrase per damaged file, so its size is also their number: 2 missing and
// 1 damaged make 3 for the advice, while at most five of the damaged ones are listed.
std::string LacuneTrovate(int64_t senzaFile, const std::vector<std::string>& guasti, const std::string& cartella) {
    const int64_t cattivi = senzaFile + int64_t(guasti.size());
    std::string riassunto = Quanti(senzaFile, "intervallo", "intervalli") + " senza file";
    if (!guasti.empty())
        riassunto += ", " + Quanti(int64_t(guasti.size()), "file guasto", "file guasti") + " (" + Elenco(guasti, 5) + ")";
    // Past the limit the advice opens with "troppi da rifare" and so follows a colon; otherwise it
    // opens with a command and starts a new sentence. The test must stay the same as the one in
    // ConsiglioRipara, or punctuation and text no longer fit.
    if (cattivi > MASSIMO_DA_RIPARARE) return riassunto + ": " + ConsiglioRipara(cattivi, cartella) + ".";
    return riassunto + ". " + ConsiglioRipara(cattivi, cartella) + "; " + ComandoPrimi("--verifica", cartella) +
           " confronta anche ogni file con il calcolo.";
}

std::string NessunaLacuna(int64_t guardati) {
    return "nessuna lacuna, " + Quanti(guardati, "file ben fatto", "file ben fatti") + ".";
}

std::string Mancanti(int64_t primo, int64_t ultimo) { return NomiDi(primo, ultimo) + ": manca"; }

// `tutti` covers the whole range: one file not redone is enough for "non tutti rifatti", without
// saying which.
std::string MancantiRifatti(int64_t primo, int64_t ultimo, bool tutti) {
    return NomiDi(primo, ultimo) + ": manca, " + (tutti ? "rifatto" : "non tutti rifatti");
}

std::string Difettoso(int64_t k, controllo::Difetto d, bool rifatto) {
    return NomeDi(k) + ": " + Spiega(d) + (rifatto ? ", rifatto" : "");
}

// The std::string at the start is needed: two char pointers cannot be added.
std::string Verificando(bool ripara, int64_t fatti, int64_t totali, int64_t k) {
    return std::string("primi: ") + (ripara ? "riparazione" : "verifica") + ", " + std::to_string(fatti) +
           " file su " + std::to_string(totali) + " (" + NomeDi(k) + ")";
}

std::string NonRifatti(int64_t quanti) {
    return std::to_string(quanti) + (quanti == 1 ? " file non si è potuto rifare." : " file non si sono potuti rifare.");
}

std::string Rifatti(int64_t quanti) {
    return Quanti(quanti, "file rifatto, ora è giusto", "file rifatti, ora tutti giusti") + ".";
}

std::string TuttiGiusti(int64_t totali, bool ripara) {
    return Quanti(totali, "file giusto", "file giusti") + (ripara ? ", nessuno da rifare." : ".");
}

std::string NonGiusti(int64_t sbagliati, int64_t totali, const std::string& cartella) {
    return std::to_string(sbagliati) + " file su " + std::to_string(totali) +
           (sbagliati == 1 ? " non è giusto: " : " non sono giusti: ") + ConsiglioRipara(sbagliati, cartella) + ".";
}

}  // namespace frasi::primi
