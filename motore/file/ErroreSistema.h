// Un errno come lo legge l'utente: i messaggi arrivano a lui in italiano, non
// nella lingua del sistema. L'unico posto in cui un errno diventa testo
// (DescriviErrore e Impossibile, in Motore.h).
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

#include "Motore.h"

// Il "perche'" di un nome che il programma apre e che non e' un file
// normale (una FIFO, un dispositivo, un socket): nessuna operazione sui
// file da' questo errno da sola.
constexpr int NON_FILE = EMEDIUMTYPE;
