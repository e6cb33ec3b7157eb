// I divisori oltre quelli ricevuti, fino a parametri::LIMITE_TENUTI: si
// aggiungono alla lista e restano tenuti. Oltre, fino a 4,6 * 10^8 in cima
// all'intervallo dei numeri, sono decine di milioni: stanno nella scorta
// del processo (Scorta.h) e nei secchi (Secchi.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace estensione {

// Aggiunge a primi (crescenti da 2, senza buchi; vuota vale {2}) i primi
// fino a limite.
void CompletaPrimi(std::vector<uint32_t>& primi, uint32_t limite);

// Il posto che CompletaPrimi chiede per i primi fino a limite: con questo,
// primi non si copia.
std::size_t Posto(uint32_t limite);

}  // namespace estensione
