// La rivendicazione dell'intervallo seguente, e le lacune che le corse
// interrotte lasciano.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <cstdint>
#include <set>
#include <tuple>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "BloccoUltimo.h"
#include "Costanti.h"
#include "Limite.h"
#include "NumeriPrimi.h"
#include "TestoPrimi.h"

namespace {
std::mutex lucchettoUltimo;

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

// Le rivendicazioni seguenti di questo processo, scritte e sul disco mentre
// le corse crivellano: se nessuno ha rivendicato nel frattempo basta un
// rename, e nessuno aspetta il disco sotto il blocco. Due avanti, perche' con
// due corse insieme la seguente arriva prima che l'ultima sia pronta. Mai
// distrutte: i thread di lavoro possono vivere fino all'uscita; all'uscita i
// loro file si tolgono.
class Prossime {
public:
    static constexpr int AVANTI = 2;

    static Prossime& Loro() {
        static Prossime* loro = [] {
            std::atexit([] { Loro().Togli(); });
            return new Prossime;
        }();
        return *loro;
    }

    // Quella con proprio questi dati in questa cartella, anche aspettando chi
    // la sta preparando. Se non c'e', le altre non servono piu'.
    std::unique_ptr<fileatomico::Pronto> Prendi(const std::string& dati) {
        std::vector<std::unique_ptr<fileatomico::Pronto>> vecchie;
        std::unique_lock chiave(lucchetto);
        for (;;) {
            for (auto& p : pronte)
                if (p->Per(costanti::FILE_ULTIMO, dati)) {
                    auto presa = std::move(p);
                    std::erase(pronte, nullptr);
                    return presa;
                }
            if (std::find(inCorso.begin(), inCorso.end(), dati) == inCorso.end()) break;
            cambiate.wait(chiave);
        }
        vecchie.swap(pronte);
        chiave.unlock();
        return nullptr;
    }

    // Sul thread della sincronia, dopo la cartella: se fallisce, la
    // rivendicazione fa da se'.
    void Prepara(numeroGrande ultimo) {
        for (int k = 1; k <= AVANTI; ++k) {
            const numeroGrande valore = ultimo + numeroGrande(k * costanti::LUNGHEZZA_INTERVALLO);
            if (!valore.Normalizzato()) return;
            std::string dati;
            testoprimi::AccodaNumero(valore, dati);
            {
                std::lock_guard chiave(lucchetto);
                const bool pronta = std::any_of(pronte.begin(), pronte.end(), [&](const auto& p) {
                    return p->Per(costanti::FILE_ULTIMO, dati);
                });
                if (pronta || std::find(inCorso.begin(), inCorso.end(), dati) != inCorso.end()) continue;
                inCorso.push_back(dati);
            }
            auto nuova = std::make_unique<fileatomico::Pronto>();
            const bool fatta = nuova->Prepara(costanti::FILE_ULTIMO, dati) == 0;
            {
                std::lock_guard chiave(lucchetto);
                inCorso.erase(std::find(inCorso.begin(), inCorso.end(), dati));
                if (fatta) pronte.push_back(std::move(nuova));
            }
            cambiate.notify_all();
        }
    }

private:
    void Togli() {
        std::vector<std::unique_ptr<fileatomico::Pronto>> vecchie;
        std::lock_guard chiave(lucchetto);
        vecchie.swap(pronte);
    }

    std::mutex lucchetto;
    std::condition_variable cambiate;
    std::vector<std::unique_ptr<fileatomico::Pronto>> pronte;
    std::vector<std::string> inCorso;  // i dati di quelle in preparazione
};

}  // namespace

BloccoUltimo::BloccoUltimo() : lucchetto(lucchettoUltimo), blocco(costanti::BLOCCO_ULTIMO) {}

Esito NumeriPrimi::Rivendica() {
    BloccoUltimo blocco;
    if (blocco.Errore()) {
        Errore("bloccare", costanti::BLOCCO_ULTIMO, blocco.Errore());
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

    const numeroGrande nuovo = ultimo + numeroGrande(costanti::LUNGHEZZA_INTERVALLO);
    std::string dati;
    testoprimi::AccodaNumero(nuovo, dati);
    // La cartella va sul disco mentre la corsa crivella (i primi si scrivono
    // solo dopo, AttendiUltimo), poi si prepara la rivendicazione seguente.
    auto prepara = [nuovo] { Prossime::Loro().Prepara(nuovo); };
    int e = 0;
    if (auto pronto = Prossime::Loro().Prendi(dati)) {
        e = pronto->Porta();
        if (!e) sincroniaUltimo.Avvia(fileatomico::SincronizzaCartella, prepara);
    } else {
        e = fileatomico::Sostituisci(costanti::FILE_ULTIMO, dati, &sincroniaUltimo, prepara);
    }
    // Senza la rivendicazione scritta la corsa seguente rifarebbe questo
    // intervallo: meglio fermarsi.
    if (e) {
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
