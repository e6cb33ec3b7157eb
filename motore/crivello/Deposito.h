// Il deposito dei secchi e dei tenuti del processo: una corsa li prende dove
// li ha lasciati la precedente, invece di riempirli da capo. Ce ne sono
// tanti quante le corse state insieme.
#pragma once

#include <cstdint>
#include <memory>

#include "Secchi.h"
#include "Setaccio.h"

namespace deposito {

// Dei secchi liberi, quelli che servono il segmento da 30 * base con meno
// lavoro; altrimenti nuovi. Chi li prende li ha per se' finche' non li rende.
std::unique_ptr<Secchi> Prendi(uint64_t base, uint64_t da);
// I tenuti liberi piu' vicini al segmento da 30 * base; nulla se non ce ne sono.
std::unique_ptr<Setaccio::Tenuti> PrendiTenuti(uint64_t base);
// Da un distruttore: non lanciano mai.
void Rendi(std::unique_ptr<Secchi> secchi) noexcept;
void Rendi(std::unique_ptr<Setaccio::Tenuti> tenuti) noexcept;

}  // namespace deposito
