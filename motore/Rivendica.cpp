// La rivendicazione dell'intervallo seguente.
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>
#include <semaphore>
#include <cstdint>
#include <set>
#include <tuple>

#include "BloccoUltimo.h"
#include "Costanti.h"
#include "Limite.h"
#include "Stato.h"
#include "NumeriPrimi.h"
#include "TestoPrimi.h"

namespace {
// Un semaforo e non un mutex: lo scioglie il thread che finisce la
// rivendicazione, non quello che l'ha presa.
std::binary_semaphore lucchettoUltimo{1};

bool Prendi() {
    lucchettoUltimo.acquire();
    return true;
}

// I temporanei abbandonati vengono solo da processi uccisi prima di questo:
// basta toglierli alla prima rivendicazione in ogni cartella, invece di
// scorrere a ogni corsa una cartella che cresce di un file a intervallo.
// Chiamata sotto lucchettoUltimo.
// La cartella si riconosce anche dalla nascita: un inode riusato da una
// cartella nuova non deve sembrare gia' pulito. Senza nascita, sempre.
void PulisciUnaVolta() {
    static std::set<std::tuple<uint32_t, uint32_t, uint64_t, int64_t, uint32_t>> pulite;
    struct statx sx;
    if (::statx(AT_FDCWD, ".", 0, STATX_INO | STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME)) {
        fileatomico::PulisciTemporanei();
        return;
    }
    if (pulite.insert({sx.stx_dev_major, sx.stx_dev_minor, sx.stx_ino, sx.stx_btime.tv_sec,
                       sx.stx_btime.tv_nsec})
            .second)
        fileatomico::PulisciTemporanei();
}
}

BloccoUltimo::BloccoUltimo() : tenuto(Prendi()), blocco(costanti::BLOCCO_ULTIMO) {}

void BloccoUltimo::Rilascia() {
    if (!tenuto.exchange(false)) return;
    blocco.Rilascia();
    lucchettoUltimo.release();
}

// Uno stato che non e' esatto si rifiuta: nessuna rivendicazione, nessun
// file cambiato.
Esito NumeriPrimi::AccettaStato(const stato::Lettura& lettura) {
    ultimo = numeroGrande::Da64(lettura.valore);
    switch (lettura.tipo) {
        case stato::Tipo::Assente:
        case stato::Tipo::Valore: return Esito::InCorso;
        case stato::Tipo::Oltre: return Esito::FuoriIntervallo;
        case stato::Tipo::NonValido:
            motivo = lettura.motivo;
            return Esito::StatoNonValido;
        case stato::Tipo::Illeggibile: break;
    }
    Errore("leggere", costanti::FILE_ULTIMO, lettura.motivo);
    return Esito::ErroreFile;
}

Esito NumeriPrimi::Rivendica() {
    // Prima ancora del blocco: un rifiuto non lascia nemmeno il suo file.
    if (Esito e = AccettaStato(stato::Leggi()); e != Esito::InCorso) return e;
    if (limite::FineUltimaPagina(ultimo.Intero64()) < 0) return Esito::FuoriIntervallo;
    auto blocco = std::make_shared<BloccoUltimo>();
    if (blocco->Errore()) {
        Errore("bloccare", costanti::BLOCCO_ULTIMO, blocco->Errore());
        return Esito::ErroreFile;
    }
    PulisciUnaVolta();
    if (Esito e = AccettaStato(stato::Leggi()); e != Esito::InCorso) return e;
    fineUltimaPagina = limite::FineUltimaPagina(ultimo.Intero64());
    if (fineUltimaPagina < 0) return Esito::FuoriIntervallo;
    // Il valore nuovo va sul disco mentre la corsa crivella: i primi si
    // scrivono solo dopo (AttendiUltimo). Senza la rivendicazione scritta la
    // corsa seguente rifarebbe questo intervallo: meglio fermarsi.
    std::string dati;
    testoprimi::AccodaNumero(ultimo + numeroGrande(costanti::LUNGHEZZA_INTERVALLO), dati);
    if (int e = fileatomico::SostituisciDopo(costanti::FILE_ULTIMO, dati, sincroniaUltimo,
                                             [blocco] { blocco->Rilascia(); })) {
        Errore("scrivere", costanti::FILE_ULTIMO, e);
        return Esito::ErroreFile;
    }
    return Esito::InCorso;
}
