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

// Un errno come lo legge l'utente: in italiano, non nella lingua del sistema.
std::string DescriviErrore(int codice);

// Il perche' intero, senza il punto: "impossibile scrivere ultimo.txt:
// spazio esaurito sul disco", "saltati.txt non è valido: ...".
std::string Motivo(const ::Motivo& motivo);

// Il perche' senza la sua cornice, per chi la dice da se': l'errno di un
// file, che cosa non va in uno stato o in "saltati.txt".
std::string Dettaglio(const ::Motivo& motivo);

// Una parola per ogni difetto di un file di primi: "manca", "vuoto",
// "troncato", "malformato", "diverso", "illeggibile", "non è un file
// normale" (e "giusto").
const char* Difetto(controllo::Difetto d);

// Il nome di un file di primi che e' una FIFO, un socket, una cartella...,
// senza il punto: non si conta, non si legge, non si sostituisce.
std::string NonFileNormale(const std::string& nome);

// Il motivo, o la frase dell'esito se il motore non ne da' uno.
std::string Perche(::Esito esito, const ::Motivo& motivo);

// Uno stato che nessuna corsa accetta, come lo dice primi.
std::string StatoNonAccettato(::Esito esito, const ::Motivo& motivo);
inline std::string StatoNonAccettato(const StatoCartella& s) { return StatoNonAccettato(s.esito, s.motivo); }

// Oltre tanti intervalli senza un file giusto, rifarli tutti con "primi
// --ripara" non e' un consiglio: ognuno costa una corsa, e uno stato portato
// avanti a mano ne lascia miliardi. Lo stesso limite per primi e la barra.
inline constexpr int64_t MASSIMO_DA_RIPARARE = 1000;

// Perche' il salto a `da` non si fa (SaltoNonValido).
std::string SaltoRifiutato(int64_t da, const Salto& salto);

// Un salto finito altrimenti male, come lo dice primi.
std::string SaltoFallito(const Salto& salto);

}  // namespace frasi
