// Chi guarda una corsa: la riceve pagina per pagina (ImpostaAvanzamento) e
// alla fine (FineEsecuzione). E' l'unico punto in cui il motore tocca la
// cornice, il programma a riga di comando o i test.
#pragma once

#include <cstdint>
#include <string>

#include "Esito.h"
#include "numeroGrande.h"

// Come e' finita una corsa, per chi la guarda.
struct FineCorsa {
    int numeroIntervallo = 0;
    Esito esito = Esito::InCorso;
    numeroGrande inizioIntervallo;  // 0 se la corsa non e' arrivata a saperlo
    std::string motivo;             // il dettaglio di un rifiuto o di un errore
    bool sostituito = false;        // il file c'era gia', diverso: ora e' giusto
    bool fileScritto = false;       // il file dell'intervallo ha il suo nome, anche se poi
                                    // non si sono potuti riscrivere i primi base mancanti
    int64_t primiScritti = 0;       // i numeri nel file scritto
    bool rivendicato = false;       // l'intervallo e' suo in ultimo.txt: senza file, resta una lacuna
};

// Chi riceve i resoconti di una corsa.
class Proprietario {
public:
    virtual ~Proprietario() = default;
    // L'intervallo che la corsa ha rivendicato, appena lo sa: se il processo
    // finisce prima del file, resta senza (0 per i primi base).
    virtual void IntervalloRivendicato(int /*numeroIntervallo*/, numeroGrande /*inizioIntervallo*/) {}
    // Una volta per pagina, dal thread della corsa: deve tornare subito.
    virtual void ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                                    numeroGrande fineIntervallo, numeroGrande avanzamento) = 0;
    // A corsa finita (anche rifiutata o fallita), dal thread della corsa.
    virtual void FineEsecuzione(const FineCorsa& /*fine*/) {}
};
