// L'elenco della cartella, le lacune a tratti e il confronto di un file con
// il calcolo.
#include "Esame.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

#include "AreaTesto.h"
#include "Controllo.h"
#include "Costanti.h"
#include "FileAtomico.h"
#include "Lettura.h"
#include "InCorso.h"
#include "Intervalli.h"
#include "Limite.h"
#include "Nomi.h"
#include "Pagine.h"
#include "Saltati.h"
#include "Temporaneo.h"

namespace esame {

namespace {

// Un nome che l'elenco dice non un file normale (anche dietro un
// collegamento simbolico). Uno che non si guarda resta un file: leggerlo
// dira' che cosa e'.
bool NonFile(DIR* cartella, const dirent& voce) {
    if (voce.d_type == DT_REG) return false;
    if (voce.d_type != DT_UNKNOWN && voce.d_type != DT_LNK) return true;
    struct stat s;
    return ::fstatat(::dirfd(cartella), voce.d_name, &s, 0) == 0 && !S_ISREG(s.st_mode);
}

// Il difetto di un file di primi che non si e' letto, dall'errno.
controllo::Difetto NonLetto(int e) {
    if (e == ENOENT) return controllo::Difetto::Manca;
    if (e == NON_FILE || e == EISDIR) return controllo::Difetto::NonFile;
    return controllo::Difetto::Illeggibile;
}

// I nomi della cartella corrente nella `c`, ordinati: 0 o l'errno
// dell'elenco.
int LeggiNomi(Inventario& c) {
    DIR* cartella = ::opendir(".");
    if (!cartella) return errno;
    for (;;) {
        errno = 0;  // readdir dice la fine e un errore con lo stesso nullptr
        const dirent* voce = ::readdir(cartella);
        if (!voce) break;
        const std::string nome = voce->d_name;
        const auto inizio = nomi::InizioPrimi(nome);
        if (!inizio) {
            if (nomi::SembraPrimi(nome))
                c.estranei.push_back(nome);
            continue;
        }
        // Oltre l'ultimo intervallo calcolabile nessun file e' giusto: rifarlo
        // ne scriverebbe solo un pezzo.
        const auto k = intervalli::Indice(*inizio);
        if (!k || *k > limite::UltimoIndice()) {
            c.estranei.push_back(nome);
            continue;
        }
        c.presenti.push_back(*k);
        if (NonFile(cartella, *voce)) c.nonFile.push_back(*k);
    }
    const int errore = errno;
    ::closedir(cartella);
    if (errore) return errore;
    std::sort(c.presenti.begin(), c.presenti.end());
    std::sort(c.nonFile.begin(), c.nonFile.end());
    std::sort(c.estranei.begin(), c.estranei.end());
    std::set_difference(c.presenti.begin(), c.presenti.end(), c.nonFile.begin(), c.nonFile.end(),
                        std::back_inserter(c.file));
    return 0;
}

// Da non guardare: i saltati, e quelli che una corsa viva sta calcolando.
std::vector<saltati::Scavalcati> DaSaltare(const Inventario& c) {
    std::vector<saltati::Scavalcati> tutti = c.saltati;
    for (int64_t k : c.inCorso) tutti.push_back({k, k});
    std::sort(tutti.begin(), tutti.end(),
              [](const saltati::Scavalcati& a, const saltati::Scavalcati& b) { return a.primo < b.primo; });
    return tutti;
}

// I mancanti [primo, ultimo] a tratti, senza quelli da saltare.
bool SenzaSaltati(const std::vector<saltati::Scavalcati>& salta, int64_t primo, int64_t ultimo,
                  const std::function<bool(int64_t, int64_t)>& mancanti) {
    for (const saltati::Scavalcati& s : salta) {
        if (s.ultimo < primo || s.primo > ultimo) continue;
        if (s.primo > primo && !mancanti(primo, s.primo - 1)) return false;
        primo = std::max(primo, s.ultimo + 1);
    }
    return primo > ultimo || mancanti(primo, ultimo);
}

}  // namespace

void Percorri(const Inventario& c, const std::function<bool(int64_t, int64_t)>& mancanti,
              const std::function<bool(int64_t)>& presente) {
    const std::vector<saltati::Scavalcati> salta = DaSaltare(c);
    int64_t prossimo = 0;  // il primo indice non ancora guardato
    for (int64_t k : c.presenti) {
        const int64_t fine = std::min(k, c.rivendicati);
        if (prossimo < fine && !SenzaSaltati(salta, prossimo, fine - 1, mancanti)) return;
        if (!presente(k)) return;
        prossimo = k + 1;
    }
    if (prossimo < c.rivendicati) SenzaSaltati(salta, prossimo, c.rivendicati - 1, mancanti);
}

void Lacune(const Inventario& c, const std::function<bool(Lacuna)>& ogni,
            const std::function<void(int64_t, controllo::Difetto)>& guasto) {
    bool aperto = false;
    Lacuna tratto{};
    bool avanti = true;
    // Un tratto si chiude quando arriva un intervallo giusto, o non contiguo,
    // o dopo la lista base.
    auto aggiungi = [&](int64_t primo, int64_t ultimo) {
        if (aperto && (tratto.ultimo + 1 != primo || tratto.primo == 0)) {
            avanti = ogni(tratto);
            aperto = false;
        }
        if (!avanti) return false;
        if (!aperto) tratto = {primo, primo};
        aperto = true;
        if (primo == 0 && ultimo > 0) {
            avanti = ogni(tratto);
            tratto = {1, ultimo};
        } else {
            tratto.ultimo = ultimo;
        }
        return avanti;
    };
    Percorri(c, aggiungi, [&](int64_t k) {
        std::string testo;
        const int64_t inizio = intervalli::Inizio(k);
        const int e = fileatomico::Leggi(nomi::Primi(inizio).c_str(), testo, controllotesto::LunghezzaMassima(inizio) + 1);
        const controllo::Difetto d = e ? NonLetto(e) : controllotesto::Controlla(inizio, testo);
        if (d != controllo::Difetto::Nessuno) guasto(k, d);
        if (d != controllo::Difetto::Nessuno && d != controllo::Difetto::NonFile) return aggiungi(k, k);
        if (aperto) avanti = ogni(tratto);
        aperto = false;
        return avanti;
    });
    if (aperto && avanti) ogni(tratto);
}

namespace {

// I conti della cartella, una volta per elenco.
void Conta(Inventario& c) {
    c.fileOltre = c.file.end() - std::lower_bound(c.file.begin(), c.file.end(), c.rivendicati);
    Percorri(
        c,
        [&c](int64_t primo, int64_t ultimo) {
            c.mancanti += ultimo - primo + 1;
            return true;
        },
        [](int64_t) { return true; });
}

}  // namespace

}  // namespace esame

