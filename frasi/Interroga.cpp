// Le righe di primi --stato.
#include "Frasi.h"
#include "FrasiPrimi.h"

namespace frasi::primi {

// Formats the status report one labelled line at a time, each function returning its text with the
// line feed included. They hold no state and read no files: the caller passes in counts, indices
// and the folder's state, and can join the results directly.
std::string RigaCartella(const std::string& cartella) { return "cartella: " + cartella + "\n"; }

std::string RigaStato(const StatoCartella& s) {
    std::string riga = "stato: ";
    // The order matters: a folder without a state file is reported as a fresh start before
    // acceptance or the outcome is looked at. The last branch covers the remaining outcomes with
    // the engine's own reason.
    if (s.senzaFile) riga += "nessuno (ultimo.txt non c'è): la prima corsa calcola i primi base";
    else if (s.Accettato())
        riga += std::to_string(s.ultimo) + ", " +
                Quanti(intervalli::Rivendicati(s.ultimo), "intervallo rivendicato", "intervalli rivendicati");
    else if (s.esito == ::Esito::FuoriIntervallo) riga += OltreIlMassimo();
    else if (s.esito == ::Esito::StatoNonValido) riga += StatoNonValido(s.motivo);
    else riga += Spiega(s.motivo);
    return riga + "\n";
}

std::string RigaUltimoFile(int64_t k) {
    // A negative index means no file, and returning here keeps it out of the interval arithmetic.
    if (k < 0) return "ultimo file: nessuno\n";
    return "ultimo file: " + nomi::Primi(intervalli::Inizio(k)) + ", intervallo " +
           std::to_string(intervalli::Inizio(k)) + "-" + std::to_string(intervalli::Fine(k)) + "\n";
}

// Zero and negative differ for the missing files: 0 is still printed, -1 drops the item. So 5, 2,
// -1 gives "5 presenti (2 oltre lo stato)" and nothing after it.
std::string RigaFile(int64_t presenti, int64_t oltre, int64_t mancanti) {
    std::string riga = "file dei primi: " + Quanti(presenti, "presente", "presenti");
    if (oltre > 0) riga += " (" + std::to_string(oltre) + " oltre lo stato)";
    if (mancanti >= 0) riga += ", " + Quanti(mancanti, "mancante", "mancanti");
    return riga + "\n";
}

std::string RigaAltri(const std::vector<std::string>& estranei) {
    if (estranei.empty()) return "";
    // Only the first name is shown, but the number counts them all: three strangers give "3
    // (a.txt, ...)".
    return "altri file: " + std::to_string(estranei.size()) + " (" + Elenco(estranei, 1) + ") che nessuna corsa scrive\n";
}

// An invalid skip file takes precedence, and the stretches are then ignored.
std::string RigaSaltati(const std::optional<motivi::Saltati>& nonValidi, const std::vector<saltati::Scavalcati>& tratti) {
    if (nonValidi) return "saltati: " + Spiega(*nonValidi) + "\n";
    if (tratti.empty()) return "saltati: nessuno\n";
    int64_t quanti = 0;
    std::vector<std::string> voci;
    for (const saltati::Scavalcati& t : tratti) {
        // Both ends are included, hence the + 1: indices 5 to 8 are 4 intervals. The total covers
        // every stretch, even those the list below cuts off after three.
        quanti += t.ultimo - t.primo + 1;
        voci.push_back(Tratto(t.primo, t.ultimo));
    }
    return "saltati: " + Quanti(quanti, "intervallo", "intervalli") + " in saltati.txt (" + Elenco(voci, 3) + ")\n";
}

std::string RigaSpazio(int64_t byte, int64_t disco) {
    // Converting to double before dividing keeps the fraction: 1572864 bytes on disk become "1,5
    // MiB".
    return "spazio: " + std::to_string(byte) + " byte nei file dei primi, " + std::to_string(disco) + " sul disco (" +
           Decimale(double(disco) / (1 << 20)) + " MiB)\n";
}

}  // namespace frasi::primi
