// Nodo delle liste crescenti del motore: primi, pagine, intervalli.
// I nodi passano da una lista all'altra senza essere copiati.
#pragma once

#include "numeroGrande.h"

struct _myElement {
    numeroGrande valore;
    _myElement* successivo = nullptr;

    // Nodi da un pool: un intervallo ne crea decine di migliaia.
    static void* operator new(std::size_t dimensione);
    static void operator delete(void* p) noexcept;
};
