// Da dove vengono i primi base di una corsa: la copia del processo, il file
// controllato sul suo testo esatto, o il calcolo.
#include "PrimiBase.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <string>

#include "CopiaPrimiBase.h"
#include "Costanti.h"
#include "Estensione.h"
#include "FileAtomico.h"
#include "Lettura.h"
#include "Nomi.h"
#include "Fermata.h"
#include "TestoPrimi.h"

namespace primibase {
namespace {

// I primi fino a `fino` e il loro testo come lo scrive la prima corsa: un
// file che comincia proprio cosi' li contiene tutti, senza leggerne i numeri.
struct Esatti {
    std::vector<uint32_t> valori;
    std::string testo;
};

Esatti Calcolati(uint32_t fino) {
    Esatti e;
    estensione::CompletaPrimi(e.valori, fino);
    testoprimi::Formatta(e.valori, e.testo);
    return e;
}

// Fin dove controllare il file per una corsa che ha bisogno dei primi fino a
// `serve`: per raddoppi. Le corse di un processo lo ricontrollano poche
// volte (in tutto meno del doppio dell'ultimo controllo), e un processo di
// una corsa sola non legge ne' calcola primi che non usa.
uint32_t DaControllare(uint32_t serve) {
    return std::min(std::bit_ceil(serve), uint32_t(costanti::ULTIMO_PRIMO_BASE));
}

// Dalla copia del processo, o dal file se comincia con il testo esatto.
// Tutta la lista solo da un file che e' proprio quella.
Divisori DalFile(const std::string& nome, uint32_t serve) {
    copiaprimibase::Identita identita;
    if (!copiaprimibase::LeggiIdentita(nome.c_str(), identita)) return nullptr;
    if (Divisori d = copiaprimibase::Valori(identita, serve)) return d;
    const uint32_t fino = DaControllare(serve);
    Esatti esatti = Calcolati(fino);
    const bool buono = fino == uint32_t(costanti::ULTIMO_PRIMO_BASE)
                           ? fileatomico::Uguale(nome.c_str(), esatti.testo)
                           : fileatomico::IniziaCon(nome.c_str(), esatti.testo);
    if (!buono) return nullptr;
    copiaprimibase::Ricorda(identita, std::move(esatti.valori), fino);
    return copiaprimibase::Valori(identita, serve);
}

}  // namespace

Esclusiva::Esclusiva() : blocco(nomi::BLOCCO_PRIMI_BASE, CorseFermate) {}

Divisori Calcola(TestoIntervallo& testo, const pagine::PrimaDellaPagina& prima, uint64_t& divisoriFino) {
    return std::make_shared<const std::vector<uint32_t>>(pagine::PrimiBase(testo, prima, divisoriFino));
}

Divisori PerCorsa(uint64_t radice, int& errore) {
    errore = 0;
    const uint32_t serve = uint32_t(std::min<uint64_t>(radice, costanti::ULTIMO_PRIMO_BASE));
    const std::string nome = nomi::Primi(0);
    if (Divisori d = DalFile(nome, serve)) return d;
    // Assenti o non giusti: forse un'altra corsa li sta calcolando.
    Esclusiva esclusiva;
    if (Divisori d = DalFile(nome, serve)) return d;
    Esatti tutti = Calcolati(costanti::ULTIMO_PRIMO_BASE);
    if (!fileatomico::Esiste(nome.c_str())) {
        errore = fileatomico::CreaNuovo(nome.c_str(), tutti.testo);
        if (errore == EEXIST) errore = 0;
    }
    return std::make_shared<const std::vector<uint32_t>>(std::move(tutti.valori));
}

}  // namespace primibase
