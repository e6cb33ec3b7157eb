// I comandi di primi che guardano i file invece di calcolarne di nuovi:
// --lacune, --verifica e --ripara. Sulla cartella corrente; tornano il
// codice d'uscita.
#pragma once

namespace primi {

// Gli intervalli rivendicati senza un file giusto, con il controllo veloce:
// su stdout una riga per tratto, INIZIO o PRIMO-ULTIMO; il riassunto su stderr.
int Lacune();

// Ogni file confrontato con il calcolo; con `ripara` quelli che mancano o
// non sono giusti si rifanno. `mostra`: la riga di avanzamento su stderr.
int Verifica(bool ripara, bool mostra);

}  // namespace primi
