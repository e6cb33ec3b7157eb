// Il deposito dei secchi del processo: una corsa li prende dove li ha
// lasciati la precedente, invece di riempirli da capo. Ce ne sono tanti
// quante le corse state insieme.
#pragma once

#include <cstdint>
#include <memory>

#include "Secchi.h"

namespace deposito {

// Dei secchi liberi, quelli che servono il segmento da 30 * base con meno
// lavoro; altrimenti nuovi. Chi li prende li ha per se' finche' non li rende.
std::unique_ptr<Secchi> Prendi(uint64_t base, uint64_t da);
// Da un distruttore: non lancia mai.
void Rendi(std::unique_ptr<Secchi> secchi) noexcept;

}  // namespace deposito
