// Gli intervalli in fila. L'indice 0 e' la lista dei primi base, k >= 1
// l'intervallo che comincia a k * 1000000 + 1. Lo stato S li ha rivendicati
// tutti fino a S / 1000000 - 1: la prima corsa, con lo stato che passa da 0
// a 1000000, rivendica i primi base.
#pragma once

#include <cstdint>
#include <optional>

#include "Costanti.h"

namespace intervalli {

constexpr int64_t L = costanti::LUNGHEZZA_INTERVALLO;

constexpr int64_t Inizio(int64_t k) { return k == 0 ? 0 : k * L + 1; }

// L'ultimo numero dell'intervallo k (i primi base coprono 0 .. L): il file
// va oltre, fino alla pagina che porta un primo dopo questo.
constexpr int64_t Fine(int64_t k) { return (k + 1) * L; }

// L'indice di un inizio, se lo e' davvero.
constexpr std::optional<int64_t> Indice(int64_t inizio) {
    if (inizio == 0) return 0;
    if (inizio <= L || (inizio - 1) % L != 0) return std::nullopt;
    return (inizio - 1) / L;
}

// Lo stato che precede l'intervallo k: la sua corsa lo ha letto.
constexpr int64_t StatoPrima(int64_t k) { return k * L; }

// Quanti intervalli lo stato ha rivendicato: gli indici 0 .. Rivendicati - 1.
constexpr int64_t Rivendicati(int64_t stato) { return stato / L; }

static_assert(Inizio(1) == 1000001 && Indice(2000001) == 2 && !Indice(1000000));

}  // namespace intervalli
