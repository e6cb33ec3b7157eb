// L'aiuto di primi: una riga per opzione e le note in fondo.
#include "FrasiPrimi.h"

#include <string_view>

namespace frasi::primi {
namespace {

// Voce pairs an option with its help. Keeping opzione as a string_view lets AiutoDi compare it
// with a std::string by content, where two plain char pointers would compare addresses.
struct Voce {
    std::string_view opzione;
    const char* aiuto;
};

// Each entry is one string, split over adjacent literals only to keep the lines short; the
// compiler joins them with nothing in between, so a piece that ends inside a sentence must keep
// its final space. The 1000000 of --da is written out by hand, while other messages take the
// length from intervalli::L: a change of L has to be repeated here.
constexpr Voce AIUTI[] = {
    {"--corse", "Esegue N corse, ognuna sull'intervallo seguente (predefinito: 1)"},
    {"--insieme", "Al massimo J corse insieme (predefinito: i core della macchina)"},
    {"--cartella", "Lavora nella cartella DIR invece che in quella corrente"},
    {"--da",
     "Comincia da N, un multiplo di 1000000 non prima dello stato: la prossima corsa prende "
     "l'intervallo da N+1 a N+1000000. Gli intervalli saltati finiscono in saltati.txt e non "
     "sono lacune. In una cartella vuota prima si calcolano i primi base"},
    {"--silenzioso",
     "Nessuna riga di avanzamento, di riassunto o dei file rifatti da --ripara; i risultati "
     "(--elenca, --conta, --lacune, --verifica) e gli errori si scrivono lo stesso"},
    {"--dettagli",
     "Alla fine una riga di riassunto anche senza terminale (anche per --lacune, --verifica e "
     "--ripara quando va tutto bene)"},
    {"--lacune",
     "Elenca gli intervalli rivendicati senza un file giusto (mancante, vuoto, troncato o "
     "malformato): una riga per tratto, INIZIO o PRIMO-ULTIMO (0 per i primi base). Legge ogni "
     "file una volta, senza ricalcolare nulla"},
    {"--verifica",
     "Confronta ogni file fino allo stato con il calcolo, byte per byte, e stampa quelli che non "
     "sono giusti con il motivo (manca, vuoto, troncato, malformato, diverso, illeggibile). Esce con 0 solo "
     "se sono tutti giusti"},
    {"--ripara", "Come --verifica, ma rifà ogni file che manca o non è giusto"},
    {"--ricalcola",
     "Calcola nel suo file l'intervallo che inizia a INIZIO (0 per i primi base), senza "
     "toccare ultimo.txt: un file uguale resta, uno diverso si sostituisce"},
    {"--stato",
     "Riassume la cartella: lo stato, l'ultimo file, i file presenti e mancanti, i tratti "
     "saltati, lo spazio sul disco"},
    {"--conta", "Quanti sono i primi p con A <= p <= B, come per --elenca"},
};

}  // namespace

// --elenca has its own branch because its text ends with numeroGrande::MASSIMO turned into digits
// at run time, which a constexpr table of plain literals cannot hold.
std::string AiutoDi(const std::string& opzione) {
    if (opzione == "--elenca")
        return "Scrive i primi p con A <= p <= B, uno per riga, una volta ciascuno, calcolati senza "
               "leggere i file della cartella. Fino a " +
               std::to_string(numeroGrande::MASSIMO);
    // The search is linear and needs an exact match, leading dashes included: "--conta" is found,
    // "conta" is not.
    for (const Voce& v : AIUTI)
        if (v.opzione == opzione) return v.aiuto;
    // Reached when no entry matches: an unknown option raises no error here.
    return "";
}

// The paragraphs are divided by "\n\n" and the last one ends without a newline. The text states
// rules that hold elsewhere in the program, such as the exit codes 0, 1 and 2, the values of
// GNP_ISA and what ultimo.txt may contain, so a change to one of those rules has to be carried
// over here by hand.
std::string NoteDellAiuto() {
    // The 1000000 here is also a literal, separate from intervalli::L.
    return "ultimo.txt deve contenere solo cifre, un multiplo di 1000000, al più seguito da un a capo; senza il "
           "file si comincia dai primi base. Con qualunque altro contenuto nessuna corsa parte e nulla "
           "cambia.\n\n"
           "Una corsa non allunga mai un file: se il file del suo intervallo c'è già ed è uguale resta, se è "
           "diverso lo sostituisce e lo dice. Un disco pieno o un errore di scrittura non lasciano file a metà; "
           "un'interruzione di corrente può lasciare un file vuoto o troncato, o riportare indietro ultimo.txt: "
           "--lacune e --verifica li trovano, --ripara li rifà.\n\n"
           "--stato, --elenca e --conta non rivendicano nulla e non scrivono file. I file vicini condividono "
           "qualche primo: per contarli o elencarli una volta sola ci sono --elenca e --conta.\n\n"
           "Su un terminale una riga mostra l'intervallo e la pagina di una corsa in corso, e alla fine un "
           "riassunto; interrotto, primi dice quali intervalli restano senza file. I comandi consigliati nei "
           "messaggi hanno -C con la cartella, scritta per la shell, quando non è quella corrente.\n\n"
           "I numeri si scrivono anche come 1e12 o 25E11, 10^12 o 2^40, 1_000_000: interi, senza segno né "
           "punto.\n\n"
           "GNP_ISA=avx512, avx2 o scalare fa usare al crivello solo le estensioni del processore di quella "
           "via; una via che il processore non ha, o un altro valore, esce con 2 prima di ogni corsa.\n\n"
           "Esce con 0 quando ogni corsa ha scritto il suo file (o i controlli sono andati bene), con 1 dopo "
           "un errore, una lacuna di --lacune o un file non giusto di --verifica, e con 2 per opzioni sbagliate. "
           "Se chi legge chiude la pipe (head), primi finisce in silenzio per SIGPIPE; le corse prima smettono "
           "come per Ctrl-C.";
}

}  // namespace frasi::primi
