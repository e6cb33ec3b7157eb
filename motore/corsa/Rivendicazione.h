// La rivendicazione dell'intervallo seguente: "ultimo.txt" letto esatto e
// riscritto avanti di un intervallo, come un passo solo fra i thread e fra i
// processi. Torna quel che ha deciso; la corsa non deve guardare altrove.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Esito.h"
#include "StatoCartella.h"

namespace fileatomico {
class Differita;
}
namespace incorso {
class Segno;
}

struct Rivendicazione {
    Esito esito = Esito::Fatto;    // Fatto: l'intervallo e' della corsa
    std::string motivo;            // perche' no
    int64_t ultimo = 0;            // lo stato letto: l'intervallo comincia a ultimo + 1
    int64_t fineUltimaPagina = 0;  // la pagina che porta il primo oltre la fine
    // Il nuovo stato sul nome (fdatasync e rename, su un thread d'aiuto): i
    // resoconti e il nome del file di primi lo aspettano, e ne hanno l'errore.
    std::shared_ptr<fileatomico::Differita> attesa;
    // Il segno che l'intervallo e' in calcolo, per chi controlla la cartella.
    std::shared_ptr<incorso::Segno> segno;
};

Rivendicazione Rivendica();

// Perche' un salto non si fa.
enum class SaltoRifiutato { NonMultiplo, SenzaPrimiBase, PrimaDelloStato };

struct Salto {
    Esito esito = Esito::Fatto;
    int64_t ultimo = 0;       // lo stato di prima
    SaltoRifiutato perche{};  // con SaltoNonValido
    std::string motivo;       // con StatoNonValido ed ErroreFile
};

// Lo stato portato avanti fino a `da` (un multiplo di 1000000, non prima
// dello stato, dopo i primi base), come un passo solo con le
// rivendicazioni: gli intervalli scavalcati vanno prima in "saltati.txt",
// che li toglie dalle lacune, poi lo stato. Con lo stato gia' a `da`, nulla.
Salto SaltaA(int64_t da);
