// Le corse della cornice che tengono un intervallo rivendicato, condivise
// (shared_ptr) con i loro thread, che possono sopravvivere alla cornice.
// Chi chiude le chiude: da li' nessuna ne prende di nuovi, e si aspetta chi
// ne ha uno. Una riparazione avviata dalla finestra passa di qui allo stesso
// modo, un intervallo alla volta: Prendi prima di ognuno, Lascia dopo.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Motore.h"

class RegistroAvanzamento;

class CorseAperte {
public:
    // Un posto per una corsa o una riparazione.
    int Nuovo();
    // Prima di prendere l'intervallo che inizia a `inizio`: false se chiuse.
    bool Prendi(int posto, int64_t inizio);
    // A corsa finita, o a intervallo finito.
    void Lascia(int posto);
    // Da qui in poi Prendi dice di no.
    void Chiudi();
    bool Chiuse() const;
    // Gli inizi degli intervalli presi e non ancora lasciati, crescenti.
    std::vector<int64_t> InCorso() const;

private:
    mutable std::mutex lucchetto;
    bool chiuse = false;
    int prossimo = 0;
    std::map<int, int64_t> presi;  // posto -> inizio
};

// Chi guarda una corsa del menu: i resoconti e la fine vanno al registro
// della cornice, l'intervallo si prende solo se le corse non sono chiuse.
class CorsaDellaCornice : public Proprietario {
public:
    CorsaDellaCornice(std::shared_ptr<RegistroAvanzamento> registro, std::shared_ptr<CorseAperte> aperte);

    bool ConcedeIntervallo(int numeroIntervallo, numeroGrande inizioIntervallo) override;
    void ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo, numeroGrande fineIntervallo,
                            numeroGrande avanzamento) override;
    void FineEsecuzione(const FineCorsa& fine) override;

private:
    const std::shared_ptr<RegistroAvanzamento> registro;
    const std::shared_ptr<CorseAperte> aperte;
    const int posto;
};
