// Gli intervalli che una corsa viva sta calcolando: ognuna tiene un blocco
// OFD sul byte del suo indice in ".corse.lock", dalla rivendicazione alla
// fine. Cosi' --lacune e --verifica, accanto a un altro processo al lavoro,
// non chiamano "manca" un file che sta per arrivare, e una rivendicazione
// non prende un intervallo che un'altra corsa viva ha gia'. Il blocco
// sparisce con il processo: uno ucciso non lascia segni falsi.
#pragma once

#include <cstdint>
#include <vector>

#include "Descrittore.h"

namespace incorso {

// Tenuto finche' vive. Se il file system non sa questi blocchi, nessun segno.
class Segno {
public:
    explicit Segno(int64_t indice);
    Segno(const Segno&) = delete;
    Segno& operator=(const Segno&) = delete;
    // L'indice e' gia' di un'altra corsa viva: nessun segno.
    bool Altrui() const { return altrui; }

private:
    fileatomico::Descrittore fd;  // la chiusura scioglie il blocco
    bool altrui = false;
};

// Gli indici fra `primo` e `ultimo` (compresi) che una corsa viva tiene, in
// ordine: anche le corse di questo stesso processo.
std::vector<int64_t> Tenuti(int64_t primo, int64_t ultimo);

}  // namespace incorso
