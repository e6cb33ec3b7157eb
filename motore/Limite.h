// La fine dell'intervallo di numeroGrande: fin dove una corsa puo' arrivare.
// Con Motore.h arriva anche sopra, per l'ultimo intervallo calcolabile.
#pragma once

#include <cstdint>

namespace limite {

// Primalita' esatta per ogni intero a 64 bit (Miller-Rabin con basi fisse).
bool Primo(uint64_t n);

// La fine dell'ultima pagina che la corsa dallo stato `ultimo` crivella:
// la pagina (ultimo+1+1000k) che porta il primo >= ultimo + 1000000.
// -1 se quella pagina, o lo stato nuovo, andrebbe oltre costanti::MASSIMO.
int64_t FineUltimaPagina(int64_t ultimo);

// L'ultimo numero del file della corsa dallo stato `ultimo`: il primo piu'
// grande della sua ultima pagina. -1 come FineUltimaPagina.
int64_t UltimoPrimo(int64_t ultimo);

// L'indice dell'ultimo intervallo che una corsa puo' calcolare: dopo,
// FineUltimaPagina e' -1.
int64_t UltimoIndice();

}  // namespace limite
