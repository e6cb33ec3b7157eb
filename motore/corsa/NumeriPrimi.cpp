// La corsa dall'inizio alla fine: i passi in ordine, ciascuno con i suoi
// argomenti, e le operazioni documentate passate alle loro stanze.
#include "NumeriPrimi.h"

#include <cerrno>
#include <new>
#include <optional>

#include "Costanti.h"
#include "Differita.h"
#include "ErroreSistema.h"
#include "FileAtomico.h"
#include "FileListe.h"
#include "Intervalli.h"
#include "Lettura.h"
#include "Limite.h"
#include "Liste.h"
#include "Nomi.h"
#include "Pagine.h"
#include "PrimiBase.h"
#include "Resoconti.h"
#include "Rivendicazione.h"

namespace {
constexpr int64_t L = costanti::LUNGHEZZA_INTERVALLO;
}

NumeriPrimi::~NumeriPrimi() { liste::LiberaLista(testa); }

void NumeriPrimi::Esegui() {
    fine = FineCorsa{};
    fine.numeroIntervallo = numeroIntervallo;
    if (CorseFermate()) return Concludi(Esito::Interrotta);
    const Rivendicazione r = Rivendica();
    ultimo = numeroGrande::Da64(r.ultimo);
    if (r.esito != Esito::InCorso) return Concludi(r.esito, r.motivo);
    fine.rivendicato = true;  // finche' l'attesa del nuovo stato non dice il contrario
    CalcolaEScrivi(r.ultimo == 0, r.ultimo, r.fineUltimaPagina, *r.attesa);
}

Esito NumeriPrimi::Ricalcola(numeroGrande inizio) {
    fine = FineCorsa{};
    fine.numeroIntervallo = numeroIntervallo;
    const auto indice = inizio.Normalizzato() ? intervalli::Indice(inizio.Intero64()) : std::nullopt;
    if (!indice) return Concludi(Esito::InizioNonValido), fine.esito;
    const int64_t stato = intervalli::StatoPrima(*indice);
    const int64_t fineUltima = stato != 0 ? limite::FineUltimaPagina(stato) : 0;
    if (fineUltima < 0) return Concludi(Esito::FuoriIntervallo), fine.esito;
    // Un intervallo che nessuno ha rivendicato lo fara' una corsa; un file
    // che c'e' gia' oltre lo stato si controlla lo stesso.
    const Rivendicazione r = LeggiStato();
    if (r.esito != Esito::InCorso) return Concludi(r.esito, r.motivo), fine.esito;
    if (*indice >= intervalli::Rivendicati(r.ultimo) &&
        !fileatomico::Esiste(nomi::Primi(inizio.Intero64()).c_str()))
        return Concludi(Esito::NonRivendicato), fine.esito;
    fileatomico::Differita nienteDaAspettare;
    fine.rivendicato = true;  // da una corsa di prima, o il file c'e' gia'
    CalcolaEScrivi(*indice == 0, stato, fineUltima, nienteDaAspettare);
    return fine.esito;
}

void NumeriPrimi::CalcolaEScrivi(bool primiBase, int64_t stato, int64_t fineUltimaPagina,
                                 fileatomico::Differita& attesa) {
    ultimo = numeroGrande::Da64(stato);
    fineIntervallo = numeroGrande::Da64(stato + L);
    const int64_t inizio = primiBase ? 0 : stato + 1;
    inizioIntervallo = numeroGrande::Da64(inizio);
    fine.inizioIntervallo = inizioIntervallo;
    Resoconti resoconti(proprietario, numeroIntervallo, inizio, stato + L, attesa);
    const auto pagina = [&resoconti](int64_t, int64_t finePagina) { return resoconti.Pagina(finePagina); };
    if (proprietario) proprietario->IntervalloRivendicato(numeroIntervallo, inizioIntervallo);
    TestoIntervallo testo;
    int erroreBase = 0;
    std::optional<primibase::Blocco> blocco;  // chi aspetta i primi base li trovi interi
    if (primiBase) {
        blocco.emplace();
        fine.primiScritti = int64_t(primibase::Calcola(testo, pagina)->size());
    } else {
        const Divisori d = primibase::PerCorsa(pagine::RadiceDellaCorsa(fineUltimaPagina), erroreBase);
        fine.primiScritti = pagine::Intervallo(*d, stato, fineUltimaPagina, testo, pagina);
    }
    primiCaricati = 1;
    Scrivi(inizio, {testo.data(), testo.size()}, resoconti, attesa);
    if (erroreBase) Errore("scrivere", nomi::Primi(0), erroreBase);
    Concludi(primiBase ? Esito::PrimiBase : Esito::Scritto);
}

// Il testo va nel temporaneo mentre la rivendicazione finisce sul disco; poi
// escono i resoconti rimasti, e il file prende il nome solo se la
// rivendicazione e' riuscita.
void NumeriPrimi::Scrivi(int64_t inizio, std::string_view testo, Resoconti& resoconti,
                         fileatomico::Differita& attesa) {
    const std::string nome = nomi::Primi(inizio);
    fileatomico::Pubblicato come = fileatomico::Pubblicato::Nuovo;
    const int e = fileatomico::Pubblica(nome.c_str(), testo, come, [&resoconti] { return resoconti.Fine(); });
    avanzamento = resoconti.Avanzamento();
    // Il nuovo stato e' sul nome se l'attesa e' finita bene: fin li'
    // l'intervallo non e' di nessuno.
    fine.rivendicato = attesa.Attendi() == 0;
    if (e == ECANCELED && attesa.Attendi() == 0) return Concludi(Esito::Interrotta);
    if (e == ECANCELED) return Errore("scrivere", nomi::ULTIMO, attesa.Attendi());
    if (e) return Errore("scrivere", nome, e);
    fine.fileScritto = true;
    fine.sostituito = come == fileatomico::Pubblicato::Sostituito;
}

