// Chi guarda una corsa: la riceve pagina per pagina (ImpostaAvanzamento) e
// alla fine (FineEsecuzione). E' l'unico punto in cui il motore tocca la
// cornice, il programma a riga di comando o i test.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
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

struct ValoriAvanzamento {
    int numeroIntervallo = 0;
    numeroGrande inizioIntervallo;
    numeroGrande fineIntervallo;
    numeroGrande avanzamento;
};

// Il registro condiviso fra la cornice e le corse (shared_ptr): la cornice
// lo chiude prima di distruggere quel che possiede, e da allora i resoconti
// non cambiano nulla e non toccano nessuna finestra.
class RegistroAvanzamento : public Proprietario {
public:
    void ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                            numeroGrande fineIntervallo, numeroGrande avanzamento) override;
    void FineEsecuzione(const FineCorsa& fine) override;

    // I tre numeri (e il numero della corsa) come un insieme coerente.
    ValoriAvanzamento Leggi() const;

    // Agganci della finestra: chiamati fuori dal lucchetto dei valori.
    void ImpostaRidisegno(std::function<void()> richiesta);
    void ImpostaAvvisoFine(std::function<void(const FineCorsa&)> avviso);

    // Smette di accettare resoconti; al ritorno nessun aggancio e' in corso
    // ne' verra' piu' chiamato.
    void Chiudi();
    bool Chiuso() const;

private:
    mutable std::mutex lucchettoValori;  // solo per copiare i quattro valori
    ValoriAvanzamento valori;

    // Tenuto da un resoconto dal controllo di `accetta` fino alla fine del
    // suo aggancio: cosi' Chiudi aspetta i resoconti in volo.
    mutable std::mutex lucchettoAgganci;
    std::atomic<bool> accetta{true};  // scritto sotto lucchettoAgganci
    std::function<void()> ridisegno;
    std::function<void(const FineCorsa&)> avvisoFine;
};
