// "ultimo.txt" letto com'e' scritto, o rifiutato. Le corse agiscono solo su
// uno stato esatto: una cifra indovinata rivendicherebbe l'intervallo
// sbagliato, o uno spostato che si sovrappone agli altri.
#pragma once

#include <cstdint>
#include <string>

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
    std::string motivo;  // con Illeggibile e NonValido: che cosa non va
};

// Legge "ultimo.txt" nella cartella corrente.
Lettura Leggi();

// Lo stesso controllo su un testo gia' letto.
Lettura Interpreta(const std::string& testo);

}  // namespace stato
