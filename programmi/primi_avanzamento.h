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
#include <string>
#include <thread>
#include <vector>

#include "Motore.h"

class Indicatore {
public:
    // `mostra`: la riga sul terminale; senza, raccoglie soltanto.
    Indicatore(int corseTotali, bool mostra);
    ~Indicatore();
    Indicatore(const Indicatore&) = delete;
    Indicatore& operator=(const Indicatore&) = delete;

    // Chi ascolta la corsa `indice` (0 .. totali-1).
    std::shared_ptr<Proprietario> PerCorsa(int indice);
    void CorsaFinita(int indice, const FineCorsa& fine);

    // Gli intervalli rivendicati dalle corse che non hanno scritto il loro
    // file (non ancora, o mai), crescenti.
    std::vector<int64_t> SenzaFile() const;

    // Ferma il disegno e lascia la riga pulita.
    void Termina();

    // "10 corse, 705432 primi scritti in 0,2 s, 50,1 milioni di numeri al
    // secondo", delle corse finite fin qui.
    std::string Riassunto() const;

    // La riga di adesso, entro `colonne` (senza \r ne' \x1b[K).
    std::string Riga(std::size_t colonne) const;

private:
    // Scritta solo dal thread della sua corsa e letta dal disegnatore: niente
    // lucchetto comune, che con due corse insieme le faceva aspettare a
    // turno mille volte per intervallo. Una riga di cache a corsa.
    struct alignas(64) Corsa {
        std::atomic<int64_t> inizio{-1};  // -1: non ancora rivendicato
        std::atomic<int64_t> fine{0};
        std::atomic<int> pagina{0};       // la pagina che si crivella, da 1
        std::atomic<bool> finita{false};
        std::atomic<bool> scritta{false};  // finita con il suo file
    };
    class Ascolto;

    void Ciclo();

    const int totali;
    const bool mostra;
    const std::chrono::steady_clock::time_point partenza;
    std::vector<Corsa> corse;

    mutable std::mutex lucchetto;  // i conti delle corse finite e il disegnatore
    std::condition_variable sveglia;
    bool fermo = false;
    int finite = 0;
    int64_t primiScritti = 0;
    std::atomic<int> mostrata{-1};  // la corsa della riga: l'ultima partita
    std::thread disegnatore;
};
