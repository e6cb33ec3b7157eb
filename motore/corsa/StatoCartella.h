// Lo stato letto e il suo significato (StatoCartella, in Motore.h): deciso
// qui soltanto, perche' corse, controlli e barra di stato accettino e
// rifiutino gli stessi stati.
#pragma once

#include "Motore.h"

namespace stato {
struct Lettura;
}

StatoCartella Significato(const stato::Lettura& lettura);
