// La corsa dall'inizio alla fine: i passi in ordine, ciascuno con i suoi
// argomenti.
#include "Corsa.h"

#include <cerrno>
#include <new>
#include <optional>

#include "Costanti.h"
#include "Differita.h"
#include "Fermata.h"
#include "FileAtomico.h"
#include "Intervalli.h"
#include "Lettura.h"
#include "Limite.h"
#include "Nomi.h"
#include "Pagine.h"
#include "PrimiBase.h"
#include "Resoconti.h"
#include "Rivendicazione.h"
#include "StatoCartella.h"

namespace {
constexpr int64_t L = costanti::LUNGHEZZA_INTERVALLO;
}

Corsa::Corsa(int numero, std::shared_ptr<Proprietario> proprietario)
    : numero(numero), proprietario(std::move(proprietario)) {
    fine.numeroIntervallo = numero;
}

// Una corsa a cui il sistema nega la memoria finisce con un esito, non con
// l'arresto del processo: i temporanei si tolgono da se', e nessun nome
// resta a meta'.
template <class Passi>
void Corsa::Protetta(Passi passi) {
    try {
        passi();
    } catch (const std::bad_alloc&) {
        Concludi(Esito::MemoriaEsaurita);
    }
}

void Corsa::Esegui() {
    Protetta([this] {
        if (CorseFermate()) return Concludi(Esito::Interrotta);
        const Rivendicazione r = Rivendica([this](int64_t inizio) {
            return !proprietario || proprietario->ConcedeIntervallo(numero, numeroGrande::Da64(inizio));
        });
        riflesso.ultimo = r.ultimo;
        if (r.esito != Esito::Fatto) return Concludi(r.esito, r.motivo);
        fine.rivendicato = true;  // finche' l'attesa del nuovo stato non dice il contrario
        CalcolaEScrivi(r.ultimo == 0, r.ultimo, r.fineUltimaPagina, *r.attesa);
    });
}

void Corsa::Ricalcola(int64_t inizio) {
    Protetta([this, inizio] { RicalcolaPassi(inizio); });
}

void Corsa::PrimiBase() {
    Protetta([this] {
        fileatomico::Differita nienteDaAspettare;
        CalcolaEScrivi(true, 0, 0, nienteDaAspettare);
    });
}

void Corsa::RicalcolaPassi(int64_t inizio) {
    const auto indice = intervalli::Indice(inizio);
    if (!indice) return Concludi(Esito::InizioNonValido);
    const int64_t stato = intervalli::StatoPrima(*indice);
    const int64_t fineUltima = stato != 0 ? limite::FineUltimaPagina(stato) : 0;
    if (fineUltima < 0) return Concludi(Esito::FuoriIntervallo);
    // Un intervallo che nessuno ha rivendicato lo fara' una corsa; un file
    // che c'e' gia' oltre lo stato si controlla lo stesso.
    const StatoCartella s = LeggiStato();
    if (!s.Accettato()) return Concludi(s.esito, s.motivo);
    if (*indice >= intervalli::Rivendicati(s.ultimo) && !fileatomico::Esiste(nomi::Primi(inizio).c_str()))
        return Concludi(Esito::NonRivendicato);
    fileatomico::Differita nienteDaAspettare;
    fine.rivendicato = true;  // da una corsa di prima, o il file c'e' gia'
    CalcolaEScrivi(*indice == 0, stato, fineUltima, nienteDaAspettare);
}

void Corsa::CalcolaEScrivi(bool primiBase, int64_t stato, int64_t fineUltimaPagina, fileatomico::Differita& attesa) {
    const int64_t inizio = primiBase ? 0 : stato + 1;
    riflesso.ultimo = stato;
    riflesso.inizio = inizio;
    riflesso.fine = stato + L;
    fine.inizioIntervallo = numeroGrande::Da64(inizio);
    Resoconti resoconti(proprietario, numero, inizio, stato + L, attesa);
    const auto pagina = [&resoconti](int64_t, int64_t finePagina) { return resoconti.Pagina(finePagina); };
    if (proprietario) proprietario->IntervalloRivendicato(numero, fine.inizioIntervallo);
    TestoIntervallo testo;
    int erroreBase = 0;
    uint64_t divisoriFino = 0;
    std::optional<primibase::Esclusiva> esclusiva;  // chi aspetta i primi base li trovi interi
    riflesso.primiBaseIniziati = true;
    if (primiBase) {
        esclusiva.emplace();
        fine.primiScritti = int64_t(primibase::Calcola(testo, pagina, divisoriFino)->size());
    } else {
        const Divisori d = primibase::PerCorsa(pagine::RadiceDellaCorsa(fineUltimaPagina), erroreBase);
        fine.primiScritti = pagine::Intervallo(*d, stato, fineUltimaPagina, testo, pagina, divisoriFino);
    }
    // Prima del nome, la prova del testo senza il crivello. Un testo che la
    // corsa ha fermato a meta' (le corse fermate, la rivendicazione fallita)
    // non avra' il nome: Scrivi ne dice il perche'.
    if (!resoconti.Fermata() && !pagine::Provato(testo, inizio, fineUltimaPagina, divisoriFino))
        return Concludi(Esito::ProvaFallita);
    Scrivi(inizio, {testo.data(), testo.size()}, resoconti, attesa);
    if (erroreBase) Errore(nomi::Primi(0), erroreBase);
    Concludi(Esito::Fatto);
}

// Il testo va nel temporaneo mentre la rivendicazione finisce sul disco; poi
// escono i resoconti rimasti, e il file prende il nome solo se la
// rivendicazione e' riuscita e le corse non sono fermate.
void Corsa::Scrivi(int64_t inizio, std::string_view testo, Resoconti& resoconti, fileatomico::Differita& attesa) {
    const std::string nome = nomi::Primi(inizio);
    fileatomico::Pubblicato come = fileatomico::Pubblicato::Nuovo;
    const auto nomeConcesso = [&resoconti, &attesa] {
        resoconti.Svuota();
        return attesa.Attendi() == 0 && !CorseFermate();
    };
    const int e = fileatomico::Pubblica(nome.c_str(), testo, come, nomeConcesso);
    riflesso.avanzamento = resoconti.Avanzamento();
    // Il nuovo stato e' sul nome se l'attesa e' finita bene: fin li'
    // l'intervallo non e' di nessuno.
    fine.rivendicato = attesa.Attendi() == 0;
    if (e == ECANCELED && attesa.Attendi() == 0) return Concludi(Esito::Interrotta);
    if (e == ECANCELED) return Errore(nomi::ULTIMO, attesa.Attendi());
    if (e) return Errore(nome, e);
    fine.fileScritto = true;
    fine.sostituito = come == fileatomico::Pubblicato::Sostituito;
}

// Il primo esito resta: un errore non diventa un successo.
void Corsa::Concludi(Esito esito, Motivo motivo) {
    if (fine.esito != Esito::InCorso) return;
    fine.esito = esito;
    fine.motivo = std::move(motivo);
    if (!Riuscito(esito)) fine.primiScritti = 0;
}

void Corsa::Errore(const std::string& nome, int codice) {
    Concludi(Esito::ErroreFile, motivi::File{Azione::Scrivere, nome, codice});
}

