// GNP_ISA, la via del crivello chiesta dall'ambiente: letta allo stesso modo
// dai due programmi, prima di toccare la cartella.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "Ingresso.h"
#include "Isa.h"
#include "Vie.h"

namespace via {

// Assente o vuota: il meglio che il processore ha.
inline constexpr const char* VARIABILE = "GNP_ISA";

// nullopt se la via chiesta e' presa (o nessuna e' chiesta), altrimenti il
// perche' no, senza il punto.
inline std::optional<std::string> DaAmbiente() {
    const char* valore = std::getenv(VARIABILE);
    if (!valore || !*valore) return std::nullopt;
    const isa::Scelta scelta = isa::Scegli(valore);
    if (scelta.esito == isa::Scelta::Esito::Fatta) return std::nullopt;
    return frasi::ViaRifiutata(frasi::Mostrabile(valore), scelta);
}

}  // namespace via
