// Crivello veloce per pagine consecutive di un intervallo.
// Cancella i multipli di ogni divisore invece di dividere ogni numero, e
// tiene il prossimo multiplo di ciascun divisore da una pagina all'altra.
// Oltre l'ultimo divisore ricevuto trova da se' quelli che la radice della
// pagina chiede: fino a parametri::LIMITE_TENUTI li aggiunge ai suoi, oltre
// li prende dalla scorta, calcolata una volta per processo e divisa con le
// corse seguenti.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class Crivello {
public:
    // divisori: i primi crescenti da 2, senza buchi (i primi base, o anche
    // solo {2}). Quelli che mancano fino alla radice li trova da se'.
    explicit Crivello(std::vector<uint32_t> divisori);
    ~Crivello();
    Crivello(const Crivello&) = delete;
    Crivello& operator=(const Crivello&) = delete;

    // I primi di [inizio, fine] in `primi` (svuotato prima), crescenti.
    // Pagine crescenti e contigue costano poco piu' dei loro primi; ogni
    // altra pagina e' giusta lo stesso, ma puo' far crivellare tutto un
    // segmento da capo. Numeri oltre numeroGrande::MASSIMO non ci sono.
    void Pagina(int64_t inizio, int64_t fine, std::vector<uint64_t>& primi);

private:
    struct Stato;
    std::unique_ptr<Stato> stato;
};
