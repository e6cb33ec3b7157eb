// Il registro dei quattro valori: copiati sotto un lucchetto, e gli agganci
// della finestra chiamati fuori da quello.
#include "RegistroAvanzamento.h"

#include <utility>

// Ordine dei lucchetti: agganci, poi valori. Sotto il lucchetto dei valori
// non se ne prende nessun altro e non gira nessun aggancio.

void RegistroAvanzamento::ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                                             numeroGrande fineIntervallo,
                                             numeroGrande avanzamento) {
    std::lock_guard agganci(lucchettoAgganci);
    if (accetta.load() && inoltro) inoltro(numeroIntervallo, inizioIntervallo, fineIntervallo, avanzamento);
}

void RegistroAvanzamento::Memorizza(const ValoriAvanzamento& nuovi) {
    std::lock_guard lucchetto(lucchettoValori);
    valori = nuovi;
}

void RegistroAvanzamento::FineEsecuzione(const FineCorsa& fine) {
    std::lock_guard agganci(lucchettoAgganci);
    if (!accetta.load()) return;
    if (avvisoFine) avvisoFine(fine);
}

ValoriAvanzamento RegistroAvanzamento::Leggi() const {
    std::lock_guard lucchetto(lucchettoValori);
    return valori;
}

void RegistroAvanzamento::ImpostaInoltro(Inoltro nuovo) {
    std::lock_guard agganci(lucchettoAgganci);
    if (accetta.load()) inoltro = std::move(nuovo);
}

void RegistroAvanzamento::ImpostaAvvisoFine(std::function<void(const FineCorsa&)> avviso) {
    std::lock_guard agganci(lucchettoAgganci);
    if (accetta.load()) avvisoFine = std::move(avviso);
}

void RegistroAvanzamento::Chiudi() {
    // Gli agganci si distruggono fuori dal lucchetto: potrebbero tenere
    // oggetti della finestra il cui distruttore chiede altro.
    Inoltro vecchioInoltro;
    std::function<void(const FineCorsa&)> vecchioAvviso;
    {
        std::lock_guard agganci(lucchettoAgganci);
        accetta.store(false);
        vecchioInoltro = std::move(inoltro);
        vecchioAvviso = std::move(avvisoFine);
        inoltro = nullptr;
        avvisoFine = nullptr;
    }
}

bool RegistroAvanzamento::Chiuso() const { return !accetta.load(); }
