// I testi della barra di stato della cornice: la cartella, le corse in
// corso, com'e' finita l'ultima corsa e le lacune trovate all'avvio.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "Frasi.h"
#include "FrasiBarra.h"
#include "Motore.h"

using frasi::barra::TestoCartella;
using frasi::barra::TestoCorsaFinita;
using frasi::barra::TestoCorseInCorso;

// La cartella corrente elencata come la guarda primi, o il perche' non si
// guarda (senza il punto).
std::variant<esame::Inventario, std::string> CartellaDaGuardare();

// Gli intervalli della cartella corrente che "primi --lacune" elencherebbe,
// con il comando che li rifa' (vuoto se non ce ne sono), e quanti sono.
// Legge ogni file: da un thread di lavoro.
struct Lacune {
    std::string testo;
    int64_t quante = 0;
    bool DaRiparare() const { return quante > 0 && quante <= frasi::MASSIMO_DA_RIPARARE; }
};
Lacune TrovaLacune(const std::string& cartella);
std::string TestoLacune(const std::string& cartella);