// Il primo esito resta: un errore non diventa un successo.
void NumeriPrimi::Concludi(Esito esito, std::string motivo) {
    if (fine.esito != Esito::InCorso) return;
    fine.esito = esito;
    fine.motivo = std::move(motivo);
    if (!Riuscito(esito)) fine.primiScritti = 0;
}

void NumeriPrimi::Errore(const char* cosa, const std::string& nome, int codice) {
    Concludi(Esito::ErroreFile, Impossibile(cosa, nome, codice));
}

// Una corsa a cui il sistema nega la memoria finisce con un esito, non con
// l'arresto del processo: i temporanei si tolgono da se', e nessun nome
// resta a meta'.
template <class Passo>
FineCorsa Protetta(NumeriPrimi& motore, Passo passo) {
    try {
        passo();
        return motore.Fine();
    } catch (const std::bad_alloc&) {
        return motore.SenzaMemoria();
    }
}

FineCorsa CalcolaIntervallo(std::shared_ptr<Proprietario> proprietario) {
    NumeriPrimi motore;
    motore.ImpostaProprietario(proprietario);
    const FineCorsa fine = Protetta(motore, [&motore] { motore.Esegui(); });
    if (proprietario) proprietario->FineEsecuzione(fine);
    return fine;
}

FineCorsa RicalcolaIntervallo(int64_t inizio, std::shared_ptr<Proprietario> proprietario) {
    NumeriPrimi motore;
    motore.ImpostaProprietario(std::move(proprietario));
    return Protetta(motore, [&motore, inizio] { motore.Ricalcola(numeroGrande::Da64(inizio)); });
}

FineCorsa NumeriPrimi::SenzaMemoria() {
    Concludi(Esito::MemoriaEsaurita);
    return fine;
}

// ---- Le operazioni documentate ----

// I primi base nella lista del motore: letti dal loro file dopo la prima
// corsa, altrimenti calcolati e scritti, senza mai accodarli a un file.
void NumeriPrimi::PreparaPrimiBase() {
    primiCaricati = 1;
    if (ultimo >= numeroGrande(costanti::LIMITE_PRIMI_BASE)) return LeggiPrimi(numeroGrande(0));
    fine = FineCorsa{};
    fine.numeroIntervallo = numeroIntervallo;
    fileatomico::Differita nienteDaAspettare;
    Resoconti resoconti(proprietario, numeroIntervallo, 0, ultimo.Intero64() + L, nienteDaAspettare);
    TestoIntervallo testo;
    primibase::Blocco blocco;
    for (uint32_t p : *primibase::Calcola(testo, [&resoconti](int64_t, int64_t f) { return resoconti.Pagina(f); })) {
        auto* e = new _myElement;
        e->valore = numeroGrande(int(p));
        AccodaPrimo(e);
    }
    Scrivi(0, {testo.data(), testo.size()}, resoconti, nienteDaAspettare);
}

void NumeriPrimi::CreaPagina(numeroGrande primo, numeroGrande ultimo, _myElement** pagina) {
    liste::CreaPagina(primo, ultimo, pagina);
}

void NumeriPrimi::CrivellaPagina(_myElement** testa, _myElement** coda, _myElement** pagina,
                                 numeroGrande* finePagina, unsigned char estendiPrimi) {
    liste::CrivellaPagina(testa, coda, pagina, finePagina, estendiPrimi);
}

void NumeriPrimi::AccodaPagina(_myElement** testa, _myElement** coda, _myElement** pagina) {
    liste::AccodaPagina(testa, coda, pagina);
}

void NumeriPrimi::LiberaLista(_myElement* primo) { liste::LiberaLista(primo); }

void NumeriPrimi::AccodaPrimo(_myElement*& elemento) { liste::AccodaPrimo(testa, coda, elemento); }

void NumeriPrimi::ScriviUltimo(numeroGrande valore) {
    if (int e = fileliste::ScriviUltimo(valore)) Errore("scrivere", nomi::ULTIMO, e);
}

void NumeriPrimi::LeggiUltimo() { ultimo = fileliste::LeggiUltimo(); }

void NumeriPrimi::ScriviPrimi(numeroGrande inizio, _myElement* primo) {
    if (int e = fileliste::ScriviPrimi(inizio, primo)) Errore("scrivere", nomi::Primi(inizio).Puntatore(), e);
}

void NumeriPrimi::LeggiPrimi(numeroGrande inizio) { fileliste::LeggiPrimi(inizio, testa, coda); }

void NumeriPrimi::LeggiNumero(const char* riga, int& posizione, numeroGrande& numero, char& terminatore) {
    fileliste::LeggiNumero(riga, posizione, numero, terminatore);
}
