// Il motore visto da fuori: ogni chiamata che finestre/ e programmi/ vi
// possono fare, con i tipi che ne tornano. Le stanze (corsa/, crivello/,
// file/, liste/) restano dentro: chi sta sopra vede solo la radice di
// motore/, cioe' questo, l'indice degli intervalli (Intervalli.h), la fine
// dei numeri (Limite.h), i nomi dei file (Nomi.h), le misure fisse
// (Costanti.h) e la via del crivello (Isa.h). Ogni namespace sta in un
// header solo: le stanze ne hanno di propri.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Intervalli.h"
#include "Limite.h"
#include "Nomi.h"

// ---- I perche' ----

// Il motore dice perche' con valori; le parole per l'utente stanno in frasi/.

// Che cosa si faceva con un file quando il sistema ha detto di no.
enum class Azione { Leggere, Scrivere, Bloccare, Rifare };

// Due "errno" del programma, che nessuna chiamata di sistema da' sui file:
// un nome che non e' un file normale (una FIFO, un dispositivo, un socket),
// e un file del programma che c'e' ma non si capisce.
constexpr int NON_FILE = EMEDIUMTYPE;
constexpr int NON_CAPITO = EBADMSG;

namespace motivi {

// `azione` su `nome` non e' riuscita: `errore` e' l'errno.
struct File {
    Azione azione{};
    std::string nome;
    int errore = 0;
    bool operator==(const File&) const = default;
};

// Il testo di "ultimo.txt" non e' uno stato.
struct Stato {
    enum class Vizio {
        TroppoLungo,     // oltre quel che uno stato puo' essere
        Vuoto,
        NonComincia,     // il primo carattere non e' una cifra
        CRSenzaLF,       // dopo le cifre solo un CR
        AltroDopoACapo,  // dopo il numero e il suo a capo c'e' dell'altro
        FuoriPosto,      // un carattere dove va una cifra o la fine
        NonMultiplo,     // il numero non e' un multiplo di 1000000
    };
    Stato(Vizio vizio = {}, char carattere = 0, std::size_t posizione = 0, std::string numero = {})
        : vizio(vizio), carattere(carattere), posizione(posizione), numero(std::move(numero)) {}
    Vizio vizio;
    char carattere;         // con NonComincia e FuoriPosto
    std::size_t posizione;  // con FuoriPosto: da 1
    std::string numero;     // con NonMultiplo: le cifre, senza zeri davanti
    bool operator==(const Stato&) const = default;
};

// "saltati.txt" c'e' ma non si capisce.
struct Saltati {
    enum class Ostacolo {
        Illeggibile,  // `errore`
        TroppoLungo,  // oltre `massimo` byte
        RigaAperta,   // la riga `riga` non finisce con un a capo
        RigaStrana,   // la riga `riga` non e' un tratto di intervalli
    };
    static Saltati Illeggibile(int errore) { return {Ostacolo::Illeggibile, errore, 0, 0, {}}; }
    static Saltati TroppoLungo(std::size_t massimo) { return {Ostacolo::TroppoLungo, 0, massimo, 0, {}}; }
    static Saltati RigaAperta(int riga) { return {Ostacolo::RigaAperta, 0, 0, riga, {}}; }
    static Saltati RigaStrana(int riga, std::string testo) {
        return {Ostacolo::RigaStrana, 0, 0, riga, std::move(testo)};
    }
    Ostacolo ostacolo{};
    int errore = 0;
    std::size_t massimo = 0;
    int riga = 0;
    std::string testo;  // con RigaStrana: l'inizio della riga
    bool operator==(const Saltati&) const = default;
};

// La cartella e' condivisa, ma il suo blocco resta su questa macchina.
struct BloccoSoloQui {
    enum class Perche { SenzaBlocchi, LocalLock, NoLock };
    std::string tipo;  // il file system, come lo dice mountinfo
    Perche perche{};
    bool operator==(const BloccoSoloQui&) const = default;
};

// Lo stato letto lascia libero un intervallo che una corsa viva calcola
// gia' (la cache vecchia di un client, un blocco che non ha escluso
// un'altra macchina), e riletto non e' avanzato: `ultimo` e' quel che dice.
struct StatoFermo {
    int64_t ultimo = 0;
    bool operator==(const StatoFermo&) const = default;
};

// La cartella corrente non si elenca: `errore` e' l'errno.
struct ElencoNegato {
    int errore = 0;
    bool operator==(const ElencoNegato&) const = default;
};

}  // namespace motivi

