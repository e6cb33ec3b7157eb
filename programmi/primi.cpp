// primi: il generatore senza finestre. Le opzioni, la cartella, e il comando
// scelto: le corse, il ricalcolo di un intervallo, i controlli dei file o le
// domande sui primi.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "Motore.h"
#include "Ingresso.h"
#include "primi_aiuto.h"
#include "primi_comune.h"
#include "primi_controlli.h"
#include "primi_corse.h"
#include "primi_interroga.h"
#include "primi_numeri.h"
#include "primi_uscita.h"
#include "Uso.h"
#include "Via.h"
#include "versione.h"

namespace {

using primi::Errore;
using primi::ErroreUso;

// -n: oltre, un numero di corse che nessuna cartella vedra' finire.
constexpr int64_t MASSIMO_CORSE = 1000000000;

// Un numero in uno dei modi di LeggiNumero, entro `massimo`.
std::optional<int64_t> LeggiIntero(const std::string& testo, int64_t massimo) {
    const auto v = primi::LeggiNumero(testo);
    if (!v || *v > uint64_t(massimo)) return std::nullopt;
    return int64_t(*v);
}

// Il valore di un'opzione ripetuto nei messaggi: fra virgolette, mostrabile.
std::string Valore(const std::string& testo) { return "\"" + frasi::Mostrabile(testo) + "\""; }

int Ricalcola(const std::string& testo) {
    const auto inizio = LeggiIntero(testo, numeroGrande::MASSIMO);
    const auto indice = inizio ? intervalli::Indice(*inizio) : std::nullopt;
    if (!indice || *indice > limite::UltimoIndice())
        return ErroreUso("--ricalcola vuole l'inizio di un intervallo: 1 più un multiplo di 1000000 (1000001, "
                         "2000001, ..., fino a " + std::to_string(intervalli::Inizio(limite::UltimoIndice())) +
                         "), oppure 0 per i primi base; non " + Valore(testo) + ".");
    const FineCorsa fine = RicalcolaIntervallo(*inizio);
    const std::string nome = nomi::Primi(*inizio);
    switch (fine.esito) {
        case Esito::Fatto:
            if (fine.sostituito) primi::DiSostituito(*inizio);
            return 0;
        case Esito::NonRivendicato: {
            // Lo fara' la corsa che lo rivendica: calcolarlo ora non serve.
            const StatoCartella s = GuardaStato();
            return Errore("l'intervallo " + std::to_string(*inizio) +
                          " non è ancora stato rivendicato (ultimo.txt: " +
                          (s.senzaFile ? "assente" : std::to_string(s.ultimo)) +
                          "): lo calcolerà una corsa normale.");
        }
        case Esito::StatoNonValido: return Errore(frasi::StatoNonAccettato(fine.esito, fine.motivo));
        case Esito::FuoriIntervallo:
            return Errore(frasi::IntervalloOltreIlMassimo(*inizio) + ".");
        default:
            return Errore("impossibile calcolare " + nome + ": " +
                          frasi::Perche(fine.esito, fine.motivo) + ".");
    }
}

// Le opzioni lette, prima di ogni controllo dei loro valori.
struct Opzioni {
    std::string corse, insieme, cartella, ricalcola, da;
    std::vector<std::string> elenca, conta;  // A e B
    bool silenzioso = false, dettagli = false, versione = false;
    bool lacune = false, verifica = false, ripara = false, stato = false;
};

void Prepara(CLI::App& app, Opzioni& o) {
    app.formatter(std::make_shared<primi::FormatoAiuto>());
    uso::Prepara(app);
    app.option_defaults()->group("Opzioni");
    app.set_help_flag("-h,--help", "Mostra questo aiuto ed esce");
    auto formato = app.get_formatter();
    formato->label("Usage", "Uso");
    formato->label("OPTIONS", "OPZIONI");
    formato->column_width(26);
    app.add_option("-n,--corse", o.corse, "Esegue N corse, ognuna sull'intervallo seguente (predefinito: 1)")
        ->type_name("N");
    app.add_option("-j,--insieme", o.insieme, "Al massimo J corse insieme (predefinito: i core della macchina)")
        ->type_name("J");
    app.add_option("-C,--cartella", o.cartella, "Lavora nella cartella DIR invece che in quella corrente")
        ->type_name("DIR");
    app.add_option("--da", o.da,
                   "Comincia da N, un multiplo di 1000000 non prima dello stato: la prossima corsa prende "
                   "l'intervallo da N+1 a N+1000000. Gli intervalli saltati finiscono in saltati.txt e non "
                   "sono lacune. In una cartella vuota prima si calcolano i primi base")
        ->type_name("N");
    app.add_flag("-q,--silenzioso", o.silenzioso,
                 "Nessuna riga di avanzamento, di riassunto o dei file rifatti da --ripara; i risultati "
                 "(--elenca, --conta, --lacune, --verifica) e gli errori si scrivono lo stesso");
    app.add_flag("-v,--dettagli", o.dettagli,
                 "Alla fine una riga di riassunto anche senza terminale (anche per --lacune, --verifica e "
                 "--ripara quando va tutto bene)");
    app.add_flag("-V,--version", o.versione, "Mostra la versione ed esce");
    app.add_flag("--lacune", o.lacune,
                 "Elenca gli intervalli rivendicati senza un file giusto (mancante, vuoto, troncato o "
                 "malformato): una riga per tratto, INIZIO o PRIMO-ULTIMO (0 per i primi base). Legge ogni "
                 "file una volta, senza ricalcolare nulla");
    app.add_flag("--verifica", o.verifica,
                 "Confronta ogni file fino allo stato con il calcolo, byte per byte, e stampa quelli che non "
                 "sono giusti con il motivo (manca, vuoto, troncato, malformato, diverso, illeggibile). Esce con 0 solo "
                 "se sono tutti giusti");
    app.add_flag("--ripara", o.ripara, "Come --verifica, ma rifà ogni file che manca o non è giusto");
    app.add_option("--ricalcola", o.ricalcola,
                   "Calcola nel suo file l'intervallo che inizia a INIZIO (0 per i primi base), senza "
                   "toccare ultimo.txt: un file uguale resta, uno diverso si sostituisce")
        ->type_name("INIZIO");
    app.add_flag("--stato", o.stato,
                 "Riassume la cartella: lo stato, l'ultimo file, i file presenti e mancanti, i tratti "
                 "saltati, lo spazio sul disco");
    app.add_option("--elenca", o.elenca,
                   "Scrive i primi p con A <= p <= B, uno per riga, una volta ciascuno, calcolati senza "
                   "leggere i file della cartella. Fino a " + std::to_string(numeroGrande::MASSIMO))
        ->expected(2)
        ->type_name("A B");
    app.add_option("--conta", o.conta, "Quanti sono i primi p con A <= p <= B, come per --elenca")
        ->expected(2)
        ->type_name("A B");
    app.footer(
        "ultimo.txt deve contenere solo cifre, un multiplo di 1000000, al più seguito da un a capo; senza il "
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
        "come per Ctrl-C.");
}

// Il comando scelto, per i messaggi.
const char* NomeComando(const Opzioni& o, const CLI::App& app) {
    if (o.lacune) return "--lacune";
    if (o.verifica) return "--verifica";
    if (o.ripara) return "--ripara";
    if (app.count("--ricalcola")) return "--ricalcola";
    if (o.stato) return "--stato";
    return o.elenca.empty() ? "--conta" : "--elenca";
}

// Legge argv in `o`; un codice d'uscita se ha gia' finito (aiuto, errore).
std::optional<int> Leggi(int argc, char** argv, Opzioni& o) {
    CLI::App app{"Calcola i numeri primi un intervallo di un milione di numeri alla volta, come i comandi "
                 "NuovoIntervallo della finestra. Ogni corsa rivendica l'intervallo che segue quello scritto in "
                 "ultimo.txt e ne scrive i primi in numeriPrimi<inizio>.txt; la prima corsa calcola i primi "
                 "base (numeriPrimi0.txt).",
                 "primi"};
    Prepara(app, o);
    if (auto uscita = uso::Leggi(app, argc, argv)) return uscita;
    const int comandi = int(o.lacune) + int(o.verifica) + int(o.ripara) + int(app.count("--ricalcola") > 0) +
                        int(o.stato) + int(!o.elenca.empty()) + int(!o.conta.empty());
    if (comandi > 1)
        return ErroreUso("--lacune, --verifica, --ripara, --ricalcola, --stato, --elenca e --conta vanno da soli.");
    if (comandi == 1 && (app.count("-n") || app.count("-j") || app.count("--da")))
        return ErroreUso("-n, -j e --da vanno solo con le corse, non con " + std::string(NomeComando(o, app)) + ".");
    if (app.count("-C") && o.cartella.empty()) return ErroreUso("-C/--cartella vuole il nome di una cartella.");
    if (app.count("--ricalcola") && o.ricalcola.empty()) return ErroreUso("--ricalcola vuole l'inizio di un intervallo.");
    return std::nullopt;
}

// A e B di --elenca o --conta, o l'uscita con l'errore d'uso.
std::optional<std::pair<int64_t, int64_t>> Tratto(const std::vector<std::string>& v, const char* opzione,
                                                  int& uscita) {
    const std::string vuole =
        std::string(opzione) + " vuole due numeri interi, A e B, da 0 a " + std::to_string(numeroGrande::MASSIMO);
    std::string dati;
    for (const std::string& x : v) dati += (dati.empty() ? "" : " ") + x;
    if (v.size() > 2) {
        uscita = ErroreUso(vuole + ": " + std::to_string(v.size()) + " valori sono troppi (" + Valore(dati) + ").");
        return std::nullopt;
    }
    if (v.size() != 2) {
        uscita = ErroreUso(vuole + ".");
        return std::nullopt;
    }
    const auto a = LeggiIntero(v[0], numeroGrande::MASSIMO), b = LeggiIntero(v[1], numeroGrande::MASSIMO);
    if (a && b) return std::pair{*a, *b};
    uscita = ErroreUso(vuole + ", non " + Valore(dati) + ".");
    return std::nullopt;
}

// --elenca o --conta con il loro tratto.
struct Domanda {
    bool elenca;
    int64_t a, b;
};

// La domanda chiesta, se c'e'; `uscita` diventa l'errore d'uso se A o B non vanno.
std::optional<Domanda> LeggiDomanda(const Opzioni& o, int& uscita) {
    const bool elenca = !o.elenca.empty();
    if (!elenca && o.conta.empty()) return std::nullopt;
    const auto t = Tratto(elenca ? o.elenca : o.conta, elenca ? "--elenca" : "--conta", uscita);
    if (!t) return std::nullopt;
    return Domanda{elenca, t->first, t->second};
}

int Esegui(int argc, char** argv) {
    Opzioni o;
    if (auto uscita = Leggi(argc, argv, o)) return *uscita;
    if (o.versione) {
        std::cout << "primi " << VERSIONE << '\n';
        return 0;
    }
    if (auto rifiuto = via::DaAmbiente()) {
        std::cerr << "primi: " << *rifiuto << ".\n";
        return uso::USCITA;
    }
    primi::Corse corse;
    if (!o.corse.empty()) {
        const auto v = LeggiIntero(o.corse, MASSIMO_CORSE);
        if (!v || *v < 1)
            return ErroreUso("-n/--corse vuole un numero intero di corse, da 1 a " + std::to_string(MASSIMO_CORSE) +
                             ", non " + Valore(o.corse) + ".");
        corse.quante = int(*v);
    }
    corse.insieme = int(std::max(1u, std::thread::hardware_concurrency()));
    if (!o.insieme.empty()) {
        const auto v = LeggiIntero(o.insieme, primi::MASSIMO_INSIEME);
        if (!v || *v < 1)
            return ErroreUso("-j/--insieme vuole un numero intero di corse insieme, da 1 a " +
                             std::to_string(primi::MASSIMO_INSIEME) + ", non " + Valore(o.insieme) + ".");
        corse.insieme = int(*v);
    }
    if (!o.da.empty()) {
        const auto v = LeggiIntero(o.da, numeroGrande::MASSIMO);
        if (!v || *v % intervalli::L != 0)
            return ErroreUso("--da vuole un multiplo di 1000000 (per esempio 5000000), non " + Valore(o.da) + ".");
        // Oltre, nessuna corsa avrebbe un intervallo: lo si dice prima di ogni lavoro.
        const int64_t ultimo = intervalli::StatoPrima(limite::UltimoIndice());
        if (*v > ultimo)
            return ErroreUso("--da " + std::to_string(*v) + " va oltre l'ultimo intervallo, da " +
                             std::to_string(intervalli::Inizio(limite::UltimoIndice())) + ": --da vuole al più " +
                             std::to_string(ultimo) + ".");
        corse.da = *v;
    }

    int uscita = 0;
    const auto domanda = LeggiDomanda(o, uscita);
    if (uscita) return uscita;

    if (!o.cartella.empty()) {
        std::error_code e;
        if (!std::filesystem::equivalent(o.cartella, ".", e))
            primi::cartellaDeiConsigli = std::filesystem::absolute(o.cartella, e).lexically_normal().string();
        if (auto errore = ingresso::Entra(o.cartella)) return Errore(*errore);
    }
    if (domanda) return domanda->elenca ? primi::Elenca(domanda->a, domanda->b) : primi::Conta(domanda->a, domanda->b);
    if (o.stato) return primi::Stato();
    const bool terminale = ::isatty(STDERR_FILENO);
    corse.mostra = !o.silenzioso && terminale;
    corse.riassunto = o.dettagli || (!o.silenzioso && terminale);
    if (o.lacune) return primi::Lacune(corse.riassunto);
    if (o.verifica) return primi::Verifica(false, corse.mostra, corse.riassunto, o.silenzioso);

    if (const int errore = esame::ProvaScrittura()) {
        std::error_code e;
        const std::string qui = o.cartella.empty() ? std::filesystem::current_path(e).string() : o.cartella;
        return Errore(frasi::CartellaNonScrivibile(qui, errore) + ".");
    }
    esame::PulisciCartella();
    if (!o.ricalcola.empty()) return Ricalcola(o.ricalcola);  // vuoto: rifiutato da Leggi
    if (o.ripara) return primi::Verifica(true, corse.mostra, corse.riassunto, o.silenzioso);
    return primi::EseguiCorse(corse);
}

}  // namespace

int main(int argc, char** argv) {
    // Una pipe chiusa si vede come EPIPE, e primi finisce per SIGPIPE solo
    // dopo aver fermato quel che calcola (primi_uscita.h). Oltre il limite della
    // dimensione dei file (ulimit -f) una scrittura fallisce con EFBIG e lo
    // si dice, invece di morire in silenzio.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    primi::PreparaStdout();
    int uscita;
    try {
        uscita = Esegui(argc, argv);
    } catch (const std::bad_alloc&) {
        return Errore("memoria esaurita: il sistema non ne concede abbastanza (ulimit -v, o -j troppo alto). "
                      "I file già scritti sono interi; un intervallo rivendicato senza file lo trova " +
                      primi::Suggerito("--lacune") + ".");
    }
    std::cout.flush();
    if (primi::PipeChiusa()) primi::FinisciPerLaPipe();
    if (uscita == 0 && !std::cout) return primi::ErroreScrittura(primi::ErroreStdout());
    return uscita;
}
