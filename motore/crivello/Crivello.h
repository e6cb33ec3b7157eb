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
    // divisori: i primi crescenti da 2, senza buchi (i primi base, o anche
    // solo {2}). Quelli che mancano fino alla radice li trova da se'.
    explicit Crivello(std::vector<uint32_t> divisori);
    ~Crivello();
    Crivello(const Crivello&) = delete;
    Crivello& operator=(const Crivello&) = delete;

    // I primi di [inizio, fine] come nuova lista di nodi: *primo e' il primo
    // nodo (nullptr se nessuno), *ultimo l'ultimo. Pagine crescenti e
    // contigue costano poco piu' dei loro nodi; ogni altra pagina e' giusta
    // lo stesso, ma puo' far crivellare tutto un segmento da capo.
    // Numeri oltre numeroGrande::MASSIMO non ci sono.
    void Pagina(int64_t inizio, int64_t fine, _myElement** primo, _myElement** ultimo);
    // Gli stessi primi come numeri, in `primi` (svuotato prima): per chi li
    // scrive subito e non ha bisogno di nodi.
    void Pagina(int64_t inizio, int64_t fine, std::vector<uint64_t>& primi);

private:
    struct Stato;
    std::unique_ptr<Stato> stato;
};
