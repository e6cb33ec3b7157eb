// Le domande di primi sui numeri primi, che non rivendicano nulla e non
// scrivono file: --stato, sulla cartella corrente, e --elenca e --conta,
// calcolati senza guardarla. Tornano il codice d'uscita.
#pragma once

#include <cstdint>

namespace primi {

// Il riassunto della cartella su stdout.
int Stato();

// I primi di [a, b], uno per riga, crescenti.
int Elenca(int64_t a, int64_t b);

// Quanti sono i primi di [a, b].
int Conta(int64_t a, int64_t b);

}  // namespace primi
