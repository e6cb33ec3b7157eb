// Nodo delle liste crescenti della faccia di NumeriPrimi: primi, pagine,
// intervalli. I nodi passano da una lista all'altra senza essere copiati.
// Le corse non ne fanno: scrivono i primi dritti nel testo del file.
#pragma once

#include "numeroGrande.h"

struct _myElement {
    numeroGrande valore;
    _myElement* successivo = nullptr;
};
