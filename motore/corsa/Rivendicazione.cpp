// La rivendicazione: lo stato letto esatto, il blocco fra thread e processi,
// il valore nuovo scritto e portato sul nome da un thread d'aiuto.
#include "Rivendicazione.h"
#include "StatoCartella.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <semaphore>
#include <thread>

#include "Blocco.h"
#include "Cartella.h"
#include "Costanti.h"
#include "Differita.h"
#include "FileAtomico.h"
#include "InCorso.h"
#include "Intervalli.h"
#include "Limite.h"
#include "Fermata.h"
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
    if (!n.bloccoSoloQui) return false;
    r.esito = Esito::ErroreFile;
    r.motivo = *n.bloccoSoloQui;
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

// Una pausa prima di rileggere lo stato, sempre piu' lunga fino a 100 ms;
// falso dopo tre secondi circa, oltre le cache dei client.
bool AttendiRilettura(int volta) {
    constexpr int RILETTURE = 36;
    if (volta >= RILETTURE) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(1 << std::min(volta, 7), 100)));
    return true;
}

}  // namespace

StatoCartella LeggiStato() {
    const bool condivisa = cartella::Corrente().condivisa;
    // Come per la rivendicazione: un rifiuto non aspetta il blocco.
    if (const StatoCartella s = condivisa ? StatoCartella{} : GuardaStato(); !s.Accettato()) return s;
    BloccoUltimo blocco;
    return Significato(LeggiSottoBlocco(condivisa).lettura);
}

Rivendicazione Rivendica(const std::function<bool(int64_t inizio)>& concesso) {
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
        r.motivo = motivo::File{Azione::Bloccare, nomi::BLOCCO_ULTIMO, e};
        return r;
    }
    for (int volta = 0, rilettura = 0;; ++volta) {
        Letto letto = LeggiSottoBlocco(natura.condivisa);
        Rivendicazione r = Ammessa(letto.lettura);
        if (r.esito != Esito::Fatto) return r;
        // Prima del nuovo stato: chi lo vede vede anche la corsa viva.
        r.segno = std::make_shared<incorso::Segno>(r.ultimo / costanti::LUNGHEZZA_INTERVALLO);
        // L'intervallo e' gia' di una corsa viva: lo stato letto e' vecchio
        // (la cache di un client, o un blocco che non ha escluso un'altra
        // macchina). Si rilegge finche' non avanza, mai due volte lo stesso.
        if (r.segno->Altrui()) {
            if (AttendiRilettura(rilettura++)) continue;
            r.esito = Esito::ErroreFile;
            r.motivo = motivo::File{Azione::Bloccare, nomi::BLOCCO_CORSE, EAGAIN};
            return r;
        }
        if (!concesso(r.ultimo == 0 ? 0 : r.ultimo + 1)) {
            r.esito = Esito::Interrotta;
            return r;
        }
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
            r.motivo = motivo::File{Azione::Scrivere, nomi::ULTIMO, e};
        }
        return r;
    }
}

Salto SaltaA(int64_t da) {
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
    if (Rivendicazione r; BloccoSoloQui(r, natura)) return esce(r.esito, r.motivo);
    BloccoUltimo blocco;
    Letto letto = LeggiSottoBlocco(natura.condivisa);
    const StatoCartella stato = Significato(letto.lettura);
    s.ultimo = stato.ultimo;
    if (!stato.Accettato()) return esce(stato.esito, stato.motivo);
    if (int e = blocco.Errore()) return esce(Esito::ErroreFile, motivo::File{Azione::Bloccare, nomi::BLOCCO_ULTIMO, e});
    if (da % L != 0) return rifiuta(SaltoRifiutato::NonMultiplo);
    if (stato.PrimiBaseDaFare()) return rifiuta(SaltoRifiutato::SenzaPrimiBase);
    if (da < s.ultimo) return rifiuta(SaltoRifiutato::PrimaDelloStato);
    if (limite::FineUltimaPagina(da) < 0) return esce(Esito::FuoriIntervallo);
    if (da == s.ultimo) return s;
    const saltati::Scavalcati tratto{s.ultimo / L, da / L - 1};
    if (int e = saltati::Aggiungi(tratto))
        return esce(Esito::ErroreFile, motivo::File{Azione::Scrivere, nomi::SALTATI, e});
    std::string dati;
    testoprimi::AccodaNumero(numeroGrande::Da64(da), dati);
    if (int e = letto.file ? letto.file->Riscrivi(dati) : fileatomico::Sostituisci(nomi::ULTIMO, dati)) {
        esce(Esito::ErroreFile, motivo::File{Azione::Scrivere, nomi::ULTIMO, e});
        if (int t = saltati::Togli(tratto)) {
            s.restanoSaltati = tratto;
            s.erroreRestanoSaltati = t;
        }
    }
    return s;
}
