// I comandi di primi che guardano i file invece di calcolarne di nuovi:
// --lacune, --verifica e --ripara. Sulla cartella corrente; tornano il
// codice d'uscita.
#pragma once

#include <cstdint>

#include "Motore.h"

namespace primi {

// Gli intervalli rivendicati senza un file giusto, con il controllo veloce:
// su stdout una riga per tratto, INIZIO o PRIMO-ULTIMO. Il riassunto su
// stderr quando qualcosa non va, e con `dettagli` anche se va tutto bene.
int Lacune(bool dettagli);

// Ogni file confrontato con il calcolo; con `ripara` quelli che mancano o
// non sono giusti si rifanno. `mostra`: la riga di avanzamento su stderr;
// `dettagli` come per Lacune; `silenzioso` (-q) tace le righe dei file
// rifatti e il loro riassunto, che non sono il risultato di --ripara.
int Verifica(bool ripara, bool mostra, bool dettagli, bool silenzioso);

}  // namespace primi
