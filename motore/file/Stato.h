// "ultimo.txt" letto com'e' scritto, o rifiutato. Le corse agiscono solo su
// uno stato esatto: una cifra indovinata rivendicherebbe l'intervallo
// sbagliato, o uno spostato che si sovrappone agli altri.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Motore.h"

namespace stato {

enum class Tipo {
    Assente,     // nessun file: la prima corsa
    Valore,      // solo cifre, un multiplo di 1000000, al piu' un a capo dopo
    Illeggibile, // c'e' ma non si legge
    NonValido,   // si legge ma non e' uno stato
    Oltre,       // cifre giuste, ma oltre il numero piu' grande
};

struct Lettura {
    Tipo tipo = Tipo::Assente;
    int64_t valore = 0;  // con Valore; 0 con Assente
    Motivo motivo;       // con Illeggibile (motivi::File) e NonValido (motivi::Stato)
};

// Uno stato vero ha al piu' 18 cifre e il suo a capo: oltre non serve leggere.
constexpr std::size_t LETTURA = 4096;

// Legge "ultimo.txt" nella cartella corrente.
Lettura Leggi();

// Lo stesso controllo su un testo gia' letto (al piu' LETTURA + 1 byte).
Lettura Interpreta(const std::string& testo);

// Come Leggi, dall'esito di una lettura: l'errno (ENOENT: manca) e il testo.
Lettura DaLettura(int errore, const std::string& testo);

}  // namespace stato
