// La riga di avanzamento di `primi` sul terminale e il riassunto finale: le
// corse scrivono i loro valori, un thread suo ridisegna la riga qualche
// volta al secondo.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Motore.h"

// Quanti caratteri puo' avere una riga ridisegnata con \r su stderr: una
// riga che va a capo non si ridisegna piu', e l'ultima colonna manda a capo
// certi terminali.
std::size_t LarghezzaRiga();

// Una riga ridisegnata con \r. Dove TERM manca o e' "dumb" il terminale non
// capisce le sequenze: il resto della riga di prima si copre di spazi invece
// di cancellarlo con ESC[K.
class Ridisegno {
public:
    explicit Ridisegno(bool sequenze = CapisceSequenze()) : sequenze(sequenze) {}
    std::string Riga(const std::string& testo);
    std::string Pulisci();  // vuota se non c'e' nulla da pulire

    static bool CapisceSequenze();

private:
    const bool sequenze;
    std::size_t lunga = 0;  // la riga disegnata per ultima
    bool sporca = false;
};

class Indicatore {
public:
    // `posti`: quante corse vanno insieme al piu'; ogni posto fa le sue una
    // dopo l'altra. `mostra`: la riga sul terminale; senza, raccoglie soltanto.
    Indicatore(int corseTotali, int posti, bool mostra);
    ~Indicatore();
    Indicatore(const Indicatore&) = delete;
    Indicatore& operator=(const Indicatore&) = delete;

    // Chi ascolta la prossima corsa del posto `posto` (0 .. posti-1), e la
    // sua fine.
    std::shared_ptr<Proprietario> PerCorsa(int posto);
    // Non chiede memoria: le corse finite male sono al piu' una per posto.
    void CorsaFinita(int posto, const FineCorsa& fine);
    // L'intervallo che la corsa del posto ha rivendicato, se e' in volo.
    std::optional<int64_t> InVolo(int posto) const;

    // Gli intervalli rivendicati dalle corse che non hanno scritto il loro
    // file (non ancora, o mai), crescenti.
    std::vector<int64_t> SenzaFile() const;

    // Ferma il disegno e lascia la riga pulita.
    void Termina();

    // "10 corse, 705432 primi scritti in 0,2 s, 50,1 milioni di numeri al
    // secondo", delle corse che fin qui hanno scritto il loro file.
    std::string Riassunto() const;

    // La riga di adesso, entro `colonne` (senza \r ne' \x1b[K).
    std::string Riga(std::size_t colonne) const;

private:
    // Un posto per thread, non per corsa: con -n grande la memoria resta
    // quella di -j. Scritto solo dalla corsa del posto e letto dal
    // disegnatore: un lucchetto comune farebbe aspettare a turno le corse
    // insieme a ogni pagina. Una riga di cache a posto.
    struct alignas(64) Posto {
        std::atomic<int64_t> inizio{-1};  // l'ultimo rivendicato; -1: nessuno
        std::atomic<int> pagina{0};        // la pagina che si crivella, da 1
        std::atomic<bool> inVolo{false};   // rivendicato e non ancora finito
    };
    class Ascolto;

    void Ciclo();

    const int totali;
    const bool mostra;
    const std::chrono::steady_clock::time_point partenza;
    std::vector<Posto> posti;

    mutable std::mutex lucchetto;  // i conti delle corse finite, senzaFile e il disegnatore
    std::condition_variable sveglia;
    bool fermo = false;
    int finite = 0;
    int scritte = 0;  // le finite che hanno dato il nome al loro file
    int64_t primiScritti = 0;
    std::vector<int64_t> senzaFile;  // rivendicati da corse finite senza il file
    std::atomic<int> mostrato{-1};   // il posto della riga: l'ultima corsa partita
    Ridisegno ridisegno;             // del disegnatore, e di Termina dopo di lui
    std::thread disegnatore;
};
