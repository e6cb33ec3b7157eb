// I testi delle finestre di messaggio della cornice.
#pragma once

#include "numeroGrande.h"
#include "stringa.h"

enum class Esito;

stringa TestoAiuto();
stringa TestoAbout();
// Cosa dire all'utente di una corsa finita cosi'; vuoto se non c'e' niente da dire.
stringa TestoFineCorsa(Esito esito, numeroGrande inizioIntervallo);
