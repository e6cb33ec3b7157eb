// Una corsa: rivendica, primi base, pagine dell'intervallo, file.
#include "NumeriPrimi.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Avanzamento.h"
#include "Costanti.h"
#include "Crivello.h"
#include "Pagine.h"
#include "TestoPrimi.h"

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
    if (int e = sincroniaUltimo.Attendi()) {
        Errore("scrivere", costanti::FILE_ULTIMO, e);
        return;
    }
    if (proprietario) proprietario->ImpostaAvanzamento(numeroIntervallo, inizio, fineIntervallo, avanzamento);
}

// Finche' la rivendicazione non e' sul nome i resoconti delle pagine
// aspettano in fila e la corsa intanto crivella: l'attesa del disco non la
// ferma. Escono poi tutti, in ordine e con i loro valori; nessuno se la
// rivendicazione e' fallita.
void NumeriPrimi::RiferisciPagina(std::vector<int>& inAttesa) {
    if (inAttesa.empty() && sincroniaUltimo.Fatta()) {
        Riferisci(inizioIntervallo);
        return;
    }
    inAttesa.push_back(int(avanzamento.Intero64()));
    if (sincroniaUltimo.Fatta()) RiferisciInAttesa(inAttesa);
}

// Riferisci aspetta il rename, e se e' fallito registra l'errore e tace:
// allora tacciono anche i seguenti.
void NumeriPrimi::RiferisciInAttesa(std::vector<int>& inAttesa) {
    if (inAttesa.empty()) return;
    const numeroGrande ora = avanzamento;
    for (int pagina : inAttesa) {
        avanzamento = pagina;
        Riferisci(inizioIntervallo);
        if (sincroniaUltimo.Attendi()) break;
    }
    avanzamento = ora;
    inAttesa.clear();
}

Esito NumeriPrimi::Concludi(Esito riuscito) { return erroreFile ? Esito::ErroreFile : riuscito; }

void NumeriPrimi::Esegui() {
    esito = Esito::InCorso;
    esito = Rivendica();
    if (esito != Esito::InCorso) return;
    // Con i primi base gia' letti dal processo, il crivello li prende da li';
    // la prima corsa li calcola senza farne una lista.
    if (primiCaricati == 0 && !DivisoriDallaCopia()) {
        if (ultimo < numeroGrande(costanti::LIMITE_PRIMI_BASE))
            PrimiBaseAllaPrimaCorsa();
        else
            PreparaPrimiBase();
    }
    if (ultimo == 0) {
        LiberaLista(testa);
        testa = coda = nullptr;
        esito = Concludi(Esito::PrimiBase);
        return;
    }
    TestoIntervallo dati;
    CrivellaIntervallo(fineUltimaPagina, dati);
    PubblicaTesto(inizioIntervallo, dati);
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

namespace {

// Una copia dei soli divisori che servono: la lista intera sono 300 KB.
std::vector<uint32_t> FinoA(const std::vector<uint32_t>& primi, uint32_t limite) {
    return {primi.begin(), std::upper_bound(primi.begin(), primi.end(), limite)};
}

}  // namespace

// Le pagine dell'intervallo dritte nel testo del file: i primi di una pagina
// passano dal crivello al testo senza farsi nodi.
void NumeriPrimi::CrivellaIntervallo(int64_t fineUltimaPagina, TestoIntervallo& dati) {
    Crivello crivello(divisoriBase ? FinoA(*divisoriBase, RadiceDellaCorsa()) : Divisori());
    std::vector<int> inAttesa;
    inAttesa.reserve(costanti::LUNGHEZZA_INTERVALLO / costanti::LUNGHEZZA_PAGINA);
    inizioIntervallo = ultimo + 1;
    fineIntervallo = ultimo + numeroGrande(costanti::LUNGHEZZA_INTERVALLO);
    pagine::Intervallo(crivello, ultimo.Intero64(), fineUltimaPagina, dati, [&](int64_t inizio, int64_t fine) {
        inizioPagina = numeroGrande::Da64(inizio);
        finePagina = numeroGrande::Da64(fine);
        avanzamento = int(fine % costanti::LUNGHEZZA_INTERVALLO);
        RiferisciPagina(inAttesa);
        return !erroreFile;
    });
    RiferisciInAttesa(inAttesa);
}

void CalcolaIntervallo(std::shared_ptr<Proprietario> proprietario) {
    NumeriPrimi motore;
    motore.ImpostaProprietario(proprietario);
    motore.Esegui();
    if (proprietario)
        proprietario->FineEsecuzione({motore.OttieniNumeroIntervallo(), motore.OttieniEsito(),
                                      motore.OttieniInizioIntervallo(), motore.OttieniMotivo()});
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
        case Esito::StatoNonValido: return "ultimo.txt non contiene uno stato valido";
        case Esito::InizioNonValido:
            return "non è l'inizio di un intervallo (0, 1000001, 2000001, ...)";
        case Esito::NonRivendicato: return "l'intervallo non è ancora stato rivendicato in ultimo.txt";
    }
    return "esito sconosciuto";
}
