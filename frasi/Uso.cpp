// Le opzioni date male e la cartella di -C, con le stesse parole per primi
// e per generatore.
#include "Frasi.h"
#include "FrasiUso.h"

namespace frasi::uso {
namespace {

std::string Valore(const std::string& testo) { return "\"" + Mostrabile(testo) + "\""; }

}  // namespace

// The other functions here return a bare message, with no program name and no newline; this one
// adds both, plus the hint about --help. With "x" and "m" the first line is "x: m".
std::string Errore(const std::string& programma, const std::string& messaggio) {
    return programma + ": " + messaggio + "\nUsa \"" + programma + " --help\" per le opzioni.\n";
}

std::string SenzaValore(const std::string& nome, const std::string& valore) {
    return "l'opzione " + nome + " non prende un valore (" + Valore(valore) + ").";
}

std::string DataPiuVolte(const std::string& nome) { return "l'opzione " + nome + " è data più di una volta."; }

std::string MancanoAeB(const std::string& nome) { return "all'opzione " + nome + " mancano i valori, A e B."; }

std::string MancaIlValore(const std::string& nome) { return "all'opzione " + nome + " manca il valore."; }

// Arguments are joined by single spaces without quotes, so {"a", "b"} ends the message with "a b".
// An empty list would leave nothing after the colon.
std::string NonPrevisti(const std::vector<std::string>& argomenti) {
    std::string extra;
    // The separator depends on the text gathered so far, not on the index, which keeps a space
    // from opening the list.
    for (const std::string& a : argomenti) extra += (extra.empty() ? "" : " ") + Mostrabile(a);
    return "opzione o argomento non previsto: " + extra;
}

std::string NonValide(const std::string& testo) { return "opzioni non valide (" + Mostrabile(testo) + ")."; }

std::string CartellaInesistente(const std::string& cartella) {
    return "la cartella " + Valore(cartella) + " non esiste.";
}

// errore is the error number that DescriviErrore turns into words, so the caller must save it
// before another call can overwrite it.
std::string CartellaInaccessibile(const std::string& cartella, int errore) {
    return "la cartella " + Valore(cartella) + " non è accessibile: " + DescriviErrore(errore) + ".";
}

std::string NonUnaCartella(const std::string& cartella) { return Valore(cartella) + " non è una cartella."; }

std::string CartellaNonSiEntra(const std::string& cartella, int errore) {
    return "impossibile entrare nella cartella " + Valore(cartella) + ": " + DescriviErrore(errore) + ".";
}

}  // namespace frasi::uso
