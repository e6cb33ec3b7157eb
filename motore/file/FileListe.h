// I file visti dalla faccia a liste di NumeriPrimi, che usano le prove, i
// banchi e il fuzz: lo stato letto come un campo qualunque (ogni carattere che
// non e' una cifra vale 0) e scritto, i file di primi allungati e letti in
// liste di nodi. Le corse non passano di qui: leggono lo stato con
// stato::Leggi, che rifiuta invece di indovinare, e non allungano mai un
// file.
#pragma once

#include <string_view>

#include "Elemento.h"
#include "numeroGrande.h"

namespace fileliste {

// "ultimo.txt" con il testo del valore, intero. 0 o l'errno.
int ScriviUltimo(numeroGrande valore);

// Il numero della prima riga di "ultimo.txt" fino al primo TAB; 0 se il file
// non si apre.
numeroGrande LeggiUltimo();

// La lista in fondo al file di primi di `inizio` (creato intero se manca).
// 0 o l'errno; se la scrittura si ferma il file torna com'era.
int ScriviPrimi(numeroGrande inizio, const _myElement* primo);

// Accoda in fondo a `nome` (creandolo se manca, come un'apertura in append).
// Se la scrittura si ferma a meta' il file torna alla lunghezza di prima;
// le altre accodature allo stesso file, anche di altri processi, aspettano.
int Accoda(const char* nome, std::string_view dati);

// Ogni numero del file di primi di `inizio` seguito da un TAB, in fondo alla
// lista (testa, coda). Un file che non si apre non aggiunge nulla.
void LeggiPrimi(numeroGrande inizio, _myElement*& testa, _myElement*& coda);

// Un campo di una riga: dal carattere `posizione` fino a TAB o alla fine.
void LeggiNumero(const char* riga, int& posizione, numeroGrande& numero, char& terminatore);

}  // namespace fileliste
