// La rivendicazione: lo stato letto esatto, il blocco fra thread e processi,
// il valore nuovo scritto e portato sul nome da un thread d'aiuto.
#include "Rivendicazione.h"
#include "StatoCartella.h"

#include <cerrno>
#include <optional>

#include "Blocco.h"
#include "Cartella.h"
#include "Costanti.h"
#include "Differita.h"
#include "InCorso.h"
#include "Intervalli.h"
#include "Limite.h"
#include "Fermata.h"
#include "Saltati.h"
#include "Riprova.h"
#include "ScritturaStato.h"
#include "TestoPrimi.h"

namespace {

using fileatomico::BloccoCartella;

// Una rivendicazione che parte dallo stato letto, o il suo rifiuto: una
// cifra indovinata rivendicherebbe l'intervallo sbagliato.
Rivendicazione Accetta(const stato::Lettura& l) {
    const StatoCartella s = Significato(l);
    Rivendicazione r;
    r.esito = s.esito;
    r.ultimo = s.ultimo;
    r.motivo = s.motivo;
    return r;
}

// Accettato e con un intervallo intero entro il massimo.
Rivendicazione Ammessa(const stato::Lettura& l) {
    Rivendicazione r = Accetta(l);
    if (r.esito != Esito::Fatto) return r;
    r.fineUltimaPagina = limite::FineUltimaPagina(r.ultimo);
    if (r.fineUltimaPagina < 0) r.esito = Esito::FuoriIntervallo;
    return r;
}

// Dove il blocco non arriva alle altre macchine non si rivendica: due
// macchine prenderebbero lo stesso intervallo.
bool RifiutoPerIBlocchi(Rivendicazione& r, const cartella::Natura& n) {
    if (!n.blocchiLocali) return false;
    r.esito = Esito::NonRivendicabile;
    r.motivo = *n.blocchiLocali;
    return true;
}

// Prima ancora del blocco, un rifiuto non lascia nemmeno il suo file. Dove
// lo stato si riscrive al suo posto, pero', una lettura senza blocco puo'
// cadere a meta' di una scrittura: li' decide solo quella sotto il blocco.
bool RifiutoSenzaBlocco(Rivendicazione& r, bool ammessa, bool condivisa) {
    if (condivisa) return false;
    const stato::Lettura l = stato::Leggi();
    r = ammessa ? Ammessa(l) : Accetta(l);
    return r.esito != Esito::Fatto;
}

// Sotto il blocco: lo stato letto, il segno dell'intervallo, il nuovo stato.
// Torna l'errno della scrittura; ogni altro esito sta in `r`.
int Prendi(Rivendicazione& r, bool condivisa, const std::shared_ptr<BloccoCartella>& blocco,
           const std::function<bool(int64_t inizio)>& concesso) {
    stato::Aperto letto;
    // L'intervallo e' gia' di una corsa viva (EAGAIN): lo stato letto e'
    // vecchio (la cache di un client, o un blocco che non ha escluso
    // un'altra macchina). Si rilegge finche' non avanza, mai due volte lo
    // stesso; se non avanza la corsa non parte.
    const int altrui = riprova::Ripeti(riprova::statoVecchio, [&](int) {
        letto = stato::Apri(condivisa);
        r = Ammessa(letto.lettura);
        if (r.esito != Esito::Fatto) return 0;
        // Prima del nuovo stato: chi lo vede vede anche la corsa viva.
        r.segno = std::make_shared<incorso::Segno>(r.ultimo / costanti::LUNGHEZZA_INTERVALLO);
        return r.segno->Altrui() ? EAGAIN : 0;
    });
    if (altrui) {
        const int64_t fermo = r.ultimo;
        r = {};
        r.esito = Esito::NonRivendicabile;
        r.motivo = motivi::StatoFermo{fermo};
    }
    if (r.esito != Esito::Fatto) return 0;
    if (!concesso(r.ultimo == 0 ? 0 : r.ultimo + 1)) {
        r.esito = Esito::Interrotta;
        return 0;
    }
    std::string dati;
    testoprimi::AccodaNumero(numeroGrande::Da64(r.ultimo + costanti::LUNGHEZZA_INTERVALLO), dati);
    r.attesa = std::make_shared<fileatomico::Differita>();
    return stato::Scrivi(letto, dati, r.attesa.get(), [blocco] { blocco->Rilascia(); });
}

}  // namespace

StatoCartella LeggiStato() {
    const bool condivisa = cartella::Corrente().condivisa;
    // Come per la rivendicazione: un rifiuto non aspetta il blocco.
    if (const StatoCartella s = condivisa ? StatoCartella{} : GuardaStato(); !s.Accettato()) return s;
    BloccoCartella blocco(nomi::BLOCCO_ULTIMO, CorseFermate);
    return Significato(stato::Apri(condivisa).lettura);
}

