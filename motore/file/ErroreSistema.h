// Un errno come lo legge l'utente: i messaggi arrivano a lui in italiano, non
// nella lingua del sistema. L'unico posto in cui un errno diventa testo.
#pragma once

#include <string>

std::string DescriviErrore(int codice);
