// I primi base: letti da "numeriPrimi0.txt", oppure calcolati pagina per
// pagina da {2} e scritti. Una corsa non crivella mai con una lista vuota o
// a meta'.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Avanzamento.h"
#include "CopiaPrimiBase.h"
#include "Costanti.h"
#include "Crivello.h"
#include "Estensione.h"
#include "FileAtomico.h"
#include "NumeriPrimi.h"
#include "Pagine.h"
#include "TestoPrimi.h"

namespace {

// Tenuto da chi calcola o scrive i primi base (con il blocco del file per
// gli altri processi): chi li aspetta li trova interi.
std::mutex lucchettoPrimiBase;

// Quali dispari fino all'ultimo primo base sono composti (indice: n / 2),
// per riconoscere una lista base giusta senza fidarsi del file. Una volta
// per processo.
const std::vector<uint8_t>& DispariComposti() {
    static const std::vector<uint8_t> tabella = [] {
        constexpr int n = costanti::ULTIMO_PRIMO_BASE;
        std::vector<uint8_t> composto(n / 2 + 1, 0);
        composto[0] = 1;  // 1
        for (int p = 3; p * p <= n; p += 2)
            if (!composto[p / 2])
                for (int m = p * p; m <= n; m += 2 * p) composto[m / 2] = 1;
        return composto;
    }();
    return tabella;
}

// I primi fino a `fino` e il loro testo come lo scrive ScriviPrimi: un file
// dei primi base che comincia proprio cosi' li contiene tutti, senza
// leggerne i numeri.
struct InizioEsatto {
    std::vector<uint32_t> valori;
    std::string testo;
};

InizioEsatto Esatti(uint32_t fino) {
    InizioEsatto e;
    estensione::CompletaPrimi(e.valori, fino);
    testoprimi::Formatta(e.valori, e.testo);
    return e;
}

// Fin dove controllare l'inizio del file per una corsa che ha bisogno dei
// primi fino a `serve`: almeno 2^16, cosi' una copia basta a molte corse
// (fino a uno stato di 4 miliardi), e poi per raddoppi.
uint32_t DaControllare(uint32_t serve) {
    return std::min(std::max(std::bit_ceil(serve), uint32_t(1) << 16), uint32_t(costanti::ULTIMO_PRIMO_BASE));
}

}  // namespace

bool NumeriPrimi::PrimiBaseInMemoria() const {
    const std::vector<uint8_t>& composto = DispariComposti();
    int conta = 0;
    int64_t precedente = 1;
    for (const _myElement* e = testa; e; e = e->successivo) {
        if (!e->valore.Normalizzato()) return false;
        int64_t v = e->valore.Intero64();
        if (v <= precedente || v > costanti::ULTIMO_PRIMO_BASE) return false;
        if (v % 2 == 0 ? v != 2 : composto[size_t(v / 2)]) return false;
        precedente = v;
        ++conta;
    }
    // Crescenti, tutti primi, tanti quanti i primi fino all'ultimo: sono quelli.
    return conta == costanti::CONTEGGIO_PRIMI_BASE;
}

// Le pagine dei primi base da {2}, ciascuna a `versa` dopo il suo resoconto
// (se chiesto).
void NumeriPrimi::PagineBase(bool riferisci, const std::function<void(const std::vector<uint64_t>&)>& versa) {
    fineIntervallo = ultimo + numeroGrande(costanti::LUNGHEZZA_INTERVALLO);
    TestoIntervallo dati;
    const std::vector<uint32_t> primi = pagine::PrimiBase(dati, [&](int64_t inizio, int64_t fine) {
        inizioPagina = numeroGrande::Da64(inizio);
        finePagina = numeroGrande::Da64(fine);
        avanzamento = int(fine % costanti::LUNGHEZZA_INTERVALLO);
        if (riferisci) Riferisci(numeroGrande(0));
        return true;
    });
    versa(std::vector<uint64_t>(primi.begin(), primi.end()));
}

void NumeriPrimi::CalcolaPrimiBase(bool riferisci) {
    LiberaLista(testa);
    testa = coda = nullptr;
    PagineBase(riferisci, [this](const std::vector<uint64_t>& pagina) {
        for (uint64_t v : pagina) {
            auto* e = new _myElement;
            e->valore = numeroGrande::Da64(int64_t(v));
            AccodaPrimo(e);
        }
    });
}

// Gli stessi primi dritti nel testo del file e nei divisori, senza lista di
// nodi: alla prima corsa la lista servirebbe solo a essere scritta e liberata.
std::shared_ptr<const std::vector<uint32_t>> NumeriPrimi::CalcolaPrimiBaseInTesto(TestoIntervallo& dati) {
    fineIntervallo = ultimo + numeroGrande(costanti::LUNGHEZZA_INTERVALLO);
    return std::make_shared<std::vector<uint32_t>>(pagine::PrimiBase(dati, [&](int64_t inizio, int64_t fine) {
        inizioPagina = numeroGrande::Da64(inizio);
        finePagina = numeroGrande::Da64(fine);
        avanzamento = int(fine % costanti::LUNGHEZZA_INTERVALLO);
        Riferisci(numeroGrande(0));
        return true;
    }));
}

