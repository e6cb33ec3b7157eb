// Crivello veloce per pagine consecutive di un intervallo.
// Cancella i multipli di ogni divisore invece di dividere ogni numero, e
// tiene il prossimo multiplo di ciascun divisore da una pagina all'altra.
// Oltre l'ultimo divisore ricevuto trova da se' quelli che la radice della
// pagina chiede: fino a parametri::LIMITE_TENUTI li aggiunge ai suoi, oltre
// li prende dalla scorta, calcolata una volta per processo e divisa con le
// corse seguenti.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ParametriCrivello.h"

class Crivello {
public:
    // divisori: i primi crescenti da 2, senza buchi (i primi base, o anche
    // solo {2}). Quelli che mancano fino alla radice li trova da se'.
    // byteSegmento: al piu' parametri::BYTE_SEGMENTO_MASSIMO. cesti: i
    // divisori oltre i tenuti srotolati nei cesti (Cesti.h), per i tratti
    // lunghi di segmenti contigui; byteSegmento allora e' una potenza di due.
    explicit Crivello(std::vector<uint32_t> divisori, uint32_t byteSegmento = parametri::BYTE_SEGMENTO,
                      bool cesti = false);
    ~Crivello();
    Crivello(const Crivello&) = delete;
    Crivello& operator=(const Crivello&) = delete;

    // I divisori per un crivello che arriva fino a radice: una copia dei
    // soli primi che servono (i primi base sono 300 KB), con il posto per
    // quelli che il crivello aggiunge da se', cosi' non si copiano due volte.
    static std::vector<uint32_t> Divisori(const std::vector<uint32_t>& primi, uint64_t radice);

    // I primi di [inizio, fine] in `primi` (svuotato prima), crescenti.
    // Pagine crescenti e contigue costano poco piu' dei loro primi; ogni
    // altra pagina e' giusta lo stesso, ma puo' far crivellare tutto un
    // segmento da capo. Numeri oltre numeroGrande::MASSIMO non ci sono.
    void Pagina(int64_t inizio, int64_t fine, std::vector<uint64_t>& primi);

    // Per i tratti lunghi, senza farne numeri: ogni segmento crivellato che
    // tocca [inizio, fine], con la parte [da, fino] che vi cade;
    // il byte i di s copre i numeri da 30 * (base + i). 2, 3 e 5 non stanno
    // sulla ruota. false da f ferma, e Fette torna false.
    using Fetta = std::function<bool(const uint8_t* s, uint64_t base, uint64_t da, uint64_t fino)>;
    bool Fette(int64_t inizio, int64_t fine, const Fetta& f);

    // Fin dove arrivavano i divisori nell'ultimo segmento crivellato (i
    // numeri fino al suo quadrato sono giusti); 0 se un segmento finora ne
    // ha avuti meno della sua radice.
    uint64_t DivisoriFino() const;

private:
    struct Stato;
    std::unique_ptr<Stato> stato;
};
