// Scritture intere o nulle nella cartella corrente, e blocchi fra processi.
// Ogni funzione torna 0 o l'errno che l'ha fermata.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace fileatomico {

// Un compito su un thread a parte, atteso piu' tardi: chi sostituisce un
// file non aspetta che la cartella sia sul disco; chi deve contarci chiama
// Attendi. Il seguito gira dopo il compito sullo stesso thread, e nessuno lo
// aspetta tranne il distruttore (e l'Avvia seguente).
class Differita {
public:
    Differita() = default;
    ~Differita() { Unisci(); }
    Differita(const Differita&) = delete;
    Differita& operator=(const Differita&) = delete;

    // Il compito torna 0 o un errno. Senza thread si esegue tutto subito.
    void Avvia(std::function<int()> compito, std::function<void()> seguito = {});
    int Attendi();  // 0 o l'errno del compito

private:
    void Unisci();

    std::thread lavoro;
    std::mutex lucchetto;
    std::condition_variable fatto;
    bool compitoFatto = true;
    int errore = 0;
};

// fsync della cartella corrente; 0 anche dove il file system non lo fa.
int SincronizzaCartella();

// Sostituisce `nome` con `dati`: temporaneo nella stessa cartella, fsync,
// rename sopra. Un arresto in qualunque istante lascia il vecchio o il nuovo.
// Poi sincronizza la cartella: subito, o con `differita` (e il suo seguito).
int Sostituisci(const char* nome, std::string_view dati, Differita* differita = nullptr,
                std::function<void()> seguito = {});

// Un temporaneo gia' scritto e sul disco, che un rename portera' su `nome`:
// la sostituzione, quando arriva, non aspetta il disco. Vale solo nella
// cartella in cui e' stato preparato e solo per quei dati; finche' c'e' e'
// un file nascosto bloccato, e il distruttore lo toglie.
class Pronto {
public:
    Pronto() = default;
    ~Pronto();
    Pronto(const Pronto&) = delete;
    Pronto& operator=(const Pronto&) = delete;

    int Prepara(const char* nome, std::string_view dati);  // nella cartella corrente
    bool Per(const char* nome, std::string_view dati) const;  // qui, ora
    int Porta();  // il rename; dopo non c'e' piu' niente da togliere

private:
    std::string nome, dati, temporaneo;
    int fd = -1;
    int cartella = -1;
};

// Crea `nome` intero o per niente. EEXIST se c'e' gia': allora non lo tocca.
// Non aspetta il disco: contro l'arresto del processo basta il nome dato
// per ultimo, e l'attesa costerebbe piu' del crivello di un intervallo.
int CreaNuovo(const char* nome, std::string_view dati);

// Accoda in fondo a `nome` (creandolo se manca, come un'apertura in append).
// Se la scrittura si ferma a meta' il file torna alla lunghezza di prima.
int Accoda(const char* nome, std::string_view dati);

// Legge al piu' `massimo` byte dall'inizio di `nome`. ENOENT se non c'e'.
int Leggi(const char* nome, std::string& dati, std::size_t massimo = std::string::npos);

bool Esiste(const char* nome);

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