// Nessun perche' (monostate), o uno dei sei.
using Motivo = std::variant<std::monostate, motivi::File, motivi::Stato, motivi::Saltati, motivi::BloccoSoloQui,
                            motivi::StatoFermo, motivi::ElencoNegato>;

inline bool Detto(const Motivo& m) { return !std::holds_alternative<std::monostate>(m); }

// ---- Una corsa ----

// Come finisce un passo del motore: non lancia eccezioni, lo dice qui.
enum class Esito {
    InCorso,          // la corsa non e' ancora finita
    Fatto,            // riuscito: uno stato accettato, un salto, una rivendicazione, il file di una
                      // corsa (i primi base se inizioIntervallo e' 0)
    FuoriIntervallo,  // lo stato non lascia un intervallo entro il massimo
    ErroreFile,       // un file non si e' potuto leggere o scrivere (motivi::File)
    NonRivendicabile, // la cartella non lascia rivendicare: blocchi solo qui, o lo stato fermo
    StatoNonValido,   // "ultimo.txt" non contiene uno stato: nulla e' cambiato
    InizioNonValido,  // ricalcolo: non e' l'inizio di un intervallo (0 o 1 + k*1000000)
    NonRivendicato,   // ricalcolo: intervallo oltre lo stato, non ancora rivendicato
    SaltoNonValido,   // salto: non un multiplo di 1000000, o prima dello stato
    Interrotta,       // fermata prima di scrivere il file (FermaLeCorse), o senza intervallo concesso
    MemoriaEsaurita,  // il sistema ha negato la memoria: nessun nome a meta'
    ProvaFallita,     // il testo calcolato non ha passato la prova prima del nome: nessun file
};

inline bool Riuscito(Esito e) { return e == Esito::Fatto; }

// Come e' finita una corsa, per chi la guarda.
struct FineCorsa {
    int numeroIntervallo = 0;
    Esito esito = Esito::InCorso;
    numeroGrande inizioIntervallo;  // 0 se la corsa non e' arrivata a saperlo
    Motivo motivo;                  // il dettaglio di un rifiuto o di un errore
    bool sostituito = false;        // il file c'era gia', diverso: ora e' giusto
    bool fileScritto = false;       // il file dell'intervallo ha il suo nome, anche se poi
                                    // non si sono potuti riscrivere i primi base mancanti
    int64_t primiScritti = 0;       // i numeri nel file scritto
    bool rivendicato = false;       // l'intervallo e' suo in ultimo.txt: senza file, resta una lacuna
};

// Chi guarda una corsa: la riceve pagina per pagina e alla fine. E' l'unico
// punto in cui il motore tocca la cornice, primi o i test.
class Proprietario {
public:
    virtual ~Proprietario() = default;
    // L'intervallo che la corsa ha rivendicato, appena lo sa: se il processo
    // finisce prima del file, resta senza (0 per i primi base).
    virtual void IntervalloRivendicato(int /*numeroIntervallo*/, numeroGrande /*inizioIntervallo*/) {}
    // Sotto il blocco della rivendicazione, appena prima di prendere
    // l'intervallo che inizia a `inizioIntervallo` (0 per i primi base), dal
    // thread della corsa: false e la corsa finisce senza prenderlo (esito
    // Interrotta). Cosi' chi chiude ferma le corse che non hanno ancora un
    // intervallo, e lascia finire le altre.
    virtual bool ConcedeIntervallo(int /*numeroIntervallo*/, numeroGrande /*inizioIntervallo*/) { return true; }
    // Prima di ogni pagina dopo la prima, dal thread della corsa: deve
    // tornare subito.
    virtual void ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                                    numeroGrande fineIntervallo, numeroGrande avanzamento) = 0;
    // A corsa finita (anche rifiutata o fallita), dal thread della corsa.
    virtual void FineEsecuzione(const FineCorsa& /*fine*/) {}
};

// Procedura del thread di lavoro: rivendica l'intervallo seguente e lo
// calcola, con quel proprietario, che ne sente anche la fine.
FineCorsa CalcolaIntervallo(std::shared_ptr<Proprietario> proprietario);

// Rifa' il file dell'intervallo che inizia a `inizio` (1000001, 2000001,
// ...; 0 per i primi base) senza toccare "ultimo.txt": uno uguale resta, uno
// diverso si sostituisce. Solo intervalli gia' rivendicati, o file che ci
// sono gia'.
FineCorsa RicalcolaIntervallo(int64_t inizio, std::shared_ptr<Proprietario> proprietario = nullptr);

