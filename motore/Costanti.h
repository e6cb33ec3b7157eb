// Le misure fisse dei numeri e dei file: l'intervallo, la pagina, il lotto
// dei primi base, il numero piu' grande, la riga letta. I nomi dei file
// stanno in Nomi.h, la taratura del crivello in ParametriCrivello.h.
#pragma once

#include <cstdint>

#include "numeroGrande.h"

namespace costanti {
constexpr int LUNGHEZZA_INTERVALLO = 1000000;
constexpr int LUNGHEZZA_PAGINA = 1000;
// I primi base crescono finche' l'ultimo arriva almeno qui.
constexpr int LIMITE_PRIMI_BASE = 1000000;
// Il lotto dei primi base: 78573 primi da 2 a 1000999.
constexpr int CONTEGGIO_PRIMI_BASE = 78573;
constexpr int ULTIMO_PRIMO_BASE = 1000999;

// Il piu' grande numeroGrande normalizzato: nessuna pagina va oltre.
constexpr int64_t MASSIMO = numeroGrande::MASSIMO;

// Una riga si legge al piu' per tanti caratteri (buffer di 2000 con il NUL).
constexpr int LUNGHEZZA_RIGA = 1999;
}  // namespace costanti
