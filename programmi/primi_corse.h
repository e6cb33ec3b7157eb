// Le corse di `primi`: -j thread di lavoro le prendono una dopo l'altra,
// ognuna con un motore suo come quelle del menu della cornice. Un'interruzione
// dice quali intervalli sono rimasti senza file.
#pragma once

#include <cstdint>
#include <optional>

namespace primi {

struct Corse {
    int quante = 1;
    int insieme = 1;
    std::optional<int64_t> da;  // lo stato da cui partire (--da), gia' un multiplo di 10^6
    bool mostra = false;        // la riga di avanzamento sul terminale
    bool riassunto = false;     // la riga finale su stderr
};

// Nella cartella corrente; torna il codice d'uscita.
int EseguiCorse(const Corse& corse);

}  // namespace primi