Rivendicazione Rivendica(const std::function<bool(int64_t inizio)>& concesso) {
    // Il file system della cartella, guardato una volta per rivendicazione.
    const cartella::Natura natura = cartella::Corrente();
    if (Rivendicazione r; RifiutoSenzaBlocco(r, true, natura.condivisa)) return r;
    if (Rivendicazione r; RifiutoPerIBlocchi(r, natura)) return r;
    auto blocco = std::make_shared<BloccoCartella>(nomi::BLOCCO_ULTIMO, CorseFermate);
    // Fermati mentre si aspettava il blocco: rivendicare lascerebbe solo
    // un intervallo in piu' senza file.
    if (CorseFermate()) {
        Rivendicazione fermata;
        fermata.esito = Esito::Interrotta;
        return fermata;
    }
    if (int e = blocco->Errore()) {
        Rivendicazione r;
        r.esito = Esito::ErroreFile;
        r.motivo = motivi::File{Azione::Bloccare, nomi::BLOCCO_ULTIMO, e};
        return r;
    }
    Rivendicazione r;
    const int e = riprova::Ripeti(riprova::primoStatoGiaScritto,
                                  [&](int) { return Prendi(r, natura.condivisa, blocco, concesso); });
    if (e) {
        r.esito = Esito::ErroreFile;
        r.motivo = motivi::File{Azione::Scrivere, nomi::ULTIMO, e};
    }
    return r;
}

namespace {

// Il salto sotto il blocco. Nessuno, e nulla e' cambiato, se lo stato e' 0:
// prima vanno i primi base.
std::optional<Salto> SaltaDalloStato(int64_t da) {
    constexpr int64_t L = costanti::LUNGHEZZA_INTERVALLO;
    Salto s;
    const auto esce = [&s](Esito esito, Motivo motivo = {}) {
        s.esito = esito;
        s.motivo = std::move(motivo);
        return s;
    };
    const auto rifiuta = [&s](SaltoRifiutato rifiuto) {
        s.esito = Esito::SaltoNonValido;
        s.rifiuto = rifiuto;
        return s;
    };
    const cartella::Natura natura = cartella::Corrente();
    if (Rivendicazione r; RifiutoPerIBlocchi(r, natura)) return esce(r.esito, r.motivo);
    BloccoCartella blocco(nomi::BLOCCO_ULTIMO, CorseFermate);
    stato::Aperto letto = stato::Apri(natura.condivisa);
    const StatoCartella stato = Significato(letto.lettura);
    s.ultimo = stato.ultimo;
    if (!stato.Accettato()) return esce(stato.esito, stato.motivo);
    if (int e = blocco.Errore()) return esce(Esito::ErroreFile, motivi::File{Azione::Bloccare, nomi::BLOCCO_ULTIMO, e});
    if (da % L != 0) return rifiuta(SaltoRifiutato::NonMultiplo);
    if (limite::FineUltimaPagina(da) < 0) return esce(Esito::FuoriIntervallo);
    if (stato.PrimiBaseDaFare()) return std::nullopt;
    if (da < s.ultimo) return rifiuta(SaltoRifiutato::PrimaDelloStato);
    if (da == s.ultimo) return s;
    const saltati::Scavalcati tratto{s.ultimo / L, da / L - 1};
    if (int e = filesaltati::Aggiungi(tratto))
        return esce(Esito::ErroreFile, motivi::File{Azione::Scrivere, nomi::SALTATI, e});
    std::string dati;
    testoprimi::AccodaNumero(numeroGrande::Da64(da), dati);
    if (int e = stato::Scrivi(letto, dati, nullptr)) {
        esce(Esito::ErroreFile, motivi::File{Azione::Scrivere, nomi::ULTIMO, e});
        if (int t = filesaltati::Togli(tratto)) {
            s.restanoSaltati = tratto;
            s.erroreRestanoSaltati = t;
        }
    }
    return s;
}

}  // namespace

Salto SaltaA(int64_t da, std::shared_ptr<Proprietario> proprietario) {
    if (auto s = SaltaDalloStato(da)) return *s;
    // I primi base come una corsa qualunque, fuori dal blocco, che la
    // rivendicazione prende da se'.
    FineCorsa base = CalcolaIntervallo(std::move(proprietario));
    Salto s;
    if (Riuscito(base.esito)) {
        if (auto dopo = SaltaDalloStato(da)) {
            s = std::move(*dopo);
        } else {
            // Lo stato e' tornato a 0 mentre si calcolavano.
            s.esito = Esito::SaltoNonValido;
            s.rifiuto = SaltoRifiutato::SenzaPrimiBase;
        }
    } else {
        s.esito = base.esito;
        s.motivo = base.motivo;
    }
    s.primiBase = std::move(base);
    return s;
}
