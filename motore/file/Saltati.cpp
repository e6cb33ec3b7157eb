// I salti letti solo nella forma che si scrive, e riscritti interi.
#include "Saltati.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string_view>

#include "Cifre.h"
#include "FileAtomico.h"
#include "Intervalli.h"
#include "Lettura.h"
#include "Nomi.h"

namespace filesaltati {

using saltati::Scavalcati;

namespace {

// L'indice di un inizio scritto con sole cifre (1000001, 2000001, ...; non
// i primi base, che non si saltano).
bool Indice(std::string_view cifre, int64_t& indice) {
    const auto inizio = LeggiCifre(cifre);
    const auto k = inizio ? intervalli::Indice(*inizio) : std::nullopt;
    if (!k || *k == 0) return false;
    indice = *k;
    return true;
}

std::string Testo(const std::vector<Scavalcati>& salti) {
    std::string t;
    for (const Scavalcati& s : salti) {
        t += std::to_string(intervalli::Inizio(s.primo));
        if (s.ultimo != s.primo) t += "-" + std::to_string(intervalli::Inizio(s.ultimo));
        t += '\n';
    }
    return t;
}

}  // namespace

namespace {
// Una riga per ogni --da: centomila salti stanno ancora qui dentro.
constexpr std::size_t LETTURA = 4 << 20;
}  // namespace

std::optional<motivi::Saltati> Leggi(std::vector<Scavalcati>& salti) {
    salti.clear();
    std::string testo;
    if (int e = fileatomico::Leggi(nomi::SALTATI, testo, LETTURA + 1)) {
        if (e == ENOENT) return std::nullopt;
        return motivi::Saltati::Illeggibile(e);
    }
    if (testo.size() > LETTURA) return motivi::Saltati::TroppoLungo(LETTURA);
    int riga = 0;
    for (std::size_t p = 0; p < testo.size();) {
        ++riga;
        const std::size_t fine = testo.find('\n', p);
        if (fine == std::string::npos) return motivi::Saltati::RigaAperta(riga);
        const std::string r = testo.substr(p, fine - p);
        const std::size_t trattino = r.find('-');
        Scavalcati t{};
        const bool buono = trattino == std::string::npos
                               ? Indice(r, t.primo) && (t.ultimo = t.primo, true)
                               : Indice(r.substr(0, trattino), t.primo) && Indice(r.substr(trattino + 1), t.ultimo);
        if (!buono || t.ultimo < t.primo)
            return motivi::Saltati::RigaStrana(riga, r.substr(0, 40));
        salti.push_back(t);
        p = fine + 1;
    }
    return std::nullopt;
}

int Aggiungi(Scavalcati t) {
    std::vector<Scavalcati> salti;
    // Un file che non si capisce non si perde: si lascia com'e' e si ferma.
    if (Leggi(salti)) return NON_CAPITO;
    salti.push_back(t);
    return fileatomico::Sostituisci(nomi::SALTATI, Testo(salti));
}

int Togli(Scavalcati t) {
    std::vector<Scavalcati> salti;
    if (Leggi(salti)) return NON_CAPITO;
    const auto uguale = [t](const Scavalcati& u) { return u.primo == t.primo && u.ultimo == t.ultimo; };
    const auto it = std::find_if(salti.rbegin(), salti.rend(), uguale);
    if (it == salti.rend()) return 0;
    salti.erase(std::next(it).base());
    return fileatomico::Sostituisci(nomi::SALTATI, Testo(salti));
}

}  // namespace filesaltati
