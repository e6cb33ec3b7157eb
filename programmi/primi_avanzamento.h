// La riga di avanzamento di `primi` sul terminale: le corse la alimentano con
// i loro resoconti, un thread suo la ridisegna qualche volta al secondo.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Avanzamento.h"

class Indicatore {
public:
    // mostra false: raccoglie i resoconti ma non disegna nulla.
    Indicatore(int corseTotali, bool mostra);
    ~Indicatore();
    Indicatore(const Indicatore&) = delete;
    Indicatore& operator=(const Indicatore&) = delete;

    // Il proprietario da dare al motore della corsa `indice` (0 .. totali-1).
    std::shared_ptr<Proprietario> PerCorsa(int indice);
    void CorsaIniziata(int indice);
    void CorsaFinita(int indice);

    // Ferma il disegno; sul terminale lascia una riga finale pulita.
    void Termina();

private:
    // Scritta solo dal thread della corsa, a ogni pagina, e letta dal
    // disegnatore: niente lucchetto comune, che con due corse insieme le
    // faceva aspettare a turno mille volte per intervallo. Una riga di cache
    // a corsa, per non contendersi neanche quella.
    struct alignas(64) Corsa {
        std::atomic<int> resoconti{0};
        std::atomic<int64_t> inizio{0};
        std::atomic<int64_t> fine{0};
        void Riferisci(int64_t da, int64_t a);
    };
    class Resoconto;

    const Corsa* DaMostrare();  // sotto il lucchetto
    void Disegna(bool finale);
    std::string Riga(bool finale);
    void Ciclo();

    const int totali;
    const bool mostra;
    const std::chrono::steady_clock::time_point partenza;

    std::mutex lucchetto;
    std::condition_variable sveglia;
    bool fermo = false;
    std::map<int, std::shared_ptr<Corsa>> corse;  // solo quelle in corso
    int corsaMostrata = -1;
    int finite = 0;
    int64_t numeriFinite = 0;  // delle corse finite; quelle in corso si contano a parte
    std::thread disegnatore;
};
