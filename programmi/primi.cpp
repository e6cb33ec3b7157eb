// primi: il generatore senza finestre. Ogni corsa ha un motore suo, come
// quelle avviate dal menu della cornice; -j thread di lavoro le prendono una
// dopo l'altra.
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "Motore.h"
#include "primi_avanzamento.h"
#include "primi_comune.h"
#include "primi_controlli.h"

namespace {

using primi::Errore;
using primi::USCITA_USO;

const char* const SUGGERIMENTO = "Usa \"primi --help\" per le opzioni.";

int ErroreUso(const std::string& messaggio) {
    std::cerr << "primi: " << messaggio << '\n' << SUGGERIMENTO << '\n';
    return USCITA_USO;
}

// Un intero positivo scritto con sole cifre, entro `massimo`.
std::optional<int64_t> LeggiIntero(const std::string& testo, int64_t massimo) {
    if (testo.empty() || testo.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : testo) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > massimo) return std::nullopt;
    return v;
}

std::string NomeFile(int64_t inizio) { return intervalli::NomeFile(inizio); }

// Lo stato per i messaggi, come lo legge la corsa.
std::string TestoStato() {
    const stato::Lettura l = stato::Leggi();
    return l.tipo == stato::Tipo::Assente ? "assente" : std::to_string(l.valore);
}

std::string MessaggioFuoriIntervallo() {
    return "lo stato in ultimo.txt non lascia un intervallo intero entro " +
           std::to_string(numeroGrande::MASSIMO) +
           ", il numero più grande che il programma sa trattare. Nessun intervallo è stato "
           "rivendicato e nessun file è stato scritto.";
}

// Prova vera di scrittura: da root i permessi non dicono nulla.
bool CartellaScrivibile() {
    char nome[] = ".primi-prova-XXXXXX";
    const int fd = mkstemp(nome);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(nome);
    return true;
}

