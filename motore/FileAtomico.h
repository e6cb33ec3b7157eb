// Scritture intere o nulle nella cartella corrente, e blocchi fra processi.
// Ogni funzione torna 0 o l'errno che l'ha fermata.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

namespace fileatomico {

// La sincronizzazione della cartella su un thread a parte: chi rinomina non
// la aspetta (ne' sotto il lucchetto della rivendicazione), chi deve contare
// sul nome gia' sul disco chiama Attendi. Il distruttore attende.
class SincroniaCartella {
public:
    SincroniaCartella() = default;
    ~SincroniaCartella() { Attendi(); }
    SincroniaCartella(const SincroniaCartella&) = delete;
    SincroniaCartella& operator=(const SincroniaCartella&) = delete;

    void Avvia();  // la cartella corrente, aperta subito
    int Attendi();  // 0 o l'errno della sincronizzazione

private:
    std::thread lavoro;
    int errore = 0;
};

// Sostituisce `nome` con `dati`: temporaneo nella stessa cartella, fsync,
// rename sopra. Un arresto in qualunque istante lascia il vecchio o il nuovo.
// Poi sincronizza la cartella: subito, o con `differita` se data.
int Sostituisci(const char* nome, std::string_view dati, SincroniaCartella* differita = nullptr);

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

private:
    int fd = -1;
    int errore = 0;
};

}  // namespace fileatomico
