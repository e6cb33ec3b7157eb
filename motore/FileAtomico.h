// Scritture intere o nulle nella cartella corrente, e blocchi fra processi.
// Ogni funzione torna 0 o l'errno che l'ha fermata.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace fileatomico {

// Un compito su un thread d'aiuto, atteso piu' tardi: chi sostituisce un
// file non aspetta il disco (ne' sotto il lucchetto della rivendicazione).
// Il distruttore attende.
class Differita {
public:
    Differita() = default;
    ~Differita() { Attendi(); }
    Differita(const Differita&) = delete;
    Differita& operator=(const Differita&) = delete;

    // Il compito torna 0 o un errno. Senza un thread libero ne' uno nuovo si
    // esegue subito.
    void Avvia(std::function<int()> compito);
    bool Fatta() const { return fatta.load(std::memory_order_acquire); }
    int Attendi();  // 0 o l'errno del compito, quante volte si vuole

private:
    std::mutex lucchetto;
    std::condition_variable finita;
    // Letta a ogni resoconto: dopo la prima volta basta guardarla.
    std::atomic<bool> fatta{true};
    int errore = 0;
};

// Sostituisce `nome` con `dati`: temporaneo nella stessa cartella, fsync,
// rename sopra, poi la cartella sul disco. Un arresto in qualunque istante
// lascia il vecchio o il nuovo.
int Sostituisci(const char* nome, std::string_view dati);

// Come Sostituisci, ma qui si scrive solo il temporaneo: fdatasync, rename e
// `rilascia` vanno in `differita`, e chi attende ne ha l'errore. `rilascia`
// si chiama sempre, una volta, appena il nome mostra il nuovo file (o la
// sostituzione e' fallita).
// Il temporaneo e' sempre lo stesso, "." + nome + ".scambio": il rename lo
// scambia con il file vecchio (RENAME_EXCHANGE), che fara' da temporaneo la
// volta dopo. Riscriverlo al suo posto non cambia i suoi metadati, e il suo
// fdatasync non aspetta il journal come quello di un file nuovo.
// La cartella non va sul disco. Dopo un'interruzione di corrente il nome puo'
// tornare indietro, anche sull'inode che si sta riscrivendo: pochi byte in
// un settore si scrivono interi, e vi si legge un valore di prima o il
// nuovo. Le corse sanno rifare un intervallo senza raddoppiarne il file.
// Chi chiama deve escludere gli altri (anche processi) dallo stesso nome.
int SostituisciDopo(const char* nome, std::string_view dati, Differita& differita,
                    std::function<void()> rilascia);

// Crea `nome` intero o per niente. EEXIST se c'e' gia': allora non lo tocca.
// Non aspetta il disco: contro l'arresto del processo basta il nome dato
// per ultimo, e l'attesa costerebbe piu' del crivello di un intervallo.
int CreaNuovo(const char* nome, std::string_view dati);
// Lo stesso, ma prima di dare il nome chiede a `prima`, sempre e una volta,
// a temporaneo scritto (o fallito): se torna falso il nome non compare e
// torna ECANCELED. Cosi' il testo si scrive mentre si aspetta altro.
int CreaNuovo(const char* nome, std::string_view dati, const std::function<bool()>& prima);

// Come finisce un file scritto con Pubblica.
enum class Pubblicato { Nuovo, Uguale, Sostituito };

// Mette `dati` sotto `nome` senza mai allungare quel che c'e' gia': un file
// che manca compare intero; uno uguale resta com'e'; uno diverso si
// sostituisce con un rename, intero o per niente. Come CreaNuovo non aspetta
// il disco. `prima`, se data, si chiama una volta a temporaneo scritto (o
// fallito): se torna falso il nome non cambia e torna ECANCELED.
int Pubblica(const char* nome, std::string_view dati, Pubblicato& come,
             const std::function<bool()>& prima = {});

// Accoda in fondo a `nome` (creandolo se manca, come un'apertura in append).
// Se la scrittura si ferma a meta' il file torna alla lunghezza di prima.
int Accoda(const char* nome, std::string_view dati);

// Legge al piu' `massimo` byte dall'inizio di `nome`. ENOENT se non c'e'.
int Leggi(const char* nome, std::string& dati, std::size_t massimo = std::string::npos);

bool Esiste(const char* nome);

// Se `nome` contiene proprio `atteso`, letto a blocchi senza copiarlo tutto.
bool Uguale(const char* nome, std::string_view atteso);
// Se `nome` comincia con `atteso` (anche se poi continua).
bool IniziaCon(const char* nome, std::string_view atteso);

// Un nome temporaneo di questo modulo (per chi elenca la cartella).
bool NomeTemporaneo(std::string_view nome);

// Toglie i temporanei abbandonati: quelli che nessun processo tiene bloccati.
void PulisciTemporanei();

// Blocco consultivo esclusivo (flock) su un file nascosto della cartella,
// tenuto dalla costruzione alla distruzione. Esclude anche gli altri thread
// dello stesso processo, che aprono il file per conto loro.
class Blocco {
public:
    explicit Blocco(const char* nome);
    ~Blocco();
    Blocco(const Blocco&) = delete;
    Blocco& operator=(const Blocco&) = delete;
    int Errore() const { return errore; }
    void Rilascia();  // prima della distruzione, se serve

private:
    int fd = -1;
    int errore = 0;
};

}  // namespace fileatomico
