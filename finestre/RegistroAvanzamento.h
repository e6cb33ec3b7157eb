// Il registro dell'avanzamento, condiviso (shared_ptr) fra la cornice e le
// corse, che possono sopravviverle: e' chi guarda le corse della cornice.
// Finche' e' aperto passa ogni resoconto a ImpostaAvanzamento della
// cornice, che ne tiene qui i quattro valori; chiuso, i resoconti non
// cambiano nulla e non toccano nessuna finestra.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

#include "Motore.h"

struct ValoriAvanzamento {
    int numeroIntervallo = 0;
    numeroGrande inizioIntervallo;
    numeroGrande fineIntervallo;
    numeroGrande avanzamento;
};

class RegistroAvanzamento : public Proprietario {
public:
    using Inoltro = std::function<void(int numeroIntervallo, numeroGrande inizioIntervallo,
                                       numeroGrande fineIntervallo, numeroGrande avanzamento)>;

    // Dai thread delle corse.
    void ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                            numeroGrande fineIntervallo, numeroGrande avanzamento) override;
    void FineEsecuzione(const FineCorsa& fine) override;

    // I quattro valori, come un insieme coerente.
    void Memorizza(const ValoriAvanzamento& nuovi);
    ValoriAvanzamento Leggi() const;

    // Agganci della cornice: chiamati fuori dal lucchetto dei valori.
    void ImpostaInoltro(Inoltro inoltro);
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
    Inoltro inoltro;
    std::function<void(const FineCorsa&)> avvisoFine;
};