esame::Apertura esameinterno::Scorri(int64_t stato) {
    using namespace esame;
    Apertura a;
    Inventario c;
    c.rivendicati = intervalli::Rivendicati(stato);
    // I segni prima dell'elenco: una corsa da' il nome al suo file prima di
    // lasciare il segno, quindi un intervallo senza segno qui ha gia' il
    // suo file nell'elenco, o non lo avra'. Nell'ordine inverso un file
    // nominato fra l'elenco e i segni sembrerebbe mancare.
    std::vector<int64_t> tenuti;
    if (c.rivendicati > 0) tenuti = incorso::Tenuti(0, c.rivendicati - 1);
    if (const int e = LeggiNomi(c)) {
        a.motivo = motivi::ElencoNegato{e};
        return a;
    }
    if (auto nonValidi = filesaltati::Leggi(c.saltati)) a.motivo = *nonValidi;
    std::sort(c.saltati.begin(), c.saltati.end(),
              [](const saltati::Scavalcati& x, const saltati::Scavalcati& y) { return x.primo < y.primo; });
    for (int64_t k : tenuti)
        if (!std::binary_search(c.presenti.begin(), c.presenti.end(), k)) c.inCorso.push_back(k);
    Conta(c);
    a.inventario = std::move(c);
    return a;
}

namespace esame {

Apertura Apri(bool ancheRifiutato) {
    const StatoCartella stato = GuardaStato();
    Apertura a;
    if (stato.Accettato() || ancheRifiutato) a = esameinterno::Scorri(stato.Accettato() ? stato.ultimo : 0);
    a.stato = stato;
    return a;
}

void PulisciCartella() { fileatomico::PulisciTemporanei(); }

std::optional<controllo::Difetto> Verifica(int64_t indice, bool ripara, int& errore) {
    errore = 0;
    const int64_t inizio = intervalli::Inizio(indice);
    const std::string nome = nomi::Primi(inizio);
    std::string testo;
    const int letto = fileatomico::Leggi(nome.c_str(), testo, controllotesto::LunghezzaMassima(inizio) + 1);
    const controllo::Difetto nonLetto = letto ? NonLetto(letto) : controllo::Difetto::Nessuno;
    if (nonLetto == controllo::Difetto::NonFile) return nonLetto;
    TestoIntervallo calcolato;
    if (!pagine::Calcola(inizio, calcolato)) return std::nullopt;
    const std::string_view giusto(calcolato.data(), calcolato.size());
    const controllo::Difetto d = letto ? nonLetto : controllotesto::Confronta(inizio, testo, giusto);
    if (ripara && d != controllo::Difetto::Nessuno) {
        fileatomico::Pubblicato come;
        errore = fileatomico::Pubblica(nome.c_str(), giusto, come);
    }
    return d;
}

}  // namespace esame
