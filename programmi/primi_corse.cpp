// Le corse di primi: il salto di --da, i thread di lavoro, i messaggi delle
// corse andate male e quello di un'interruzione.
#include "primi_corse.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <csignal>
#include <functional>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "FrasiPrimi.h"
#include "Motore.h"
#include "primi_avanzamento.h"
#include "primi_comune.h"

namespace primi {
namespace {

// SIGINT e SIGTERM presi da un thread suo invece che da un gestore: cosi' il
// messaggio puo' dire quali intervalli restano senza file. Vanno bloccati
// prima che nasca ogni altro thread, che eredita il blocco.
sigset_t Segnali() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGTERM);
    sigaddset(&s, SIGUSR1);  // la fine del lavoro, per svegliare chi aspetta
    return s;
}

// Chi aspetta i segnali: a uno che ferma, ferma le corse, che smettono alla
// pagina seguente senza dare il nome al loro file.
class Interruzione {
public:
    // `subito`: il messaggio da dare se arriva un secondo segnale, quando
    // il processo finisce senza aspettare le corse.
    explicit Interruzione(std::function<std::string()> subito)
        : subito(std::move(subito)), attesa([this] { Attendi(); }) {}
    ~Interruzione() {
        ::pthread_kill(attesa.native_handle(), SIGUSR1);
        attesa.join();
    }
    Interruzione(const Interruzione&) = delete;
    Interruzione& operator=(const Interruzione&) = delete;

    int Segnale() const { return segnale; }  // 0 se nessuno

    // Il processo finisce come avrebbe fatto il segnale.
    [[noreturn]] void Finisci() const { FinisciPerSegnale(segnale); }

private:
    void Attendi() {
        const sigset_t s = Segnali();
        int arrivato = 0;
        if (::sigwait(&s, &arrivato) != 0 || arrivato == SIGUSR1) return;
        segnale = arrivato;
        FermaLeCorse();
        // Il secondo non aspetta piu' nessuno.
        if (::sigwait(&s, &arrivato) != 0 || arrivato == SIGUSR1) return;
        segnale = arrivato;
        Errore(subito());
        Finisci();
    }

    std::function<std::string()> subito;
    std::atomic<int> segnale{0};
    std::thread attesa;
};

// Perche' il salto di --da non si e' fatto: vuoto se e' riuscito.
std::string Rifiuto(int64_t da, const Salto& s) {
    switch (s.esito) {
        case Esito::Fatto: return "";
        case Esito::SaltoNonValido: return frasi::primi::DaRifiutato(da, s);
        default: return frasi::SaltoFallito(s);
    }
}

std::string MessaggioInterrotto(const std::vector<int64_t>& senzaFile) {
    return frasi::primi::Interrotto(senzaFile, cartellaDeiConsigli);
}

// Le corse in fila per i thread di lavoro, e come sono finite. Un lucchetto
// solo, preso fra una corsa e l'altra: mai durante una corsa.
class Fila {
public:
    // Dopo la prima corsa finita male non ne parte un'altra: le fallite sono
    // al piu' una per posto, e il loro posto c'e' gia'.
    Fila(int totali, int posti, Indicatore& indicatore) : totali(totali), indicatore(indicatore) {
        fallite.reserve(size_t(posti));
    }

    // La prossima corsa nel posto `posto`; false se non ce ne sono piu', o
    // se una e' finita male.
    bool Prossima(int posto) {
        int i;
        {
            std::lock_guard<std::mutex> g(lucchetto);
            if (basta || prossima >= totali) return false;
            i = prossima++;
        }
        Finita(i, posto, Corri(posto, CalcolaIntervallo));
        return true;
    }

    // --da: il salto, con la corsa dei primi base nel posto 0 se lo stato e'
    // 0. Vuoto se e' riuscito, o se quella corsa e' finita male (si dice con
    // le altre); altrimenti il perche'.
    std::string Salta(int64_t da) {
        std::optional<Salto> s;
        const FineCorsa base = Corri(0, [&s, da](std::shared_ptr<Proprietario> p) {
            s = SaltaA(da, std::move(p));
            return s->primiBase.value_or(FineCorsa{});
        });
        if (!s || s->primiBase) {
            int i;
            {
                std::lock_guard<std::mutex> g(lucchetto);
                i = prossima++;
            }
            Finita(i, 0, base);
        }
        if (!s || (s->primiBase && !Riuscito(s->primiBase->esito))) return "";
        return Rifiuto(da, *s);
    }

    void Basta() {
        std::lock_guard<std::mutex> g(lucchetto);
        basta = true;
    }

