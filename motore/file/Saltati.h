// "saltati.txt": gli intervalli che "primi --da" ha scavalcato. Non sono
// lacune: nessuna corsa li ha rivendicati per calcolarli, e nessun
// controllo li cerca. Una riga per salto, come l'uscita di --lacune: INIZIO
// o PRIMO-ULTIMO, gli inizi del primo e dell'ultimo intervallo.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Motore.h"

namespace filesaltati {

// I salti del file della cartella corrente; nessuno se manca. Il perche',
// se il file c'e' ma non si capisce.
std::optional<motivi::Saltati> Leggi(std::vector<saltati::Scavalcati>& salti);

// Aggiunge un salto e riscrive il file intero (fdatasync, rename, cartella
// sul disco). 0 o l'errno; NON_CAPITO se il file che c'e' non si capisce.
int Aggiungi(saltati::Scavalcati t);

// Toglie il salto `t` aggiunto per ultimo, se c'e', e riscrive il file.
// Per un salto che non e' arrivato in "ultimo.txt": lasciato li', nasconderebbe
// le lacune degli intervalli che le corse rivendicheranno. 0 o l'errno,
// come Aggiungi.
int Togli(saltati::Scavalcati t);

}  // namespace filesaltati
