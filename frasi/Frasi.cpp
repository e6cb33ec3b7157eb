/*
 * Turns the outcomes, motives and defects that the program passes around as enums and structs into
 * Italian sentences. A motive is visited by its type: Dettaglio gives the bare reason, Spiega a
 * phrase that stands by itself, and Perche falls back on the outcome when there is no motive. The
 * helpers for each kind return fragments without a full stop, so that the callers can put them in
 * parentheses or after a colon. StatoRifiutato then builds whole sentences in order, closing with
 * what was not done, and NonAccettato joins them into one text.
 */
#include "Frasi.h"

namespace frasi {
namespace {

// Che cosa puo' non passare la prova di un testo di primi.
constexpr const char* PROVA = "il calcolo non ha passato la prova";
// Kept apart from PROVA because the message for ProvaFallita puts words between the two.
constexpr const char* PROVA_PERCHE = "(un numero non primo, o divisori che non arrivano alla radice)";

// Takes the number as text because the digits read from ultimo.txt may be too many for an integer,
// and DelloStato may have shortened them.
std::string NonMultiplo(const std::string& numero) {
    return numero + " non è un multiplo di " + std::to_string(intervalli::L);
}

// Un carattere come l'utente lo riconosce nel suo editor.
std::string Mostra(char c) {
    // Space and the common control characters go first: between quotes they would be invisible or
    // break the line.
    switch (c) {
        case ' ': return "uno spazio";
        case '\t': return "un TAB";
        case '\r': return "un CR";
        case '\n': return "un a capo";
        default: break;
    }
    // char may be signed: without the conversion a byte from 128 up would be negative and give a
    // wrong index into the hexadecimal digits.
    const auto u = static_cast<unsigned char>(c);
    // Bytes outside printable ASCII are shown as numbers, since one byte of a UTF-8 sequence is
    // not a character: 0xC3 gives digits 12 and 3, so "il byte 0xC3".
    if (u < 32 || u >= 127) {
        static const char esa[] = "0123456789ABCDEF";
        return std::string("il byte 0x") + esa[u >> 4] + esa[u & 15];
    }
    return std::string("\"") + c + "\"";
}

// The switch has no default, so a compiler that checks enums can point out a forgotten action; the
// last return serves values outside the enum.
const char* Verbo(Azione a) {
    switch (a) {
        case Azione::Leggere: return "leggere";
        case Azione::Scrivere: return "scrivere";
        case Azione::Bloccare: return "bloccare";
        case Azione::Rifare: return "rifare";
    }
    return "usare";
}

// Each defect reads only the fields that belong to it: `carattere` for NonComincia and FuoriPosto,
// `posizione` for FuoriPosto, `numero` for NonMultiplo.
std::string DelloStato(const motivi::Stato& m) {
    using D = motivi::Stato::Vizio;
    switch (m.vizio) {
        case D::TroppoLungo: return "è troppo lungo per essere uno stato";
        case D::Vuoto: return "il file è vuoto";
        case D::NonComincia: return "comincia con " + Mostra(m.carattere) + " invece che con una cifra";
        case D::CRSenzaLF: return "dopo le cifre c'è un CR senza il suo LF";
        case D::AltroDopoACapo: return "dopo il numero e il suo a capo c'è dell'altro";
        case D::FuoriPosto:
            return "al carattere " + std::to_string(m.posizione) + " c'è " + Mostra(m.carattere) +
                   " dove va una cifra o la fine";
        // Only a number longer than 40 digits is cut: 45 digits become the first 40 and "...",
        // while exactly 40 stay whole.
        case D::NonMultiplo: return NonMultiplo(m.numero.size() > 40 ? m.numero.substr(0, 40) + "..." : m.numero);
    }
    return "";
}

// The fragments have no subject: Spiega puts the name of the file in front.
std::string DeiSaltati(const motivi::Saltati& m) {
    using D = motivi::Saltati::Ostacolo;
    switch (m.ostacolo) {
        case D::Illeggibile: return "non si legge: " + DescriviErrore(m.errore);
        case D::TroppoLungo:
            return "è più lungo di " + std::to_string(m.massimo) + " byte, troppo per gli intervalli saltati";
        case D::RigaAperta: return "la riga " + std::to_string(m.riga) + " non finisce con un a capo";
        case D::RigaStrana:
            return "la riga " + std::to_string(m.riga) + " non è un tratto di intervalli (\"" + Mostrabile(m.testo) + "\")";
    }
    return "";
}

// Each fragment opens with `tipo`, so that it can sit in the parentheses of Spiega after "file
// system condiviso".
std::string DelBlocco(const motivi::BloccoSoloQui& m) {
    using P = motivi::BloccoSoloQui::Perche;
    switch (m.perche) {
        case P::SenzaBlocchi: return m.tipo + " non passa i blocchi dei file alle altre macchine";
        case P::LocalLock: return m.tipo + " montato con local_lock: i blocchi restano su questa macchina";
        case P::NoLock: return m.tipo + " montato con nolock: i blocchi restano su questa macchina";
    }
    return m.tipo;
}

std::string DelloStatoFermo(const motivi::StatoFermo& m) {
    return std::string(nomi::ULTIMO) + " resta a " + std::to_string(m.ultimo) +
           ", ma l'intervallo che segue è già di una corsa viva: lo stato che si legge qui non avanza (la "
           "cache di un'altra macchina, o un blocco che non la tiene fuori)";
}

// Per std::visit: una funzione per tipo.
template <class... F>
struct PerTipo : F... {
    using F::operator()...;
};

// This overload takes a detail already in words; the public one takes a motive and passes through
// Dettaglio.
std::string StatoNonValido(const std::string& dettaglio) { return "ultimo.txt non è valido (" + dettaglio + ")"; }

// `coda` dice che cosa non e' stato fatto.
std::string NonAccettato(::Esito esito, const std::string& motivo, const char* coda) {
    return Unite(StatoRifiutato(esito, motivo, coda), " ");
}

}  // namespace

// The order matters: CorsaFallita shows only the first sentence in the status bar, so that one
// must make sense alone. FuoriIntervallo has a fixed sentence and does not use `motivo`; an
// outcome without a case of its own gives the motive alone, without `coda`.
std::vector<std::string> StatoRifiutato(::Esito esito, const std::string& motivo, const char* coda) {
    switch (esito) {
        case ::Esito::FuoriIntervallo: return {OltreIlMassimo() + ".", coda};
        case ::Esito::StatoNonValido:
            // ContenutoDelloStato has no full stop because the sentence goes on here.
            return {StatoNonValido(motivo) + ".",
                    ContenutoDelloStato() + ", al più seguito da un a capo; senza il file si riparte dai primi base.",
                    coda};
        default: return {motivo + "."};
    }
}

// std::visit needs a function for every kind of motive, so a new kind does not compile until it is
// added both here and in Spiega.
std::string Dettaglio(const ::Motivo& motivo) {
    return std::visit(PerTipo{[](std::monostate) { return std::string(); },
                              [](const motivi::File& m) { return DescriviErrore(m.errore); },
                              [](const motivi::Stato& m) { return DelloStato(m); },
                              [](const motivi::Saltati& m) { return DeiSaltati(m); },
                              [](const motivi::BloccoSoloQui& m) { return DelBlocco(m); },
                              [](const motivi::StatoFermo& m) { return DelloStatoFermo(m); },
                              [](const motivi::ElencoNegato& m) { return DescriviErrore(m.errore); }},
                      motivo);
}

// Differs from Dettaglio where the reason alone would not say what it is about: a failed read of
// ultimo.txt with ENOENT is "file o cartella inesistente" there and "impossibile leggere
// ultimo.txt: file o cartella inesistente" here.
std::string Spiega(const ::Motivo& motivo) {
    return std::visit(
        PerTipo{[](std::monostate) { return std::string(); },
                [](const motivi::File& m) {
                    return std::string("impossibile ") + Verbo(m.azione) + " " + m.nome + ": " + DescriviErrore(m.errore);
                },
                [](const motivi::Stato& m) { return DelloStato(m); },
                [](const motivi::Saltati& m) { return std::string(nomi::SALTATI) + " non è valido: " + DeiSaltati(m); },
                [](const motivi::BloccoSoloQui& m) {
                    return "la cartella è su un file system condiviso (" + DelBlocco(m) + "), e " +
                           nomi::BLOCCO_ULTIMO +
                           " non terrebbe fuori le altre macchine: si rivendica solo in una cartella locale, o su "
                           "un file system che condivide i blocchi (GlusterFS, CephFS, NFSv4)";
                },
                [](const motivi::StatoFermo& m) { return DelloStatoFermo(m); },
                [](const motivi::ElencoNegato& m) { return ElencoImpossibile(m.errore); }},
        motivo);
}

// The motive is preferred because it is more precise: for ErroreFile it names the file and the
// error, where the outcome only says that some file could not be read or written.
std::string Perche(::Esito esito, const ::Motivo& motivo) { return Detto(motivo) ? Spiega(motivo) : Spiega(esito); }

const char* Spiega(controllo::Difetto d) {
    switch (d) {
        case controllo::Difetto::Nessuno: return "giusto";
        case controllo::Difetto::Manca: return "manca";
        case controllo::Difetto::Vuoto: return "vuoto";
        case controllo::Difetto::Troncato: return "troncato";
        case controllo::Difetto::Malformato: return "malformato";
        case controllo::Difetto::Diverso: return "diverso";
        case controllo::Difetto::Illeggibile: return "illeggibile";
        case controllo::Difetto::NonFile: return "non è un file normale";
    }
    return "?";
}

// With `ripara` the text adds that the file was left alone, since without a proven calculation
// there is nothing to replace it with.
std::string NonVerificato(const std::string& nome, bool ripara) {
    return "impossibile verificare " + nome + ": " + PROVA + " " + PROVA_PERCHE +
           (ripara ? ", e il file resta com'è" : "");
}

std::string NonFileNormale(const std::string& nome) {
    return nome + " non è un file normale: nessun comando lo tocca; tolto quel nome, \"primi --ripara\" rifà il file";
}

// Returns a char pointer, so every sentence must outlive the call: literals do so by themselves.
const char* Spiega(::Esito esito) {
    switch (esito) {
        case ::Esito::InCorso: return "corsa non ancora finita";
        case ::Esito::Fatto: return "fatto";
        case ::Esito::FuoriIntervallo: {
            // Built at run time, and kept static because the pointer of a local string would
            // dangle after the return. It is initialised once, on the first call, even with
            // several threads.
            static const std::string frase = OltreIlMassimo();
            return frase.c_str();
        }
        case ::Esito::ErroreFile: return "un file non si è potuto leggere o scrivere";
        case ::Esito::NonRivendicabile: return "la cartella non lascia rivendicare un intervallo";
        case ::Esito::StatoNonValido: return "ultimo.txt non contiene uno stato valido";
        case ::Esito::InizioNonValido: return "non è l'inizio di un intervallo (0, 1000001, 2000001, ...)";
        case ::Esito::NonRivendicato: return "l'intervallo non è ancora stato rivendicato in ultimo.txt";
        case ::Esito::SaltoNonValido: return "non si può saltare lì";
        case ::Esito::Interrotta: return "corsa interrotta prima di scrivere il suo file";
        case ::Esito::MemoriaEsaurita: return "memoria esaurita";
        case ::Esito::ProvaFallita: {
            // Static for the same reason as the sentence of FuoriIntervallo.
            static const std::string frase =
                std::string(PROVA) + " prima del nome " + PROVA_PERCHE + ", e il file non l'ha preso";
            return frase.c_str();
        }
    }
    return "esito sconosciuto";
}

std::string ContenutoDelloStato() {
    return "Deve contenere solo la fine dell'ultimo intervallo rivendicato, un multiplo di " +
           std::to_string(intervalli::L) + " come 2000000";
}

std::string IlMassimo() {
    return std::to_string(numeroGrande::MASSIMO) + ", il numero più grande che il programma sa trattare";
}

std::string OltreIlMassimo() { return "lo stato in ultimo.txt non lascia un intervallo intero entro " + IlMassimo(); }

std::string IntervalloOltreIlMassimo(int64_t inizio) {
    return "l'intervallo " + std::to_string(inizio) + " andrebbe oltre " + IlMassimo();
}

std::string ElencoImpossibile(int errore) {
    return "impossibile elencare i file della cartella: " + DescriviErrore(errore);
}

// Uses Dettaglio and not Spiega, because the sentence already names ultimo.txt and only the reason
// goes in the parentheses.
std::string StatoNonValido(const ::Motivo& motivo) { return StatoNonValido(Dettaglio(motivo)); }

std::string StatoNonAccettato(::Esito esito, const ::Motivo& motivo) {
    return NonAccettato(esito, Spiega(motivo), NESSUNO_CAMBIATO);
}

// Same path as StatoNonAccettato with another ending: here a check did not start, there nothing
// was changed.
std::string StatoNonGuardato(const StatoCartella& s) {
    return NonAccettato(s.esito, Spiega(s.motivo), NESSUNO_CONTROLLATO);
}

// Inside this namespace the name SaltoRifiutato is this function, so the enum of the same name has
// to be reached with `::`.
std::string SaltoRifiutato(int64_t da, const Salto& salto) {
    const std::string n = std::to_string(da);
    switch (salto.rifiuto) {
        case ::SaltoRifiutato::NonMultiplo: return NonMultiplo(n);
        case ::SaltoRifiutato::SenzaPrimiBase: return "prima vanno calcolati i primi base";
        // Leaves the switch for the sentence below, the one case that also needs salto.ultimo.
        case ::SaltoRifiutato::PrimaDelloStato: break;
    }
    return n + " è prima dello stato, " + std::to_string(salto.ultimo) + ": quegli intervalli sono già rivendicati";
}

std::string SaltoFallito(const Salto& salto) {
    std::string motivo = Spiega(salto.motivo);
    // Two failures can meet: the jump itself, and the attempt to take its range back out of the
    // skipped ones. The second is added only when a range was left behind, with its own error;
    // `primo` and `ultimo` are indices, shown as the starts of their intervals.
    if (const auto& t = salto.restanoSaltati)
        motivo += std::string("; e ") + nomi::SALTATI + " conta ancora come saltati gli intervalli da " +
                  std::to_string(intervalli::Inizio(t->primo)) + " a " + std::to_string(intervalli::Inizio(t->ultimo)) +
                  " (" + DescriviErrore(salto.erroreRestanoSaltati) + ")";
    return NonAccettato(salto.esito, motivo, NESSUNO_CAMBIATO);
}

}  // namespace frasi
