// Il ciclo delle pagine: la prima di 1001 numeri, poi di 1000, fino a quella
// che porta il primo oltre la fine; ogni pagina nel testo del file.
#include "Pagine.h"

#include "Costanti.h"
#include "Crivello.h"
#include "Limite.h"
#include "ProvaDelTesto.h"
#include "RadiceIntera.h"
#include "TestoPrimi.h"

namespace pagine {

// Il segmento del crivello finisce poco oltre l'ultima pagina.
uint64_t RadiceDellaCorsa(int64_t fineUltimaPagina) {
    return RadiceIntera(uint64_t(fineUltimaPagina) + costanti::LUNGHEZZA_INTERVALLO);
}

int64_t Intervallo(const std::vector<uint32_t>& divisori, int64_t ultimo, int64_t fineUltimaPagina,
                   TestoIntervallo& dati, const PrimaDellaPagina& prima, uint64_t& divisoriFino) {
    Crivello crivello(Crivello::Divisori(divisori, RadiceDellaCorsa(fineUltimaPagina)));
    testoprimi::Testo testo(dati);
    std::vector<uint64_t> primi;
    primi.reserve(costanti::LUNGHEZZA_PAGINA + 1);
    const uint64_t fine = uint64_t(ultimo) + costanti::LUNGHEZZA_INTERVALLO;
    uint64_t ultimoPrimo = 0;  // nessuno ancora
    int64_t scritti = 0;
    int64_t inizio = ultimo + 1;
    int64_t finePagina = inizio + costanti::LUNGHEZZA_PAGINA;
    for (;;) {
        crivello.Pagina(inizio, finePagina, primi);
        if (!primi.empty()) {
            ultimoPrimo = primi.back();
            testo.Numeri(primi.data(), primi.size());
            scritti += int64_t(primi.size());
        }
        // Fino alla prima pagina che porta un primo >= fine: e' quella che
        // finisce a fineUltimaPagina.
        inizio = finePagina + 1;
        finePagina = inizio + costanti::LUNGHEZZA_PAGINA - 1;
        if (ultimoPrimo >= fine || finePagina > fineUltimaPagina || !prima(inizio, finePagina)) break;
    }
    testo.Chiudi();
    divisoriFino = crivello.DivisoriFino();
    return scritti;
}

std::vector<uint32_t> PrimiBase(TestoIntervallo& dati, const PrimaDellaPagina& prima, uint64_t& divisoriFino) {
    std::vector<uint32_t> valori{2};
    valori.reserve(costanti::CONTEGGIO_PRIMI_BASE);
    testoprimi::Testo testo(dati);
    std::vector<uint64_t> primi{2};
    testo.Numeri(primi.data(), primi.size());
    Crivello crivello({2});
    for (int64_t inizio = 3, fine = costanti::LUNGHEZZA_PAGINA; valori.back() < uint32_t(costanti::LIMITE_PRIMI_BASE);
         inizio = fine + 1, fine += costanti::LUNGHEZZA_PAGINA) {
        if (!prima(inizio, fine)) break;
        crivello.Pagina(inizio, fine, primi);
        testo.Numeri(primi.data(), primi.size());
        valori.insert(valori.end(), primi.begin(), primi.end());
    }
    testo.Chiudi();
    divisoriFino = crivello.DivisoriFino();
    return valori;
}

bool Provato(const TestoIntervallo& dati, int64_t inizio, int64_t fineUltimaPagina, uint64_t divisoriFino) {
    const uint64_t ultimoPossibile = inizio == 0 ? uint64_t(costanti::ULTIMO_PRIMO_BASE) : uint64_t(fineUltimaPagina);
    return prova::Passa({dati.data(), dati.size()}, uint64_t(inizio), ultimoPossibile, divisoriFino);
}

bool Calcola(int64_t inizio, TestoIntervallo& dati) {
    const auto sempre = [](int64_t, int64_t) { return true; };
    uint64_t divisoriFino;
    if (inizio == 0) {
        PrimiBase(dati, sempre, divisoriFino);
        return Provato(dati, 0, 0, divisoriFino);
    }
    const int64_t ultimo = inizio - 1;
    const int64_t fineUltimaPagina = limite::FineUltimaPagina(ultimo);
    // Il crivello trova da se' i divisori che gli servono oltre {2}.
    Intervallo({2}, ultimo, fineUltimaPagina, dati, sempre, divisoriFino);
    return Provato(dati, inizio, fineUltimaPagina, divisoriFino);
}

}  // namespace pagine
