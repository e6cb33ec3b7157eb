// Il segnale che ferma le corse del processo (FermaLeCorse, in Motore.h),
// guardato da ogni corsa a ogni pagina e prima di dare un nome.
#pragma once

#include "Motore.h"

bool CorseFermate();