    // Dopo i thread: i file sostituiti, il `rifiuto` che ha fermato tutto
    // (se c'e') e le corse finite male, detti; torna il codice d'uscita.
    int Riferisci(const std::string& rifiuto) {
        std::sort(sostituiti.begin(), sostituiti.end());
        for (int64_t inizio : sostituiti) DiSostituito(inizio);
        int uscita = rifiuto.empty() ? 0 : Errore(rifiuto);
        bool dettoLoStato = false;  // lo stesso rifiuto da piu' corse si dice una volta
        std::sort(fallite.begin(), fallite.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (const auto& [i, f] : fallite) {
            const bool diStato = f.esito == Esito::FuoriIntervallo || f.esito == Esito::StatoNonValido;
            if (diStato && dettoLoStato) continue;
            dettoLoStato = dettoLoStato || diStato;
            uscita = Errore(frasi::CorsaFallita(f, frasi::Cornice::Primi, cartellaDeiConsigli, i));
        }
        return uscita;
    }

private:
    // La corsa `i`, finita nel posto `posto`: detta all'indicatore, e
    // tenuta se ha sostituito un file o e' finita male.
    void Finita(int i, int posto, FineCorsa f) {
        indicatore.CorsaFinita(posto, f);
        std::lock_guard<std::mutex> g(lucchetto);
        if (f.sostituito) {
            try {
                sostituiti.push_back(f.inizioIntervallo.Intero64());
            } catch (const std::bad_alloc&) {
                // Il file e' giusto: si perde solo l'avviso.
            }
        }
        if (!Riuscito(f.esito)) {
            fallite.emplace_back(i, std::move(f));
            basta = true;
        }
    }

    // Una corsa, anche quando la memoria manca prima che cominci o dopo che
    // e' finita: nessuna eccezione esce da un thread di lavoro.
    FineCorsa Corri(int posto, const std::function<FineCorsa(std::shared_ptr<Proprietario>)>& corsa) {
        try {
            return corsa(indicatore.PerCorsa(posto));
        } catch (const std::bad_alloc&) {
            FineCorsa f;
            f.esito = Esito::MemoriaEsaurita;
            if (const auto inizio = indicatore.InVolo(posto)) {
                f.rivendicato = true;
                f.inizioIntervallo = numeroGrande::Da64(*inizio);
            }
            return f;
        }
    }

    const int totali;
    Indicatore& indicatore;
    std::mutex lucchetto;  // tutto quel che segue
    int prossima = 0;
    bool basta = false;
    std::vector<std::pair<int, FineCorsa>> fallite;  // in ordine di fine
    std::vector<int64_t> sostituiti;
};

// Un thread per posto, che prende le corse una dopo l'altra: avviarne uno a
// corsa si pagherebbe a ogni intervallo. Il primo posto e' di chi chiama,
// che altrimenti aspetterebbe soltanto.
void Lavora(Fila& fila, int posti) {
    const auto lavoratore = [&fila](int posto) {
        while (fila.Prossima(posto)) {
        }
    };
    std::vector<std::thread> fili;
    for (int k = 1; k < posti; ++k) {
        try {
            fili.emplace_back(lavoratore, k);
        } catch (const std::system_error&) {
            break;  // con meno posti le corse si fanno lo stesso
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    lavoratore(0);
    for (std::thread& f : fili) f.join();
}

}  // namespace

int EseguiCorse(const Corse& o) {
    // Il salto comincia dai primi base se mancano: una corsa in piu' da mostrare.
    const bool primaBase = o.da && GuardaStato().PrimiBaseDaFare();
    const int totali = o.quante + int(primaBase);
    const sigset_t segnali = Segnali();
    ::pthread_sigmask(SIG_BLOCK, &segnali, nullptr);
    const int posti = std::max(1, std::min(o.insieme, totali));
    Indicatore indicatore(totali, posti, o.mostra);
    Interruzione interruzione([&indicatore] { return MessaggioInterrotto(indicatore.SenzaFile()); });
    Fila fila(totali, posti, indicatore);

    // --da: il salto (con i primi base, se mancano); le corse dopo.
    const std::string rifiuto = o.da ? fila.Salta(*o.da) : "";
    if (!rifiuto.empty()) fila.Basta();
    if (totali > 0) Lavora(fila, posti);
    indicatore.Termina();
    if (interruzione.Segnale()) {
        Errore(MessaggioInterrotto(indicatore.SenzaFile()));
        interruzione.Finisci();
    }
    const int uscita = fila.Riferisci(rifiuto);
    if (o.riassunto) std::cerr << "primi: " << indicatore.Riassunto() << ".\n";
    return uscita;
}

}  // namespace primi
