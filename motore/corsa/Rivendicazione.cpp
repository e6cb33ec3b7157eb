// La rivendicazione: lo stato letto esatto, il blocco fra thread e processi,
// il valore nuovo scritto e portato sul nome da un thread d'aiuto.
#include "Rivendicazione.h"

#include <cerrno>
#include <semaphore>

#include "Blocco.h"
#include "Cartella.h"
#include "Costanti.h"
#include "Differita.h"
#include "ErroreSistema.h"
#include "FileAtomico.h"
#include "InCorso.h"
#include "Intervalli.h"
#include "Limite.h"
#include "Nomi.h"
#include "Resoconti.h"
#include "Saltati.h"
#include "Stato.h"
#include "SulPosto.h"
#include "TestoPrimi.h"

namespace {

// Il lucchetto del processo e il blocco consultivo ".ultimo.lock", tenuti
// dalla lettura di "ultimo.txt" finche' il nome mostra il valore nuovo. Un
// semaforo e non un mutex: lo scioglie il thread d'aiuto che finisce la
// rivendicazione, non quello che l'ha presa.
std::binary_semaphore lucchettoUltimo{1};

class BloccoUltimo {
public:
    BloccoUltimo() : tenuto((lucchettoUltimo.acquire(), true)), blocco(nomi::BLOCCO_ULTIMO, CorseFermate) {}
    ~BloccoUltimo() { Rilascia(); }
    BloccoUltimo(const BloccoUltimo&) = delete;
    BloccoUltimo& operator=(const BloccoUltimo&) = delete;
    int Errore() const { return blocco.Errore(); }
    // Una volta sola, da qualunque thread.
    void Rilascia() {
        if (!tenuto.exchange(false)) return;
        blocco.Rilascia();
        lucchettoUltimo.release();
    }

private:
    std::atomic<bool> tenuto;
    fileatomico::Blocco blocco;
};

// Lo stato letto, o il suo rifiuto: una cifra indovinata rivendicherebbe
// l'intervallo sbagliato.
Rivendicazione Accetta(const stato::Lettura& l) {
    Rivendicazione r;
    r.ultimo = l.valore;
    switch (l.tipo) {
        case stato::Tipo::Assente:
        case stato::Tipo::Valore: break;
        case stato::Tipo::Oltre: r.esito = Esito::FuoriIntervallo; break;
        case stato::Tipo::NonValido:
            r.esito = Esito::StatoNonValido;
            r.motivo = l.motivo;
            break;
        case stato::Tipo::Illeggibile:
            r.esito = Esito::ErroreFile;
            r.motivo = std::string("impossibile leggere ") + nomi::ULTIMO + ": " + l.motivo;
            break;
    }
    return r;
}

// Accettato e con un intervallo intero entro il massimo.
Rivendicazione Ammessa(const stato::Lettura& l) {
    Rivendicazione r = Accetta(l);
    if (r.esito != Esito::InCorso) return r;
    r.fineUltimaPagina = limite::FineUltimaPagina(r.ultimo);
    if (r.fineUltimaPagina < 0) r.esito = Esito::FuoriIntervallo;
    return r;
}

// "ultimo.txt" letto sotto il blocco. Dove altre macchine lo vedono, com'e'
// sul server e per riscriverlo al suo posto: un nome sostituito resterebbe
// vecchio nelle loro cache, e vi leggerebbero un intervallo gia' preso.
struct Letto {
    stato::Lettura lettura;
    std::shared_ptr<fileatomico::SulPosto> file;  // vuoto: si sostituisce per nome
};

Letto LeggiSottoBlocco(bool condivisa) {
    Letto l;
    if (!condivisa) {
        l.lettura = stato::Leggi();
        return l;
    }
    const int e = fileatomico::SulPosto::Apri(nomi::ULTIMO, stato::LETTURA + 1, l.file);
    // Un collegamento simbolico o un file con due nomi non si riscrive sul
    // posto: si sostituisce per nome, come sui dischi di una macchina sola.
    if (e == ENOTSUP) l.lettura = stato::Leggi();
    else l.lettura = stato::DaLettura(e, l.file ? l.file->Testo() : std::string());
    return l;
}

// Dove il blocco non arriva alle altre macchine non si rivendica: due
// macchine prenderebbero lo stesso intervallo.
bool BloccoSoloQui(Rivendicazione& r, const cartella::Natura& n) {
    if (n.bloccoSoloQui.empty()) return false;
    r.esito = Esito::ErroreFile;
    r.motivo = "la cartella è su un file system condiviso (" + n.bloccoSoloQui + "), e " +
               nomi::BLOCCO_ULTIMO +
               " non terrebbe fuori le altre macchine: si rivendica solo in una cartella locale, o su un file "
               "system che condivide i blocchi (GlusterFS, CephFS, NFSv4)";
    return true;
}

// Prima ancora del blocco, un rifiuto non lascia nemmeno il suo file. Dove
// lo stato si riscrive al suo posto, pero', una lettura senza blocco puo'
// cadere a meta' di una scrittura: li' decide solo quella sotto il blocco.
bool RifiutoSenzaBlocco(Rivendicazione& r, bool ammessa, bool condivisa) {
    if (condivisa) return false;
    const stato::Lettura l = stato::Leggi();
    r = ammessa ? Ammessa(l) : Accetta(l);
    return r.esito != Esito::InCorso;
}

}  // namespace

