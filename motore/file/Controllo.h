// Che cosa non va in un file di primi. Il controllo veloce legge il testo
// una volta e non ricalcola nulla: basta per milioni di file, e trova quel
// che lasciano un disco pieno, un'interruzione di corrente o una mano
// sbagliata. Solo il confronto con il calcolo trova un file "diverso". Il
// difetto e il suo nome stanno in Motore.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Motore.h"

namespace controllotesto {

// Un file giusto che comincia a `inizio` non e' mai piu' lungo di cosi':
// chi lo controlla non legge oltre un byte in piu', qualunque cosa ci sia.
std::size_t LunghezzaMassima(int64_t inizio);

// Il controllo veloce del testo del file che comincia a `inizio` (0 per i
// primi base): Nessuno, Vuoto, Troncato o Malformato.
controllo::Difetto Controlla(int64_t inizio, std::string_view testo);

// Il confronto con il testo calcolato: Nessuno se uguale, altrimenti il
// difetto che lo spiega meglio.
controllo::Difetto Confronta(int64_t inizio, std::string_view testo, std::string_view calcolato);

}  // namespace controllotesto
