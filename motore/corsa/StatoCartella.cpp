/*
 * Maps a raw state reading to an outcome, for a reading passed in or one taken on the spot.
 */
#include "StatoCartella.h"

#include "Costanti.h"
#include "Stato.h"

StatoCartella Significato(const stato::Lettura& l) {
    StatoCartella s;
    // Copied even when the reading is rejected below, so check esito before relying on ultimo.
    s.ultimo = l.valore;
    s.senzaFile = l.tipo == stato::Tipo::Assente;
    switch (l.tipo) {
        // A missing file is no error: like a valid value it keeps the initial esito, and senzaFile
        // tells them apart.
        case stato::Tipo::Assente:
        case stato::Tipo::Valore: break;
        case stato::Tipo::Oltre: s.esito = Esito::FuoriIntervallo; break;
        case stato::Tipo::NonValido: s.esito = Esito::StatoNonValido; break;
        case stato::Tipo::Illeggibile: s.esito = Esito::ErroreFile; break;
    }
    s.motivo = l.motivo;
    return s;
}

StatoCartella GuardaStato() { return Significato(stato::Leggi()); }
