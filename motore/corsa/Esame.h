// L'elenco della cartella con uno stato dato, sotto esame::Apri.
#pragma once

#include <cstdint>

#include "Motore.h"

namespace esameinterno {

// La cartella corrente elencata con lo stato `stato`, gia' letto e
// accettato; lo `stato` dell'Apertura resta vuoto. Le prove scelgono lo
// stato senza scriverlo.
esame::Apertura Scorri(int64_t stato);

}  // namespace esameinterno
