// Il nome del file di un intervallo, dalla regola sola che lo fa.
#include "Intervalli.h"

#include "NomePrimi.h"

namespace intervalli {

std::string NomeFile(int64_t inizio) { return nomeprimi::Nome(inizio); }

}  // namespace intervalli
