// I tratti fra un file e l'altro si crivellano interi, per non ripartire a
// ogni intervallo; di un file si prendono solo i numeri del suo intervallo,
// perche' i file vicini ne condividono qualcuno.
#include <algorithm>
#include <cerrno>
#include <string>

#include "Controllo.h"
#include "Motore.h"
#include "Tratti.h"

#include "Intervalli.h"
#include "Lettura.h"
#include "Nomi.h"
#include "numeroGrande.h"

namespace interroga {
namespace {

// L'intervallo k copre [Inizio(k), Fine(k)].
int64_t IndiceDi(int64_t n) { return n <= intervalli::L ? 0 : (n - 1) / intervalli::L; }

// Chiama f(v) per ogni numero di un testo gia' controllato entro [a, b].
template <class F>
void Numeri(const std::string& testo, int64_t a, int64_t b, F&& f) {
    int64_t v = 0;
    for (char c : testo) {
        if (c >= '0' && c <= '9') {
            v = v * 10 + (c - '0');
            continue;
        }
        if (c != '\t') continue;
        if (v > b) return;
        if (v >= a) f(v);
        v = 0;
    }
}

}  // namespace

struct Primi::Dentro {
    explicit Dentro(std::vector<int64_t> presenti) : presenti(std::move(presenti)) {}

    // I numeri del file dell'intervallo k, se e' giusto; altrimenti nullptr.
    const std::string* Testo(int64_t k);
    template <class File, class Calcolo>
    bool Percorri(int64_t a, int64_t b, File&& file, Calcolo&& calcolo);

    const std::vector<int64_t> presenti;
    CrivelloTratti crivello;
    std::string testo;
    std::vector<uint64_t> blocco;
    std::vector<Scartato> scartati;
    int64_t usati = 0;
};

Primi::Primi(std::vector<int64_t> presenti) : dentro(std::make_unique<Dentro>(std::move(presenti))) {}
Primi::~Primi() = default;
Primi::Primi(Primi&&) noexcept = default;
const std::vector<Scartato>& Primi::Scartati() const { return dentro->scartati; }
int64_t Primi::FileUsati() const { return dentro->usati; }

const std::string* Primi::Dentro::Testo(int64_t k) {
    const int64_t inizio = intervalli::Inizio(k);
    const int e = fileatomico::Leggi(nomi::Primi(inizio).c_str(), testo);
    if (e == ENOENT) return nullptr;  // sparito dopo l'elenco: si calcola
    const controllo::Difetto d = e ? controllo::Difetto::Illeggibile : controllo::Controlla(inizio, testo);
    if (d != controllo::Difetto::Nessuno) {
        scartati.push_back({k, d});
        return nullptr;
    }
    ++usati;
    return &testo;
}

// file(testo, da, a) per le parti coperte da un file giusto, calcolo(da, a)
// per le altre, in ordine.
template <class File, class Calcolo>
bool Primi::Dentro::Percorri(int64_t a, int64_t b, File&& file, Calcolo&& calcolo) {
    b = std::min(b, numeroGrande::MASSIMO);
    auto p = std::lower_bound(presenti.begin(), presenti.end(), IndiceDi(a));
    int64_t da = a;  // il primo numero non ancora dato
    for (; da <= b && p != presenti.end() && intervalli::Inizio(*p) <= b; ++p) {
        const int64_t fino = std::min(b, intervalli::Fine(*p));
        const std::string* t = Testo(*p);
        if (!t) continue;  // resta a chi calcola
        const int64_t inizio = std::max(da, intervalli::Inizio(*p));
        if (da < inizio && !calcolo(da, inizio - 1)) return false;
        if (!file(*t, inizio, fino)) return false;
        da = fino + 1;
    }
    return da > b || calcolo(da, b);
}

int64_t Primi::Conta(int64_t a, int64_t b) {
    int64_t n = 0;
    Dentro& d = *dentro;
    d.Percorri(
        a, b,
        [&n](const std::string& t, int64_t da, int64_t fino) {
            Numeri(t, da, fino, [&n](int64_t) { ++n; });
            return true;
        },
        [&](int64_t da, int64_t fino) {
            n += d.crivello.Conta(da, fino);
            return true;
        });
    return n;
}

bool Primi::Elenca(int64_t a, int64_t b, const Consegna& f) {
    Dentro& d = *dentro;
    return d.Percorri(
        a, b,
        [&](const std::string& t, int64_t da, int64_t fino) {
            d.blocco.clear();
            Numeri(t, da, fino, [&d](int64_t v) { d.blocco.push_back(uint64_t(v)); });
            return d.blocco.empty() || f(d.blocco.data(), d.blocco.size());
        },
        [&](int64_t da, int64_t fino) { return d.crivello.Elenca(da, fino, f); });
}

}  // namespace interroga
