// I divisori oltre quelli ricevuti. Fino a parametri::LIMITE_TENUTI si
// aggiungono alla lista e restano tenuti; oltre, fino a 4,6 * 10^8 in cima
// all'intervallo dei numeri, sono decine di milioni: si generano a pezzi,
// ogni volta che servono, e ciascuno cancella subito i suoi multipli nel
// segmento, senza restare in memoria.
#pragma once

#include <cstdint>
#include <vector>

namespace estensione {

// floor(sqrt(n)).
uint64_t RadiceIntera(uint64_t n);

// Aggiunge a primi (crescenti da 2, senza buchi; vuota vale {2}) i primi
// fino a limite.
void CompletaPrimi(std::vector<uint32_t>& primi, uint32_t limite);

// Cancella da s[0, lun), i numeri da 30 * base sulla ruota, i multipli dei
// primi in (da, a]. piccoli: i primi crescenti da 2 almeno fino a sqrt(a).
void PreColpisci(uint8_t* s, uint64_t base, uint32_t lun, uint64_t da, uint64_t a,
                 const std::vector<uint32_t>& piccoli);

}  // namespace estensione
