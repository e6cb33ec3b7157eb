// La rivendicazione dell'intervallo seguente, e le lacune che le corse
// interrotte lasciano.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <memory>
#include <semaphore>
#include <cstdint>
#include <set>
#include <tuple>
#include <string_view>
#include <unordered_set>

#include "BloccoUltimo.h"
#include "Costanti.h"
#include "Limite.h"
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

Esito NumeriPrimi::Rivendica() {
    auto blocco = std::make_shared<BloccoUltimo>();
    if (blocco->Errore()) {
        Errore("bloccare", costanti::BLOCCO_ULTIMO, blocco->Errore());
        return Esito::ErroreFile;
    }
    PulisciUnaVolta();
    LeggiUltimo();
    // Uno stato che non si legge non vale 0: riscriverlo ritornerebbe indietro.
    if (letturaUltimo == LetturaUltimo::Illeggibile) {
        erroreFile = true;
        return Esito::ErroreFile;
    }
    if (letturaUltimo == LetturaUltimo::Oltre) return Esito::FuoriIntervallo;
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

namespace {

// Gli inizi dei file di primi della cartella: "numeriPrimi<cifre>.txt".
std::unordered_set<int64_t> IniziPresenti() {
    std::unordered_set<int64_t> inizi;
    DIR* cartella = ::opendir(".");
    if (!cartella) return inizi;
    const std::string_view prefisso = costanti::PREFISSO_PRIMI;
    const std::string_view suffisso = costanti::SUFFISSO_PRIMI;
    while (dirent* voce = ::readdir(cartella)) {
        std::string_view nome = voce->d_name;
        if (nome.size() <= prefisso.size() + suffisso.size() || !nome.starts_with(prefisso) ||
            !nome.ends_with(suffisso))
            continue;
        std::string_view cifre = nome.substr(prefisso.size(), nome.size() - prefisso.size() - suffisso.size());
        int64_t inizio = 0;
        auto [fine, errore] = std::from_chars(cifre.data(), cifre.data() + cifre.size(), inizio);
        // Solo il testo che lo scrittore produce: niente segni, niente zeri davanti.
        const bool canonico = cifre[0] >= '0' && cifre[0] <= '9' && (cifre[0] != '0' || cifre.size() == 1);
        if (canonico && errore == std::errc() && fine == cifre.data() + cifre.size())
            inizi.insert(inizio);
    }
    ::closedir(cartella);
    return inizi;
}

}  // namespace

void Lacune(const std::function<bool(numeroGrande)>& ogni) {
    NumeriPrimi motore;
    motore.LeggiUltimo();
    const bool oltre = motore.letturaUltimo == NumeriPrimi::LetturaUltimo::Oltre;
    const int64_t fineRivendicata = oltre ? costanti::MASSIMO : motore.ultimo.Intero64();
    const std::unordered_set<int64_t> presenti = IniziPresenti();
    if (fineRivendicata > 0 && !presenti.count(0) && !ogni(numeroGrande(0))) return;
    const int64_t passo = costanti::LUNGHEZZA_INTERVALLO;
    for (int64_t inizio = passo + 1; inizio + passo - 1 <= fineRivendicata; inizio += passo)
        if (!presenti.count(inizio) && !ogni(numeroGrande::Da64(inizio))) return;
}

std::vector<numeroGrande> Lacune() {
    std::vector<numeroGrande> lacune;
    Lacune([&lacune](numeroGrande inizio) {
        lacune.push_back(inizio);
        return true;
    });
    return lacune;
}