void NumeriPrimi::PrimiBaseAllaPrimaCorsa() {
    primiCaricati = 1;
    std::lock_guard lucchetto(lucchettoPrimiBase);
    fileatomico::Blocco blocco(costanti::BLOCCO_PRIMI_BASE);
    TestoIntervallo dati;
    divisoriBase = CalcolaPrimiBaseInTesto(dati);
    PubblicaTesto(numeroGrande(0), dati);
}

void NumeriPrimi::PreparaPrimiBase() {
    primiCaricati = 1;
    if (ultimo >= numeroGrande(costanti::LIMITE_PRIMI_BASE)) {
        CaricaPrimiBase();
        return;
    }
    std::lock_guard lucchetto(lucchettoPrimiBase);
    fileatomico::Blocco blocco(costanti::BLOCCO_PRIMI_BASE);
    CalcolaPrimiBase(true);
    std::string dati;
    testoprimi::Formatta(testa, dati);
    PubblicaTesto(numeroGrande(0), dati);
}

void NumeriPrimi::CaricaPrimiBase() {
    if (CaricaDaFile()) return;
    LiberaLista(testa);
    testa = coda = nullptr;

    // Assenti o non interi: forse un'altra corsa li sta calcolando.
    std::lock_guard lucchetto(lucchettoPrimiBase);
    fileatomico::Blocco blocco(costanti::BLOCCO_PRIMI_BASE);
    if (CaricaDaFile()) return;
    testa = coda = nullptr;

    // Li calcola da se'. Se il file manca lo scrive; uno che c'e' non lo
    // tocca: non si aggiunge una seconda lista a una che non si capisce.
    const bool mancava = !EsistonoPrimi(numeroGrande(0));
    CalcolaPrimiBase(false);
    if (mancava) CreaPrimi(numeroGrande(0), testa);
}

// Ai divisori del crivello bastano i primi fino alla radice della fine del
// suo segmento, poco oltre l'ultima pagina.
uint32_t NumeriPrimi::RadiceDellaCorsa() const {
    const uint64_t radice = estensione::RadiceIntera(uint64_t(fineUltimaPagina) + costanti::LUNGHEZZA_INTERVALLO);
    return uint32_t(std::min<uint64_t>(radice, costanti::ULTIMO_PRIMO_BASE));
}

bool NumeriPrimi::DivisoriDallaCopia() {
    if (ultimo < numeroGrande(costanti::LIMITE_PRIMI_BASE)) return false;
    const stringa nome = NomePrimi(numeroGrande(0));
    copiaprimibase::Identita identita;
    if (!copiaprimibase::LeggiIdentita(nome.caratteri, identita)) return false;
    const uint32_t serve = RadiceDellaCorsa();
    divisoriBase = copiaprimibase::Valori(identita, serve);
    if (!divisoriBase) {
        const uint32_t fino = DaControllare(serve);
        InizioEsatto esatti = Esatti(fino);
        // Tutta la lista solo da un file che e' proprio quella.
        const bool buono = fino == uint32_t(costanti::ULTIMO_PRIMO_BASE)
                               ? fileatomico::Uguale(nome.caratteri, esatti.testo)
                               : fileatomico::IniziaCon(nome.caratteri, esatti.testo);
        if (buono) {
            copiaprimibase::Ricorda(identita, std::move(esatti.valori), fino);
            divisoriBase = copiaprimibase::Valori(identita, serve);
        }
    }
    if (!divisoriBase) return false;
    primiCaricati = 1;
    return true;
}

// Dalla copia del processo se il file e' ancora quello, altrimenti letti e
// controllati. false, con la lista vuota, se non sono i primi base.
bool NumeriPrimi::CaricaDaFile() {
    const stringa nome = NomePrimi(numeroGrande(0));
    copiaprimibase::Identita identita;
    const bool esiste = copiaprimibase::LeggiIdentita(nome.caratteri, identita);
    if (esiste && copiaprimibase::Carica(identita, testa, coda)) return true;
    LeggiPrimi(numeroGrande(0));
    if (PrimiBaseInMemoria()) {
        if (esiste) copiaprimibase::Ricorda(identita, testa);
        return true;
    }
    LiberaLista(testa);
    testa = coda = nullptr;
    return false;
}

Esito NumeriPrimi::RicalcolaPrimiBase() {
    std::lock_guard lucchetto(lucchettoPrimiBase);
    fileatomico::Blocco blocco(costanti::BLOCCO_PRIMI_BASE);
    ultimo = 0;
    TestoIntervallo dati;
    CalcolaPrimiBaseInTesto(dati);
    PubblicaTesto(numeroGrande(0), dati, false);
    return Concludi(Esito::PrimiBase);
}
