// La rivendicazione come un passo solo: il lucchetto del processo e il
// blocco consultivo ".ultimo.lock", tenuti dalla lettura di "ultimo.txt"
// alla sua riscrittura.
#pragma once

#include <mutex>

#include "FileAtomico.h"

class BloccoUltimo {
public:
    BloccoUltimo();
    int Errore() const { return blocco.Errore(); }

private:
    std::lock_guard<std::mutex> lucchetto;
    fileatomico::Blocco blocco;
};
