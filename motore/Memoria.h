// Memoria grande per la scorta, i secchi e il testo degli intervalli, a
// pagine da 2 MiB dove il kernel le concede: un fault di pagina ogni 2 MiB
// invece che ogni 4 KiB, e nelle macchine virtuali ogni fault costa caro.
#pragma once

#include <cstddef>

namespace memoria {

constexpr std::size_t PAGINA_GRANDE = std::size_t(1) << 21;

// misura byte azzerati, allineati a PAGINA_GRANDE; le pagine non toccate
// non occupano memoria. bad_alloc se il sistema non ne da'.
void* Prendi(std::size_t misura);
void Rendi(void* p, std::size_t misura);

}  // namespace memoria
