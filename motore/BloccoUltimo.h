// La rivendicazione come un passo solo: il lucchetto del processo e il
// blocco consultivo ".ultimo.lock", tenuti dalla lettura di "ultimo.txt"
// finche' il nome mostra il valore nuovo.
#pragma once

#include <atomic>

#include "FileAtomico.h"

class BloccoUltimo {
public:
    BloccoUltimo();
    ~BloccoUltimo() { Rilascia(); }
    BloccoUltimo(const BloccoUltimo&) = delete;
    BloccoUltimo& operator=(const BloccoUltimo&) = delete;
    int Errore() const { return blocco.Errore(); }

    // Una volta sola, da qualunque thread: la rivendicazione finisce su un
    // thread a parte, che scioglie il blocco dopo il rename.
    void Rilascia();

private:
    std::atomic<bool> tenuto;  // preso prima di aprire il blocco
    fileatomico::Blocco blocco;
};
