// La rivendicazione dell'intervallo seguente: "ultimo.txt" letto esatto e
// riscritto avanti di un intervallo, come un passo solo fra i thread e fra i
// processi. Torna quel che ha deciso; la corsa non deve guardare altrove.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Motore.h"

namespace fileatomico {
class Differita;
}
namespace incorso {
class Segno;
}

struct Rivendicazione {
    Esito esito = Esito::Fatto;    // Fatto: l'intervallo e' della corsa
    Motivo motivo;                 // perche' no
    int64_t ultimo = 0;            // lo stato letto: l'intervallo comincia a ultimo + 1
    int64_t fineUltimaPagina = 0;  // la pagina che porta il primo oltre la fine
    // Il nuovo stato sul nome (fdatasync e rename, su un thread d'aiuto): i
    // resoconti e il nome del file di primi lo aspettano, e ne hanno l'errore.
    std::shared_ptr<fileatomico::Differita> attesa;
    // Il segno che l'intervallo e' in calcolo, per chi controlla la cartella.
    std::shared_ptr<incorso::Segno> segno;
};

// Lo stato come lo accetterebbe una corsa, letto sotto il blocco delle
// rivendicazioni, senza rivendicare nulla.
StatoCartella LeggiStato();

// `concesso` sente l'inizio dell'intervallo sotto il blocco, prima del
// nuovo stato: false e nulla si rivendica (Interrotta).
Rivendicazione Rivendica(const std::function<bool(int64_t inizio)>& concesso);