// Ferma le corse del processo: ognuna smette alla pagina seguente, e nessuna
// da' piu' il nome al suo file (esito Interrotta). Da qualunque thread, per
// sempre: serve a chi chiude il processo.
void FermaLeCorse();

// ---- Lo stato della cartella ----

// Che cosa vuol dire "ultimo.txt" per una corsa e per chi controlla la
// cartella.
struct StatoCartella {
    Esito esito = Esito::Fatto;  // Fatto: uno stato da cui una corsa parte
    int64_t ultimo = 0;          // con Fatto: la fine dell'ultimo intervallo rivendicato; 0 senza file
    bool senzaFile = false;      // "ultimo.txt" non c'e': la cartella e' nuova
    // Con StatoNonValido: che cosa non va nel testo (motivi::Stato); con
    // ErroreFile: perche' non si e' letto (motivi::File).
    Motivo motivo;

    bool Accettato() const { return esito == Esito::Fatto; }
    // Una cartella nuova, o lo stato 0: la prossima corsa calcola i primi base.
    bool PrimiBaseDaFare() const { return Accettato() && ultimo == 0; }
};

// Lo stato com'e' ora, senza blocco: per i controlli e la barra di stato,
// che non devono aspettare una rivendicazione altrui.
StatoCartella GuardaStato();

// Perche' un salto non si fa.
// SenzaPrimiBase: lo stato e' tornato a 0 dopo i primi base appena calcolati.
enum class SaltoRifiutato { NonMultiplo, SenzaPrimiBase, PrimaDelloStato };

namespace saltati {
// Gli intervalli scavalcati da un "primi --da", dal primo all'ultimo, per
// indice: non sono lacune.
struct Scavalcati {
    int64_t primo, ultimo;
};
}  // namespace saltati

struct Salto {
    Esito esito = Esito::Fatto;
    int64_t ultimo = 0;        // lo stato di prima (dopo i primi base, se li ha calcolati)
    SaltoRifiutato rifiuto{};  // con SaltoNonValido
    Motivo motivo;             // con StatoNonValido ed ErroreFile
    // La corsa dei primi base, se lo stato era 0: finita male, il salto non
    // si e' fatto e `esito` e `motivo` sono i suoi.
    std::optional<FineCorsa> primiBase;
    // Lo stato non si e' scritto, e nemmeno tolto da "saltati.txt" il salto
    // appena aggiunto: quegli intervalli non si vedranno come lacune.
    std::optional<saltati::Scavalcati> restanoSaltati;
    int erroreRestanoSaltati = 0;
};

// Lo stato portato avanti fino a `da` (un multiplo di 1000000, non prima
// dello stato), come un passo solo con le rivendicazioni: gli intervalli
// scavalcati vanno prima in "saltati.txt", che li toglie dalle lacune, poi
// lo stato. Con lo stato gia' a `da`, nulla. Con lo stato a 0 (una cartella
// nuova) prima calcola i primi base, con una corsa che `proprietario`
// guarda come le altre.
Salto SaltaA(int64_t da, std::shared_ptr<Proprietario> proprietario = nullptr);

// ---- I file della cartella ----

namespace controllo {

// Che cosa non va in un file di primi.
enum class Difetto {
    Nessuno,
    Manca,       // nessun file per un intervallo rivendicato
    Vuoto,
    Troncato,    // finisce prima del suo ultimo numero (il primo piu' grande
                 // della sua ultima pagina), o a meta' di un numero
    Malformato,  // altro che cifre, TAB e un a capo ogni dieci; non crescente;
                 // fuori dall'intervallo e dalla sua ultima pagina
    Diverso,     // ben fatto, ma non e' il calcolo
    Illeggibile, // c'e', ma leggerlo da' un errore (permessi, disco)
    NonFile,     // il nome e' di una FIFO, un socket, un dispositivo, una
                 // cartella: non e' presente, e nessuno lo sostituisce
};

}  // namespace controllo

