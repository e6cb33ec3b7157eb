// Che cosa vuol dire "ultimo.txt" per una corsa e per chi controlla la
// cartella: deciso qui soltanto, perche' corse, controlli e barra di stato
// accettino e rifiutino gli stessi stati.
#pragma once

#include <cstdint>
#include <string>

#include "Esito.h"

namespace stato {
struct Lettura;
}

struct StatoCartella {
    Esito esito = Esito::Fatto;  // Fatto: uno stato da cui una corsa parte
    int64_t ultimo = 0;          // con Fatto: la fine dell'ultimo intervallo rivendicato; 0 senza file
    bool senzaFile = false;      // "ultimo.txt" non c'e': la cartella e' nuova
    // Con StatoNonValido: che cosa non va nel testo; con ErroreFile: perche'
    // non si e' letto.
    std::string perche;

    bool Accettato() const { return esito == Esito::Fatto; }
    // Una cartella nuova, o lo stato 0: la prossima corsa calcola i primi base.
    bool PrimiBaseDaFare() const { return Accettato() && ultimo == 0; }
};

StatoCartella Significato(const stato::Lettura& lettura);

// Il motivo di un rifiuto come lo riporta una corsa (FineCorsa::motivo).
std::string Motivo(const StatoCartella& stato);

// Lo stato com'e' ora, senza blocco: per i controlli e la barra di stato,
// che non devono aspettare una rivendicazione altrui.
StatoCartella GuardaStato();

// Lo stato come lo accetterebbe una corsa, letto sotto il blocco delle
// rivendicazioni, senza rivendicare nulla.
StatoCartella LeggiStato();
