// I divisori grandi, oltre i tenuti, in secchi: ciascuno aspetta nel secchio
// della finestra dove cade il suo prossimo multiplo, cosi' un segmento
// costa i colpi che riceve e non tutti i primi fino alla sua radice. Di un
// primo si tiene solo il valore, 4 byte: il multiplo si ritrova dalla
// finestra, che ne contiene uno solo. Nei secchi stanno solo i multipli
// fino a un orizzonte; un passo su tutti i primi lo sposta avanti. I secchi
// restano da una corsa all'altra nel deposito del processo (Deposito.h).
#pragma once

#include <cstdint>
#include <vector>

#include "ParametriCrivello.h"
#include "Riserva.h"

class Secchi {
public:
    Secchi();
    ~Secchi();
    Secchi(const Secchi&) = delete;
    Secchi& operator=(const Secchi&) = delete;

    // Cancella da s[0, lun), i numeri da 30 * base sulla ruota, i multipli
    // dei primi di (da, a]. da: almeno i numeri di una finestra; lun al piu'
    // un segmento; s[lun] deve esistere, vi finiscono i colpi fuori. Segmenti crescenti, anche sovrapposti di poco o con un
    // salto, costano i loro colpi; un altro ordine fa ripartire da capo.
    void Colpisci(uint8_t* s, uint64_t base, uint32_t lun, uint64_t da, uint64_t a);

    // Quanto costa servire un segmento da 30 * base: 0 se si prosegue,
    // poi le finestre da saltare; UINT64_MAX se si deve ripartire.
    uint64_t Costo(uint64_t base, uint64_t da) const;

    // Dopo Colpisci: i primi nei secchi arrivano fin qui.
    uint64_t Fino() const { return a; }

private:
    struct Pezzo;
    void Riparti(uint64_t base, uint64_t da, uint64_t a);
    void Aggiungi(uint64_t a);
    void Passo();
    void Metti(uint32_t p, uint64_t m);
    template <bool COLPISCI>
    void Svuota(uint8_t* s, uint64_t b0, uint64_t b1, uint64_t soglia);
    Pezzo* Nuovo();

    std::vector<Pezzo*> secchi;  // per finestra % secchi.size(); la testa si riempie
    Riserva<Pezzo> riserva;
    uint64_t finestra = 0;       // la prima non ancora svuotata
    uint64_t confine = 0;        // i secchi hanno ogni multiplo prima di questa finestra
    uint32_t orizzonte = parametri::FINESTRE_PRIMO_ORIZZONTE;  // le finestre del prossimo passo
    uint64_t ricordatiDa = 0;    // ricordati: ogni colpo fra qui e la finestra
    std::vector<uint64_t> ricordati;  // byte << 3 | bit
    uint64_t da = 0, a = 0;           // i primi nei secchi: (da, a]
    bool pronti = false;
};
