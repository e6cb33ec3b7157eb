// Memoria grande per la scorta e i secchi, a pagine da 2 MiB dove il kernel
// le concede: nelle macchine virtuali ogni pagina da 4 KiB toccata la prima
// volta costa decine di microsecondi, e i secchi in cima sono 100 MB.
#pragma once

#include <cstddef>

namespace memoria {

constexpr std::size_t PAGINA_GRANDE = std::size_t(1) << 21;

// misura byte azzerati, allineati a PAGINA_GRANDE; le pagine non toccate
// non occupano memoria. bad_alloc se il sistema non ne da'.
void* Prendi(std::size_t misura);
void Rendi(void* p, std::size_t misura);

}  // namespace memoria
