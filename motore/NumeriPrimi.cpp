// Una corsa: rivendica, primi base, pagine dell'intervallo, file.
#include "NumeriPrimi.h"

#include <utility>
#include <vector>

#include "Avanzamento.h"
#include "Costanti.h"
#include "Crivello.h"

NumeriPrimi::NumeriPrimi() = default;

NumeriPrimi::NumeriPrimi(int numero) : numeroIntervallo(numero) {}

NumeriPrimi::~NumeriPrimi() { LiberaLista(testa); }

void NumeriPrimi::ImpostaProprietario(std::shared_ptr<Proprietario> p) { proprietario = std::move(p); }
void NumeriPrimi::ImpostaNumeroIntervallo(int n) { numeroIntervallo = n; }
numeroGrande NumeriPrimi::OttieniInizioIntervallo() const { return inizioIntervallo; }
numeroGrande NumeriPrimi::OttieniFineIntervallo() const { return fineIntervallo; }
numeroGrande NumeriPrimi::OttieniAvanzamento() const { return avanzamento; }
int NumeriPrimi::OttieniNumeroIntervallo() const { return numeroIntervallo; }

// Nessun resoconto prima che "ultimo.txt" mostri la rivendicazione, e
// nessuno se non e' riuscita.
void NumeriPrimi::Riferisci(numeroGrande inizio) {
    if (int e = sincroniaUltimo.AttendiPrima()) {
        Errore("scrivere", costanti::FILE_ULTIMO, e);
        return;
    }
    if (proprietario) proprietario->ImpostaAvanzamento(numeroIntervallo, inizio, fineIntervallo, avanzamento);
}

Esito NumeriPrimi::Concludi(Esito riuscito) { return erroreFile ? Esito::ErroreFile : riuscito; }

void NumeriPrimi::Esegui() {
    esito = Esito::InCorso;
    esito = Rivendica();
    if (esito != Esito::InCorso) return;
    // Con i primi base gia' letti dal processo, il crivello li prende da li'.
    if (primiCaricati == 0 && !DivisoriDallaCopia()) PreparaPrimiBase();
    if (ultimo == 0) {
        LiberaLista(testa);
        testa = coda = nullptr;
        esito = Concludi(Esito::PrimiBase);
        return;
    }
    _myElement* primi = CrivellaIntervallo(fineUltimaPagina);
    ScriviPrimi(inizioIntervallo, primi);
    LiberaLista(primi);
    LiberaLista(testa);
    testa = coda = nullptr;
    esito = Concludi(Esito::Scritto);
}

// I primi base come divisori del crivello. La lista viene sempre da un file
// controllato o dal calcolo; se qualcuno l'ha toccata, si rifa'.
std::vector<uint32_t> NumeriPrimi::Divisori() {
    std::vector<uint32_t> divisori;
    divisori.reserve(costanti::CONTEGGIO_PRIMI_BASE);
    for (const _myElement* e = testa; e; e = e->successivo) {
        const int64_t v = e->valore.Intero64();
        if (!e->valore.Normalizzato() || v > costanti::ULTIMO_PRIMO_BASE ||
            (divisori.empty() ? v != 2 : v <= divisori.back()))
            break;
        divisori.push_back(uint32_t(v));
    }
    if (divisori.size() == size_t(costanti::CONTEGGIO_PRIMI_BASE) &&
        divisori.back() == uint32_t(costanti::ULTIMO_PRIMO_BASE))
        return divisori;
    CalcolaPrimiBase(false);
    return Divisori();
}

_myElement* NumeriPrimi::CrivellaIntervallo(int64_t fineUltimaPagina) {
    Crivello crivello(divisoriBase ? *divisoriBase : Divisori());

    const int64_t u = ultimo.Intero64();
    const int64_t fine = u + costanti::LUNGHEZZA_INTERVALLO;
    inizioIntervallo = ultimo + 1;
    fineIntervallo = ultimo + numeroGrande(costanti::LUNGHEZZA_INTERVALLO);

    // La prima pagina ha 1001 numeri e nessun resoconto prima di se'.
    int64_t inizio = u + 1;
    int64_t finePag = u + 1 + costanti::LUNGHEZZA_PAGINA;
    inizioPagina = numeroGrande::Da64(inizio);
    finePagina = numeroGrande::Da64(finePag);
    _myElement* primo = nullptr;
    _myElement* ultimoPrimo = nullptr;
    crivello.Pagina(inizio, finePag, &primo, &ultimoPrimo);

    // Fino alla prima pagina che porta un primo >= fineIntervallo; il limite
    // e' quella stessa pagina, calcolata alla rivendicazione.
    for (;;) {
        inizio = finePag + 1;
        finePag = inizio + costanti::LUNGHEZZA_PAGINA - 1;
        if (ultimoPrimo && ultimoPrimo->valore.Intero64() >= fine) break;
        if (finePag > fineUltimaPagina) break;
        inizioPagina = numeroGrande::Da64(inizio);
        finePagina = numeroGrande::Da64(finePag);
        avanzamento = int(finePag % costanti::LUNGHEZZA_INTERVALLO);
        Riferisci(inizioIntervallo);
        if (erroreFile) break;
        _myElement* pagina = nullptr;
        _myElement* codaPagina = nullptr;
        crivello.Pagina(inizio, finePag, &pagina, &codaPagina);
        // Come AccodaPagina, ma la coda della pagina e' gia' nota.
        if (!pagina) continue;
        if (ultimoPrimo) ultimoPrimo->successivo = pagina; else primo = pagina;
        ultimoPrimo = codaPagina;
    }
    return primo;
}

void CalcolaIntervallo(std::shared_ptr<Proprietario> proprietario) {
    NumeriPrimi motore;
    motore.ImpostaProprietario(proprietario);
    motore.Esegui();
    if (proprietario)
        proprietario->FineEsecuzione(motore.OttieniNumeroIntervallo(), motore.OttieniEsito(),
                                     motore.OttieniInizioIntervallo());
}

const char* DescriviEsito(Esito esito) {
    switch (esito) {
        case Esito::InCorso: return "corsa non ancora finita";
        case Esito::PrimiBase: return "scritti i primi base in numeriPrimi0.txt";
        case Esito::Scritto: return "scritto il file dell'intervallo";
        case Esito::FuoriIntervallo:
            return "lo stato in ultimo.txt non lascia un intervallo entro 214748364799999999, "
                   "il massimo dei numeri";
        case Esito::ErroreFile: return "un file non si è potuto leggere o scrivere";
        case Esito::GiaPresente: return "il file dell'intervallo esiste già";
        case Esito::InizioNonValido:
            return "non è l'inizio di un intervallo (0, 1000001, 2000001, ...)";
        case Esito::NonRivendicato: return "l'intervallo non è ancora stato rivendicato in ultimo.txt";
    }
    return "esito sconosciuto";
}
