// Il segnale che ferma le corse del processo: ognuna smette alla pagina
// seguente, e nessuna da' piu' il nome al suo file (esito Interrotta). Da
// qualunque thread, per sempre: serve a chi chiude il processo.
#pragma once

void FermaLeCorse();
bool CorseFermate();
