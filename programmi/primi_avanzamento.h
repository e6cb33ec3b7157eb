// La riga di avanzamento di `primi` sul terminale: le corse la alimentano con
// i loro resoconti, un thread suo la ridisegna qualche volta al secondo.
#pragma once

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
    struct Corsa {
        int resoconti = 0;
        int64_t inizio = 0;
        int64_t fine = 0;
    };
    class Resoconto;

    void Riferisci(int indice, const numeroGrande& inizio, const numeroGrande& fine);
    void Disegna(bool finale);
    std::string Riga(bool finale);
    void Ciclo();

    const int totali;
    const bool mostra;
    const std::chrono::steady_clock::time_point partenza;

    std::mutex lucchetto;
    std::condition_variable sveglia;
    bool fermo = false;
    std::map<int, Corsa> corse;  // solo quelle in corso
    int ultimaCorsa = -1;
    int finite = 0;
    int64_t numeriFatti = 0;
    std::thread disegnatore;
};
