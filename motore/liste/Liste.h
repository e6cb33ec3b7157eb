// Le operazioni sulle liste di nodi della faccia di NumeriPrimi: la pagina di numeri
// consecutivi, il suo crivello con la lista dei primi (che in modalita' di
// avvio cresce dalla pagina stessa), l'accodamento e la liberazione. Le liste
// passano per l'indirizzo del loro primo nodo (e dell'ultimo), cosi' che
// un'operazione possa sostituirlo.
#pragma once

#include "Elemento.h"

namespace liste {

// Tutti i numeri da `primo` a `ultimo` compresi; il primo nodo in *pagina.
void CreaPagina(numeroGrande primo, numeroGrande ultimo, _myElement** pagina);

// Toglie dalla pagina ogni numero divisibile per un primo della lista fino
// alla radice di `finePagina`. Con `estendiPrimi` a 1, quando la lista non ha
// altri divisori il primo superstite passa in fondo alla lista e divide.
void CrivellaPagina(_myElement** testa, _myElement** coda, _myElement** pagina, numeroGrande* finePagina,
                    unsigned char estendiPrimi);

// La pagina in fondo alla lista; *coda passa al suo ultimo nodo.
void AccodaPagina(_myElement** testa, _myElement** coda, _myElement** pagina);

void LiberaLista(_myElement* primo);

// Un nodo gia' fatto in fondo alla lista, che da allora lo possiede.
void AccodaPrimo(_myElement*& testa, _myElement*& coda, _myElement* elemento);

}  // namespace liste
