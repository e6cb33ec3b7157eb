// Il motore visto da fuori: tutto quel che finestre/ e programmi/ ne usano.
// Una corsa e il ricalcolo di un intervallo (con chi ne riceve l'avanzamento
// e la fine), lo stato della cartella, le lacune, la verifica e la
// riparazione. Niente di file ne' di memoria: quelli restano nelle stanze.
#pragma once

#include "Avanzamento.h"
#include "ErroreSistema.h"
#include "Esame.h"
#include "Esito.h"
#include "Intervalli.h"
#include "NumeriPrimi.h"
#include "Resoconti.h"
#include "Rivendicazione.h"
#include "Stato.h"
