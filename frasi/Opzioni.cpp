// Le opzioni di primi date male, e quel che dicono --ricalcola e --da.
#include "Frasi.h"
#include "FrasiPrimi.h"

namespace frasi::primi {

// Mostrabile runs before the quotes are added, so the quotes themselves never go through it. Free
// text that the user typed as a value enters the messages below through here.
std::string Valore(const std::string& testo) { return "\"" + Mostrabile(testo) + "\""; }

// The upper bound comes from limite::UltimoIndice(), so it follows that limit by itself; the
// multiple and the two examples are written by hand and must agree with the length of an interval.
std::string RicalcolaVuoleUnInizio(const std::string& valore) {
    return "--ricalcola vuole l'inizio di un intervallo: 1 più un multiplo di 1000000 (1000001, 2000001, ..., fino "
           "a " + std::to_string(intervalli::Inizio(limite::UltimoIndice())) +
           "), oppure 0 per i primi base; non " + Valore(valore) + ".";
}

std::string SoloConLeCorse(const std::string& comando) {
    return "-n, -j e --da vanno solo con le corse, non con " + comando + ".";
}

std::string CorseNonValide(const std::string& valore, int64_t massimo) {
    return "-n/--corse vuole un numero intero di corse, da 1 a " + std::to_string(massimo) + ", non " +
           Valore(valore) + ".";
}

std::string InsiemeNonValido(const std::string& valore, int64_t massimo) {
    return "-j/--insieme vuole un numero intero di corse insieme, da 1 a " + std::to_string(massimo) + ", non " +
           Valore(valore) + ".";
}

std::string DaNonValido(const std::string& valore) {
    return "--da vuole un multiplo di 1000000 (per esempio 5000000), non " + Valore(valore) + ".";
}

// The last index appears in two forms: Inizio gives where that interval starts, StatoPrima the
// largest value the message allows for --da. They are not interchangeable, because starts are 1
// plus a multiple of 1000000 while --da takes the multiple itself.
std::string DaOltreLUltimo(int64_t da) {
    return "--da " + std::to_string(da) + " va oltre l'ultimo intervallo, da " +
           std::to_string(intervalli::Inizio(limite::UltimoIndice())) + ": --da vuole al più " +
           std::to_string(intervalli::StatoPrima(limite::UltimoIndice())) + ".";
}

std::string TrattoNonValido(const char* opzione, size_t valori, const std::string& dati) {
    const std::string vuole =
        std::string(opzione) + " vuole due numeri interi, A e B, da 0 a " + std::to_string(numeroGrande::MASSIMO);
    if (valori > 2) return vuole + ": " + std::to_string(valori) + " valori sono troppi (" + Valore(dati) + ").";
    // Only 0 or 1 values get here, and the data are left out. With 3 values the line above has
    // already returned their count and text; with exactly 2 the count is right, so the last line
    // quotes the content.
    if (valori != 2) return vuole + ".";
    return vuole + ", non " + Valore(dati) + ".";
}

std::string Sostituito(int64_t inizio) {
    return nomi::Primi(inizio) + " c'era già ma era diverso dal calcolo: sostituito con quello giusto.";
}

std::string NonAncoraRivendicato(int64_t inizio, const StatoCartella& s) {
    // senzaFile is tested first, so s.ultimo is not printed as if it had been read when there is
    // no ultimo.txt.
    return "l'intervallo " + std::to_string(inizio) + " non è ancora stato rivendicato (ultimo.txt: " +
           (s.senzaFile ? "assente" : std::to_string(s.ultimo)) + "): lo calcolerà una corsa normale.";
}

std::string RicalcoloFallito(int64_t inizio, const FineCorsa& fine) {
    switch (fine.esito) {
        // This sentence is returned as it comes, while the other two cases add the full stop
        // themselves.
        case ::Esito::StatoNonValido: return StatoNonAccettato(fine.esito, fine.motivo);
        case ::Esito::FuoriIntervallo: return IntervalloOltreIlMassimo(inizio) + ".";
        default: return "impossibile calcolare " + nomi::Primi(inizio) + ": " + Perche(fine.esito, fine.motivo) + ".";
    }
}

std::string DaRifiutato(int64_t da, const Salto& salto) {
    return "--da " + std::to_string(da) + ": " + SaltoRifiutato(da, salto) + ". Nulla è cambiato.";
}

std::string MemoriaEsaurita(const std::string& cartella) {
    return "memoria esaurita: il sistema non ne concede abbastanza (ulimit -v, o -j troppo alto). I file già "
           "scritti sono interi; un intervallo rivendicato senza file lo trova " +
           ComandoPrimi("--lacune", cartella) + ".";
}

std::string StdoutNonScritto(int errore) {
    // An errore of 0 means no known cause, and the colon goes away with it. The parentheses are
    // needed: + binds tighter than ?:, so without them errore would be added to the literal and
    // end up in the condition.
    return "impossibile scrivere su standard output" + (errore ? ": " + DescriviErrore(errore) : std::string()) + ".";
}

}  // namespace frasi::primi
