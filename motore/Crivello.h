// Crivello veloce per pagine consecutive di un intervallo.
// Cancella i multipli di ogni divisore invece di dividere ogni numero, e
// tiene il prossimo multiplo di ciascun divisore da una pagina all'altra.
// Oltre l'ultimo divisore ricevuto si estende da solo in memoria, in forma
// compatta, fin dove la radice della pagina lo chiede.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct _myElement;

class Crivello {
public:
    // divisori: primi crescenti da 2 (i primi base, o anche solo {2}).
    explicit Crivello(std::vector<uint32_t> divisori);
    ~Crivello();
    Crivello(const Crivello&) = delete;
    Crivello& operator=(const Crivello&) = delete;

    // I primi di [inizio, fine], inizio >= 2, come nuova lista di nodi:
    // *primo e' il primo nodo (nullptr se nessuno), *ultimo l'ultimo.
    // Le pagine vanno chieste in ordine crescente e contigue.
    void Pagina(int64_t inizio, int64_t fine, _myElement** primo, _myElement** ultimo);

private:
    struct Stato;
    std::unique_ptr<Stato> stato;
};
