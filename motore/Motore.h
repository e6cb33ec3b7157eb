// Il motore visto da fuori: tutto quel che finestre/ e programmi/ ne usano.
// Una corsa e il ricalcolo di un intervallo (con chi ne riceve l'avanzamento
// e la fine), lo stato della cartella, le lacune, la verifica, la
// riparazione, le domande sui primi di un tratto, l'ultimo intervallo
// calcolabile, gli errno in italiano. Come si scrivono i file e dove sta la
// memoria resta nelle stanze.
#pragma once

#include "Avanzamento.h"
#include "ErroreSistema.h"
#include "Esame.h"
#include "Esito.h"
#include "Interroga.h"
#include "Intervalli.h"
#include "Limite.h"
#include "Nomi.h"
#include "NumeriPrimi.h"
#include "Resoconti.h"
#include "Rivendicazione.h"
#include "Stato.h"
