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

#include "FrasiPrimi.h"
#include "FrasiUso.h"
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

int Ricalcola(const std::string& testo) {
    const auto inizio = LeggiIntero(testo, numeroGrande::MASSIMO);
    const auto indice = inizio ? intervalli::Indice(*inizio) : std::nullopt;
    if (!indice || *indice > limite::UltimoIndice()) return ErroreUso(frasi::primi::RicalcolaVuoleUnInizio(testo));
    const FineCorsa fine = RicalcolaIntervallo(*inizio);
    switch (fine.esito) {
        case Esito::Fatto:
            if (fine.sostituito) primi::DiSostituito(*inizio);
            return 0;
        // Lo fara' la corsa che lo rivendica: calcolarlo ora non serve.
        case Esito::NonRivendicato: return Errore(frasi::primi::NonAncoraRivendicato(*inizio, GuardaStato()));
        default: return Errore(frasi::primi::RicalcoloFallito(*inizio, fine));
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
    namespace f = frasi::primi;
    app.formatter(std::make_shared<primi::FormatoAiuto>());
    uso::Prepara(app);
    app.option_defaults()->group(f::GRUPPO_OPZIONI);
    app.set_help_flag("-h,--help", f::AIUTO_AIUTO);
    auto formato = app.get_formatter();
    formato->label("Usage", f::USO);
    formato->label("OPTIONS", f::OPZIONI);
    formato->column_width(26);
    app.add_option("-n,--corse", o.corse, f::AiutoDi("--corse"))->type_name("N");
    app.add_option("-j,--insieme", o.insieme, f::AiutoDi("--insieme"))->type_name("J");
    app.add_option("-C,--cartella", o.cartella, f::AiutoDi("--cartella"))->type_name("DIR");
    app.add_option("--da", o.da, f::AiutoDi("--da"))->type_name("N");
    app.add_flag("-q,--silenzioso", o.silenzioso, f::AiutoDi("--silenzioso"));
    app.add_flag("-v,--dettagli", o.dettagli, f::AiutoDi("--dettagli"));
    app.add_flag("-V,--version", o.versione, f::AIUTO_VERSIONE);
    app.add_flag("--lacune", o.lacune, f::AiutoDi("--lacune"));
    app.add_flag("--verifica", o.verifica, f::AiutoDi("--verifica"));
    app.add_flag("--ripara", o.ripara, f::AiutoDi("--ripara"));
    app.add_option("--ricalcola", o.ricalcola, f::AiutoDi("--ricalcola"))->type_name("INIZIO");
    app.add_flag("--stato", o.stato, f::AiutoDi("--stato"));
    app.add_option("--elenca", o.elenca, f::AiutoDi("--elenca"))->expected(2)->type_name("A B");
    app.add_option("--conta", o.conta, f::AiutoDi("--conta"))->expected(2)->type_name("A B");
    app.footer(f::NoteDellAiuto());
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
    CLI::App app{frasi::primi::DESCRIZIONE, "primi"};
    Prepara(app, o);
    if (auto uscita = uso::Leggi(app, argc, argv)) return uscita;
    const int comandi = int(o.lacune) + int(o.verifica) + int(o.ripara) + int(app.count("--ricalcola") > 0) +
                        int(o.stato) + int(!o.elenca.empty()) + int(!o.conta.empty());
    if (comandi > 1)
        return ErroreUso(frasi::primi::COMANDI_DA_SOLI);
    if (comandi == 1 && (app.count("-n") || app.count("-j") || app.count("--da")))
        return ErroreUso(frasi::primi::SoloConLeCorse(NomeComando(o, app)));
    if (app.count("-C") && o.cartella.empty()) return ErroreUso(frasi::uso::CARTELLA_VUOTA);
    if (app.count("--ricalcola") && o.ricalcola.empty()) return ErroreUso(frasi::primi::RICALCOLA_VUOTO);
    return std::nullopt;
}

// A e B di --elenca o --conta, o l'uscita con l'errore d'uso.
std::optional<std::pair<int64_t, int64_t>> Tratto(const std::vector<std::string>& v, const char* opzione,
                                                  int& uscita) {
    if (v.size() == 2) {
        const auto a = LeggiIntero(v[0], numeroGrande::MASSIMO), b = LeggiIntero(v[1], numeroGrande::MASSIMO);
        if (a && b) return std::pair{*a, *b};
    }
    std::string dati;
    for (const std::string& x : v) dati += (dati.empty() ? "" : " ") + x;
    uscita = ErroreUso(frasi::primi::TrattoNonValido(opzione, v.size(), dati));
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
            return ErroreUso(frasi::primi::CorseNonValide(o.corse, MASSIMO_CORSE));
        corse.quante = int(*v);
    }
    corse.insieme = int(std::max(1u, std::thread::hardware_concurrency()));
    if (!o.insieme.empty()) {
        const auto v = LeggiIntero(o.insieme, primi::MASSIMO_INSIEME);
        if (!v || *v < 1)
            return ErroreUso(frasi::primi::InsiemeNonValido(o.insieme, primi::MASSIMO_INSIEME));
        corse.insieme = int(*v);
    }
    if (!o.da.empty()) {
        const auto v = LeggiIntero(o.da, numeroGrande::MASSIMO);
        if (!v || *v % intervalli::L != 0)
            return ErroreUso(frasi::primi::DaNonValido(o.da));
        // Oltre, nessuna corsa avrebbe un intervallo: lo si dice prima di ogni lavoro.
        const int64_t ultimo = intervalli::StatoPrima(limite::UltimoIndice());
        if (*v > ultimo) return ErroreUso(frasi::primi::DaOltreLUltimo(*v));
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
        return Errore(frasi::primi::MemoriaEsaurita(primi::cartellaDeiConsigli));
    }
    std::cout.flush();
    if (primi::PipeChiusa()) primi::FinisciPerLaPipe();
    if (uscita == 0 && !std::cout) return primi::ErroreScrittura(primi::ErroreStdout());
    return uscita;
}
