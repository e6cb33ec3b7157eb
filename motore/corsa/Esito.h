// Come e' finita una corsa: il motore non lancia eccezioni, lo dice qui.
#pragma once

enum class Esito {
    InCorso,          // la corsa non e' ancora finita
    Fatto,            // fatto quel che si chiedeva: uno stato accettato, un salto, una rivendicazione
    PrimiBase,        // prima corsa: scritti i primi base
    Scritto,          // scritto il file dell'intervallo
    FuoriIntervallo,  // lo stato non lascia un intervallo entro il massimo
    ErroreFile,       // un file non si e' potuto leggere o scrivere
    StatoNonValido,   // "ultimo.txt" non contiene uno stato: nulla e' cambiato
    InizioNonValido,  // ricalcolo: non e' l'inizio di un intervallo (0 o 1 + k*1000000)
    NonRivendicato,   // ricalcolo: intervallo oltre lo stato, non ancora rivendicato
    SaltoNonValido,   // salto: non un multiplo di 1000000, o prima dello stato
    Interrotta,       // fermata prima di scrivere il file (FermaLeCorse)
    MemoriaEsaurita,  // il sistema ha negato la memoria: nessun nome a meta'
};

inline bool Riuscito(Esito e) { return e == Esito::Scritto || e == Esito::PrimiBase; }
