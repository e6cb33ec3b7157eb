// Quel che si dice all'utente degli esiti del motore, con le stesse parole
// da primi e dalla finestra.
#pragma once

#include <cstdint>
#include <string>

#include "Motore.h"

namespace frasi {

// Una frase per ogni esito.
const char* Esito(::Esito esito);

// Che cosa deve contenere "ultimo.txt", senza il punto.
std::string ContenutoDelloStato();

// Detto di ogni rifiuto che arriva prima della rivendicazione.
inline constexpr const char* NESSUNO_RIVENDICATO = "Nessun intervallo è stato rivendicato.";

// Uno stato che nessuna corsa accetta, come lo dice primi: `motivo` come
// in FineCorsa::motivo.
std::string StatoNonAccettato(::Esito esito, const std::string& motivo);
inline std::string StatoNonAccettato(const StatoCartella& s) { return StatoNonAccettato(s.esito, Motivo(s)); }

// Oltre tanti intervalli senza un file giusto, rifarli tutti con "primi
// --ripara" non e' un consiglio: ognuno costa una corsa, e uno stato portato
// avanti a mano ne lascia miliardi. Lo stesso limite per primi e la barra.
inline constexpr int64_t MASSIMO_DA_RIPARARE = 1000;

// Perche' il salto a `da` non si fa.
std::string SaltoRifiutato(int64_t da, const Salto& salto);

}  // namespace frasi
