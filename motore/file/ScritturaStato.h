// L'unica scrittura di "ultimo.txt", e la lettura sotto .ultimo.lock che la
// precede. Come scrive dipende da dove sta la cartella (la tabella in
// motore/README.md): riscritto al suo posto dove altre macchine lo vedono,
// scambiato con ".ultimo.txt.scambio" sui dischi di questa macchina e sulle
// chiavette, un nome nuovo per il primo stato di una cartella condivisa.
// Chi chiama tiene .ultimo.lock (fileatomico::BloccoCartella).
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "Differita.h"
#include "Stato.h"
#include "SulPosto.h"

namespace stato {

// "ultimo.txt" letto sotto il blocco, per riscriverlo.
struct Aperto {
    Lettura lettura;
    bool condivisa = false;
    // Aperto al suo posto (cartella condivisa): letto com'e' sul server,
    // oltre le cache del client. Vuoto: si sostituisce per nome.
    std::shared_ptr<fileatomico::SulPosto> file;
};

Aperto Apri(bool condivisa);

// Scrive `dati` in "ultimo.txt". Intero o per niente: un arresto, anche
// della corrente, lascia il valore di prima o il nuovo.
// Con `dopo`, qui si scrive solo il testo: fdatasync e il nome vanno in
// `dopo`, che ne ha l'errore, e `rilascia` si chiama una volta appena il
// nome mostra il nuovo stato o la scrittura e' fallita. Senza, si aspetta
// qui il disco, cartella compresa. EEXIST: il primo stato di una cartella
// condivisa c'e' gia' (una cache vecchia diceva che mancava); allora non
// si rilascia, e chi chiama rilegge sotto lo stesso blocco.
int Scrivi(Aperto& aperto, std::string_view dati, fileatomico::Differita* dopo,
           std::function<void()> rilascia = [] {});

}  // namespace stato
