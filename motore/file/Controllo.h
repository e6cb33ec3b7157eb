// Che cosa non va in un file di primi. Il controllo veloce legge il testo
// una volta e non ricalcola nulla: basta per milioni di file, e trova quel
// che lasciano un disco pieno, un'interruzione di corrente o una mano
// sbagliata. Solo il confronto con il calcolo trova un file "diverso".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace controllo {

enum class Difetto {
    Nessuno,
    Manca,       // nessun file per un intervallo rivendicato
    Vuoto,
    Troncato,    // finisce prima del suo ultimo numero (il primo piu' grande
                 // della sua ultima pagina), o a meta' di un numero
    Malformato,  // altro che cifre, TAB e un a capo ogni dieci; non crescente;
                 // fuori dall'intervallo e dalla sua ultima pagina
    Diverso,     // ben fatto, ma non e' il calcolo
    Illeggibile, // c'e', ma leggerlo da' un errore (permessi, disco)
};

// "manca", "vuoto", "troncato", "malformato", "diverso", "illeggibile" (e
// "giusto").
const char* Nome(Difetto d);

// Un file giusto che comincia a `inizio` non e' mai piu' lungo di cosi':
// chi lo controlla non legge oltre un byte in piu', qualunque cosa ci sia.
std::size_t LunghezzaMassima(int64_t inizio);

// Il controllo veloce del testo del file che comincia a `inizio` (0 per i
// primi base): Nessuno, Vuoto, Troncato o Malformato.
Difetto Controlla(int64_t inizio, std::string_view testo);

// Il confronto con il testo calcolato: Nessuno se uguale, altrimenti il
// difetto che lo spiega meglio.
Difetto Confronta(int64_t inizio, std::string_view testo, std::string_view calcolato);

}  // namespace controllo