Rivendicazione LeggiStato() {
    const bool condivisa = cartella::Corrente().condivisa;
    if (Rivendicazione r; RifiutoSenzaBlocco(r, false, condivisa)) return r;
    BloccoUltimo blocco;
    return Accetta(LeggiSottoBlocco(condivisa).lettura);
}

Rivendicazione Rivendica() {
    // Il file system della cartella, guardato una volta per rivendicazione.
    const cartella::Natura natura = cartella::Corrente();
    if (Rivendicazione r; RifiutoSenzaBlocco(r, true, natura.condivisa)) return r;
    if (Rivendicazione r; BloccoSoloQui(r, natura)) return r;
    auto blocco = std::make_shared<BloccoUltimo>();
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
        r.motivo = Impossibile("bloccare", nomi::BLOCCO_ULTIMO, e);
        return r;
    }
    for (int volta = 0;; ++volta) {
        Letto letto = LeggiSottoBlocco(natura.condivisa);
        Rivendicazione r = Ammessa(letto.lettura);
        if (r.esito != Esito::InCorso) return r;
        // Prima del nuovo stato: chi lo vede vede anche la corsa viva.
        r.segno = std::make_shared<incorso::Segno>(r.ultimo / costanti::LUNGHEZZA_INTERVALLO);
        std::string dati;
        testoprimi::AccodaNumero(numeroGrande::Da64(r.ultimo + costanti::LUNGHEZZA_INTERVALLO), dati);
        r.attesa = std::make_shared<fileatomico::Differita>();
        auto rilascia = [blocco] { blocco->Rilascia(); };
        int e;
        if (letto.file) {
            e = fileatomico::SulPosto::RiscriviDopo(std::move(letto.file), dati, *r.attesa, rilascia);
        } else if (letto.lettura.tipo == stato::Tipo::Assente && natura.condivisa) {
            // Il primo stato di una cartella condivisa nasce con un nome nuovo,
            // che il server rifiuta se c'e' gia': un "manca" visto da una cache
            // vecchia non fa rivendicare di nuovo dai primi base.
            e = fileatomico::CreaNuovo(nomi::ULTIMO, dati, true);
            if (e == EEXIST && volta == 0) continue;
            rilascia();
        } else {
            e = fileatomico::SostituisciDopo(nomi::ULTIMO, dati, *r.attesa, rilascia);
        }
        if (e) {
            r.esito = Esito::ErroreFile;
            r.motivo = Impossibile("scrivere", nomi::ULTIMO, e);
        }
        return r;
    }
}

Rivendicazione SaltaA(int64_t da) {
    constexpr int64_t L = costanti::LUNGHEZZA_INTERVALLO;
    const cartella::Natura natura = cartella::Corrente();
    if (Rivendicazione r; BloccoSoloQui(r, natura)) return r;
    BloccoUltimo blocco;
    Letto letto = LeggiSottoBlocco(natura.condivisa);
    Rivendicazione r = Accetta(letto.lettura);
    if (int e = blocco.Errore(); e && r.esito == Esito::InCorso) {
        r.esito = Esito::ErroreFile;
        r.motivo = Impossibile("bloccare", nomi::BLOCCO_ULTIMO, e);
    }
    if (r.esito != Esito::InCorso) return r;
    const auto rifiuta = [&r](std::string motivo) {
        r.esito = Esito::SaltoNonValido;
        r.motivo = std::move(motivo);
        return r;
    };
    if (da % L != 0) return rifiuta(std::to_string(da) + " non è un multiplo di " + std::to_string(L));
    if (r.ultimo == 0) return rifiuta("prima vanno calcolati i primi base");
    if (da < r.ultimo)
        return rifiuta(std::to_string(da) + " è prima dello stato, " + std::to_string(r.ultimo) +
                       ": quegli intervalli sono già rivendicati");
    if (limite::FineUltimaPagina(da) < 0) {
        r.esito = Esito::FuoriIntervallo;
        return r;
    }
    if (da == r.ultimo) return r;
    const saltati::Salto tratto{r.ultimo / L, da / L - 1};
    if (int e = saltati::Aggiungi(tratto)) {
        r.esito = Esito::ErroreFile;
        r.motivo = std::string("impossibile scrivere ") + nomi::SALTATI + ": " +
                   (e == EINVAL ? std::string("il file che c'è non si capisce") : DescriviErrore(e));
        return r;
    }
    std::string dati;
    testoprimi::AccodaNumero(numeroGrande::Da64(da), dati);
    if (int e = letto.file ? letto.file->Riscrivi(dati) : fileatomico::Sostituisci(nomi::ULTIMO, dati)) {
        r.esito = Esito::ErroreFile;
        r.motivo = Impossibile("scrivere", nomi::ULTIMO, e);
        if (int t = saltati::Togli(tratto))
            r.motivo += std::string("; e ") + nomi::SALTATI + " conta ancora come saltati gli intervalli da " +
                        std::to_string(intervalli::Inizio(tratto.primo)) + " a " +
                        std::to_string(intervalli::Inizio(tratto.ultimo)) + " (" + DescriviErrore(t) + ")";
    }
    return r;
}
