// La riparazione avviata dalla barra di stato: quella di "primi --ripara",
// file per file con il motore, su un thread di lavoro.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct Riparazione {
    std::string nonPartita;  // il perche', se non e' partita
    int64_t rifatti = 0;
    int64_t nonRifatti = 0;
    std::string perche;  // del primo file che non si e' potuto rifare
    bool fermata = false;
};

// Ogni intervallo della cartella corrente confrontato con il calcolo, e
// rifatto se manca o non e' giusto. Fra un file e l'altro guarda `ferma`:
// chi chiude la ferma dopo il file in corso. `avanza` sente ogni file
// prima che si guardi, dal thread della riparazione.
Riparazione Ripara(const std::atomic<bool>& ferma,
                   const std::function<void(int64_t fatti, int64_t totali, int64_t indice)>& avanza);