namespace esame {

// L'inventario della cartella corrente: gli intervalli, per indice.
struct Inventario {
    int64_t rivendicati = 0;               // gli indici 0 .. rivendicati - 1
    std::vector<int64_t> presenti;         // gli indici dei nomi che ci sono, crescenti
    std::vector<int64_t> nonFile;          // quelli fra i presenti che non sono file normali
    std::vector<int64_t> file;             // gli altri presenti: i file normali
    int64_t fileOltre = 0;                 // fra i file, quelli oltre lo stato
    int64_t mancanti = 0;                  // rivendicati senza nome, ne' saltati ne' in corso
    std::vector<std::string> estranei;     // numeriPrimi*.txt che nessuna corsa scrive
    std::vector<saltati::Scavalcati> saltati;  // scavalcati da "primi --da": non sono lacune
    // Rivendicati e senza file, ma una corsa viva li sta calcolando: non
    // sono lacune, e nessuno li guarda.
    std::vector<int64_t> inCorso;
};

// La cartella corrente aperta per guardarne i file: lo stato letto, poi
// l'elenco, fatto una volta sola (uno stato scritto a mano puo' rivendicare
// miliardi di intervalli senza file).
struct Apertura {
    StatoCartella stato;               // "ultimo.txt" com'e'
    std::optional<Inventario> inventario;  // l'elenco, se si e' fatto
    // Perche' i file non si guardano, oltre a uno stato non accettato:
    // l'elenco negato (motivi::ElencoNegato: ogni file sembrerebbe mancare),
    // o "saltati.txt" che non si capisce (motivi::Saltati: i saltati
    // sembrerebbero lacune; l'elenco c'e').
    Motivo motivo;

    // Lo stato e' accettato, l'elenco c'e' e i saltati si capiscono.
    bool Pronta() const { return stato.Accettato() && inventario && !Detto(motivo); }
};

// Lo stato e, se una corsa lo accetta, l'elenco. Con `ancheRifiutato`
// l'elenco si fa comunque (da 0 con uno stato rifiutato), per chi dice
// com'e' la cartella.
Apertura Apri(bool ancheRifiutato = false);

// Ogni intervallo da guardare, in ordine di indice: i mancanti a tratti
// [primo, ultimo] (senza i saltati e quelli in corso), i presenti uno per
// uno, anche oltre lo stato. Si ferma quando una chiamata torna false.
void Percorri(const Inventario& c, const std::function<bool(int64_t primo, int64_t ultimo)>& mancanti,
              const std::function<bool(int64_t indice)>& presente);

// Quanti intervalli Percorri guarda.
inline int64_t DaGuardare(const Inventario& c) { return c.mancanti + int64_t(c.presenti.size()); }

// Intervalli consecutivi mancanti o guasti, per indice. La lista dei primi
// base fa tratto da sola.
struct Lacuna {
    int64_t primo, ultimo;
};

// Le lacune con il controllo veloce, una alla volta a `ogni` (false
// ferma). `guasto` sente ogni file presente che ha un difetto; uno che non
// e' un file normale non e' una lacuna, perche' nessuno lo rifa'.
void Lacune(const Inventario& c, const std::function<bool(Lacuna)>& ogni,
            const std::function<void(int64_t indice, controllo::Difetto)>& guasto);

// I temporanei che processi interrotti hanno lasciato nella cartella
// corrente: quelli che nessuno tiene bloccati. Da fare una volta, prima di
// lavorarci: le corse non scorrono la cartella a ogni rivendicazione.
void PulisciCartella();

// Crea e toglie un file nascosto nella cartella corrente: 0 se ci si
// scrive, altrimenti l'errno. Prima di ogni corsa, per primi e la finestra.
int ProvaScrittura();

// Il file dell'intervallo `indice` confrontato byte per byte con il calcolo.
// Con `ripara` uno che manca o non e' giusto si rifa', intero; `errore` e'
// allora l'errno che l'ha impedito, o 0. Un nome che non e' un file
// normale resta com'e'. Un calcolo che non passa la prova prima del nome,
// come quello di una corsa, non giudica il file e non lo rifa': nullopt.
std::optional<controllo::Difetto> Verifica(int64_t indice, bool ripara, int& errore);

}  // namespace esame

// ---- Le domande sui primi di un tratto ----

namespace interroga {

// I primi di un blocco, crescenti: false ferma.
using Consegna = std::function<bool(const uint64_t* v, std::size_t n)>;

// I primi di un tratto qualunque, dal crivello in memoria: i file della
// cartella non si leggono. Nessun intervallo si rivendica e nessun file si
// scrive.
class Primi {
public:
    Primi();
    ~Primi();

    // Quanti primi in [a, b].
    int64_t Conta(int64_t a, int64_t b);
    // I primi di [a, b], una volta ciascuno, crescenti, a blocchi; false se
    // `consegna` ha fermato.
    bool Elenca(int64_t a, int64_t b, const Consegna& consegna);

private:
    struct Dentro;
    std::unique_ptr<Dentro> dentro;
};

}  // namespace interroga
