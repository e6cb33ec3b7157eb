// Le frasi delle vie del crivello (GNP_ISA), le stesse per i due programmi.
#pragma once

#include <string>

#include "Isa.h"

namespace frasi {

// Perche' la via chiesta con GNP_ISA (`valore`, gia' mostrabile) non si
// prende: sconosciuta, o mancante su questo processore. Senza il punto.
std::string ViaRifiutata(const std::string& valore, const isa::Scelta& scelta);

}  // namespace frasi
