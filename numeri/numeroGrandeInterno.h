// Strumenti interni di numeri/: aritmetica a 32 bit che gira modulo 2^32
// senza comportamento indefinito, e la divisione cifra per cifra esposta
// ai test per confrontarla con la via veloce.
#pragma once

#include <cstdint>

#include "numeroGrande.h"

namespace numeri_interno {

inline int32_t Somma32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Prodotto32(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t Opposto32(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}

// Dividi senza la via veloce: sempre l'algoritmo delle cifre.
numeroGrande DividiCifre(const numeroGrande& x, numeroGrande y, numeroGrande& resto);

}  // namespace numeri_interno
