// Il temporaneo nascosto da cui nasce ogni file intero: scritto accanto al
// nome, poi portato sul nome con un rename o un link. Bloccato finche' e'
// aperto, cosi' che PulisciTemporanei sappia che qualcuno ci lavora. Solo
// per le scritture di questa stanza.
#pragma once

#include <string>
#include <string_view>

#include "Descrittore.h"

namespace fileatomico {

// Tolto alla distruzione se non e' arrivato sul nome: prima di chiuderlo,
// finche' il blocco lo protegge ancora. Dopo un rename il nome non c'e'
// piu' (dopo un link si', e va tolto).
class Temporaneo {
public:
    Temporaneo() = default;
    ~Temporaneo();
    Temporaneo(const Temporaneo&) = delete;
    Temporaneo& operator=(const Temporaneo&) = delete;

    // Un temporaneo nuovo per `nome` con dentro `dati`.
    int Scrivi(const char* nome, std::string_view dati);
    int Sincronizza() const;       // fdatasync
    int Rinomina(const char* a);   // sostituisce `a`
    int Collega(const char* a);    // EEXIST se `a` c'e' gia'

private:
    int RinominaSeManca(const char* a);

    std::string nome;
    Descrittore fd;
    bool rinominato = false;
};

// La cartella corrente sul disco (dove il file system lo sa fare).
int SincronizzaCartella();

// Toglie i temporanei abbandonati da processi interrotti: quelli che nessuno
// tiene bloccati. Da fare una volta, prima di lavorare in una cartella.
void PulisciTemporanei();

}  // namespace fileatomico