std::optional<std::string> EntraNellaCartella(const std::string& cartella) {
    struct stat st {};
    if (::stat(cartella.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return "la cartella \"" + cartella + "\" non esiste.";
        return "la cartella \"" + cartella + "\" non è accessibile.";
    }
    if (!S_ISDIR(st.st_mode)) return "\"" + cartella + "\" non è una cartella.";
    if (::chdir(cartella.c_str()) != 0)
        return "impossibile entrare nella cartella \"" + cartella + "\" (permesso negato?).";
    return std::nullopt;
}

// Se il processo viene interrotto a meta', la riga di avanzamento non
// deve restare sporca sul terminale.
void Interrotto(int segnale) {
    static const char testo[] = "\r\x1b[Kprimi: interrotto\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, testo, sizeof testo - 1);
    std::signal(segnale, SIG_DFL);
    std::raise(segnale);
}

std::string Dettaglio(const std::string& motivo) {
    return motivo.empty() ? "" : " (" + motivo + ")";
}

int Ricalcola(const std::string& testoInizio) {
    constexpr int64_t L = intervalli::L;
    const auto inizio = LeggiIntero(testoInizio, numeroGrande::MASSIMO);
    if (!inizio || (*inizio != 0 && (*inizio - 1) % L != 0))
        return ErroreUso(
            "--ricalcola vuole l'inizio di un intervallo: 1 più un multiplo di "
            "1000000 (1000001, 2000001, ...), oppure 0 per i primi base; non \"" +
            testoInizio + "\".");
    const std::string nome = NomeFile(*inizio);

    const FineCorsa fine = RicalcolaIntervallo(*inizio);
    switch (fine.esito) {
        case Esito::Scritto:
        case Esito::PrimiBase:
            if (fine.sostituito)
                std::cerr << "primi: " << nome << " era diverso dal calcolo: sostituito con quello giusto.\n";
            return 0;
        case Esito::NonRivendicato: {
            // Lo fara' la corsa che lo rivendica: calcolarlo ora non serve.
            return Errore("l'intervallo " + testoInizio + " non è ancora stato rivendicato " +
                          "(ultimo.txt: " + TestoStato() + "): lo calcolerà una corsa normale.");
        }
        case Esito::StatoNonValido: return Errore(primi::StatoRifiutato(fine.motivo));
        case Esito::InizioNonValido:
            return ErroreUso("\"" + testoInizio + "\" non è l'inizio di un intervallo.");
        case Esito::FuoriIntervallo:
            return Errore("l'intervallo " + testoInizio + " andrebbe oltre " +
                          std::to_string(numeroGrande::MASSIMO) +
                          ", il numero più grande che il programma sa trattare.");
        default:
            return Errore("impossibile calcolare " + nome + ": " + DescriviEsito(fine.esito) +
                          Dettaglio(fine.motivo) + ".");
    }
}

struct Risultato {
    Esito esito = Esito::InCorso;
    int64_t inizio = 0;
    std::string motivo;
    bool sostituito = false;
};

int EseguiCorse(int totali, int insieme, bool mostra) {
    Indicatore indicatore(totali, mostra);
    if (mostra) {
        std::signal(SIGINT, Interrotto);
        std::signal(SIGTERM, Interrotto);
    }

    // Un thread per posto, che prende le corse una dopo l'altra: un thread
    // nuovo per ogni corsa costava una parte non piccola della corsa.
    std::mutex lucchetto;
    std::map<int, Risultato> fallite;  // in ordine di corsa, per i messaggi
    std::vector<int64_t> sostituiti;  // file che c'erano, diversi
    int prossima = 0;
    bool basta = false;  // una corsa rifiutata o fallita: non se ne avviano altre
    auto lavora = [&] {
        for (;;) {
            int i;
            {
                std::lock_guard<std::mutex> g(lucchetto);
                if (basta || prossima >= totali) return;
                i = prossima++;
            }
            indicatore.CorsaIniziata(i);
            const FineCorsa fine = CalcolaIntervallo(indicatore.PerCorsa(i));
            const Risultato r{fine.esito, fine.inizioIntervallo.Intero64(), fine.motivo, fine.sostituito};
            indicatore.CorsaFinita(i);
            if (r.sostituito) {
                std::lock_guard<std::mutex> g(lucchetto);
                sostituiti.push_back(r.inizio);
            }
            if (!Riuscito(r.esito)) {
                std::lock_guard<std::mutex> g(lucchetto);
                fallite[i] = r;
                basta = true;
            }
        }
    };

    std::vector<std::thread> fili;
    for (int k = 0; k < std::min(insieme, totali); ++k) {
        try {
            fili.emplace_back(lavora);
        } catch (const std::system_error&) {
            // Con meno posti le corse si fanno lo stesso; senza nessuno, no.
            if (fili.empty()) fallite[0] = Risultato{Esito::InCorso, 0, "impossibile avviare un thread"};
            break;
        }
    }
    for (std::thread& f : fili) f.join();
    indicatore.Termina();

    std::sort(sostituiti.begin(), sostituiti.end());
    for (int64_t inizio : sostituiti)
        std::cerr << "primi: " << NomeFile(inizio)
                  << " c'era già ma era diverso dal calcolo: sostituito con quello giusto.\n";
    int uscita = 0;
    bool dettoFuori = false;
    for (const auto& [i, r] : fallite) {
        switch (r.esito) {
            case Esito::FuoriIntervallo:
                if (!dettoFuori) uscita = Errore(MessaggioFuoriIntervallo());
                dettoFuori = true;
                break;
            case Esito::StatoNonValido:
                if (!dettoFuori) uscita = Errore(primi::StatoRifiutato(r.motivo));
                dettoFuori = true;
                break;
            case Esito::InCorso:
                uscita = Errore("la corsa " + std::to_string(i + 1) + " non è finita" +
                                Dettaglio(r.motivo) + ".");
                break;
            case Esito::ErroreFile:
            default:
                if (r.inizio == 0)
                    uscita = Errore("una corsa non ha potuto scrivere i primi base (" +
                                    NomeFile(0) + ")" + Dettaglio(r.motivo) + ".");
                else
                    uscita =
                        Errore("la corsa dell'intervallo " + std::to_string(r.inizio) +
                               " non ha potuto scrivere il suo file " + NomeFile(r.inizio) +
                               Dettaglio(r.motivo) +
                               ". L'intervallo resta rivendicato senza "
                               "file: \"primi --ricalcola " +
                               std::to_string(r.inizio) + "\" lo calcola, risolto il problema.");
                break;
        }
    }
    return uscita;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Calcola i numeri primi un intervallo di un milione di numeri alla volta, come i comandi "
        "NuovoIntervallo della finestra. Ogni corsa rivendica l'intervallo che segue quello "
        "scritto in ultimo.txt e ne scrive i primi in numeriPrimi<inizio>.txt; la prima corsa "
        "calcola i primi base (numeriPrimi0.txt).",
        "primi"};
    app.option_defaults()->group("Opzioni");
    app.set_help_flag("-h,--help", "Mostra questo aiuto ed esce");
    auto formato = app.get_formatter();
    formato->label("Usage", "Uso");
    formato->label("OPTIONS", "OPZIONI");
    formato->label("REQUIRED", "OBBLIGATORIA");
    formato->label("Excludes", "Esclude");
    formato->label("Needs", "Richiede");
    formato->column_width(22);

    std::string testoCorse, testoInsieme, cartella, testoRicalcola;
    bool silenzioso = false, lacune = false, verifica = false, ripara = false;
    auto* optN = app.add_option("-n", testoCorse,
                                "Esegue N corse, ognuna sull'intervallo seguente (predefinito: 1)")
                     ->type_name("N");
    auto* optJ = app.add_option("-j", testoInsieme,
                                "Al massimo J corse insieme (predefinito: i core della macchina)")
                     ->type_name("J");
    app.add_option("-C", cartella, "Lavora nella cartella DIR invece che in quella corrente")
        ->type_name("DIR");
    app.add_flag("-q", silenzioso, "Nessuna riga di avanzamento");
    auto* optL = app.add_flag("--lacune", lacune,
                              "Elenca gli intervalli rivendicati senza un file giusto (mancante, "
                              "vuoto, troncato o malformato): una riga per tratto, INIZIO o "
                              "PRIMO-ULTIMO (0 per i primi base). Legge ogni file una volta, senza "
                              "ricalcolare nulla");
    auto* optV = app.add_flag("--verifica", verifica,
                              "Confronta ogni file fino allo stato con il calcolo, byte per byte, e "
                              "stampa quelli che non sono giusti con il motivo (manca, vuoto, "
                              "troncato, malformato, diverso). Esce con 0 solo se sono tutti giusti");
    auto* optP = app.add_flag("--ripara", ripara,
                              "Come --verifica, ma rifà ogni file che manca o non è giusto");
    auto* optR = app.add_option("--ricalcola", testoRicalcola,
                                "Calcola nel suo file l'intervallo che inizia a INIZIO (0 per i "
                                "primi base), senza toccare ultimo.txt: un file uguale resta, uno "
                                "diverso si sostituisce")
                     ->type_name("INIZIO");
    app.footer(
        "ultimo.txt deve contenere solo cifre, un multiplo di 1000000, al più seguito da un a "
        "capo; senza il file si comincia dai primi base. Con qualunque altro contenuto nessuna "
        "corsa parte e nulla cambia.\n\n"
        "Una corsa non allunga mai un file: se il file del suo intervallo c'è già ed è uguale resta, "
        "se è diverso lo sostituisce e lo dice. Un disco pieno o un errore di scrittura non lasciano "
        "file a metà; un'interruzione di corrente può lasciare un file vuoto o troncato, o riportare "
        "indietro ultimo.txt: --lacune e --verifica li trovano, --ripara li rifà.\n\n"
        "Esce con 0 quando ogni corsa ha scritto il suo file, altrimenti con un messaggio "
        "e un codice diverso da 0.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ExtrasError&) {
        std::string extra;
        for (const std::string& a : app.remaining()) extra += (extra.empty() ? "" : " ") + a;
        return ErroreUso("opzione o argomento non previsto: " + extra);
    } catch (const CLI::ArgumentMismatch&) {
        return ErroreUso("all'opzione " + std::string(argv[argc - 1]) + " manca il valore.");
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        return ErroreUso("opzioni non valide.");
    }

    const int comandi = int(bool(*optL)) + int(bool(*optV)) + int(bool(*optP)) + int(bool(*optR));
    if (comandi > 1) return ErroreUso("--lacune, --verifica, --ripara e --ricalcola vanno da soli.");
    if (*optL && (*optN || *optJ)) return ErroreUso("--lacune non va insieme a -n o -j.");
    if (*optV && (*optN || *optJ)) return ErroreUso("--verifica non va insieme a -n o -j.");
    if (*optP && (*optN || *optJ)) return ErroreUso("--ripara non va insieme a -n o -j.");
    if (*optR && (*optN || *optJ)) return ErroreUso("--ricalcola non va insieme a -n o -j.");

    int corse = 1;
    if (*optN) {
        const auto v = LeggiIntero(testoCorse, 1000000000);
        if (!v || *v < 1)
            return ErroreUso("-n vuole un numero intero di corse, almeno 1, non \"" + testoCorse +
                             "\".");
        corse = int(*v);
    }
    int insieme = int(std::max(1u, std::thread::hardware_concurrency()));
    if (*optJ) {
        const auto v = LeggiIntero(testoInsieme, 100000);
        if (!v || *v < 1)
            return ErroreUso("-j vuole un numero intero di corse insieme, almeno 1, non \"" +
                             testoInsieme + "\".");
        insieme = int(*v);
    }

    if (!cartella.empty()) {
        if (auto errore = EntraNellaCartella(cartella)) return Errore(*errore);
    }
    const bool mostra = !silenzioso && ::isatty(STDERR_FILENO);
    if (lacune) return primi::Lacune();
    if (verifica) return primi::Verifica(false, mostra);

    if (!CartellaScrivibile()) {
        std::error_code e;
        const std::string qui =
            cartella.empty() ? std::filesystem::current_path(e).string() : cartella;
        return Errore("nella cartella \"" + qui + "\" non si può scrivere.");
    }
    esame::PulisciCartella();
    if (*optR) return Ricalcola(testoRicalcola);
    if (ripara) return primi::Verifica(true, mostra);
    return EseguiCorse(corse, insieme, mostra);
}
