// I testi delle finestre di messaggio della cornice.
#pragma once

#include <string>

#include "Motore.h"
#include "stringa.h"

stringa TestoAiuto();
stringa TestoAbout();
// Cosa dire all'utente di una corsa finita cosi' nella `cartella`; vuoto se
// non c'e' niente da dire.
stringa TestoFineCorsa(const FineCorsa& fine, const std::string& cartella);
// Una corsa che non parte perche' nella `cartella` non si scrive.
stringa TestoCartellaNonScrivibile(const std::string& cartella, int errore);
