// I tratti fra un file e l'altro si crivellano interi, per non ripartire a
// ogni intervallo; di un file si prendono solo i numeri del suo intervallo,
// perche' i file vicini ne condividono qualcuno.
#include "Interroga.h"

#include <algorithm>
#include <cerrno>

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

Primi::Primi(std::vector<int64_t> presenti) : presenti(std::move(presenti)) {}

const std::string* Primi::Testo(int64_t k) {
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
bool Primi::Percorri(int64_t a, int64_t b, File&& file, Calcolo&& calcolo) {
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
    Percorri(
        a, b,
        [&n](const std::string& t, int64_t da, int64_t fino) {
            Numeri(t, da, fino, [&n](int64_t) { ++n; });
            return true;
        },
        [&](int64_t da, int64_t fino) {
            n += crivello.Conta(da, fino);
            return true;
        });
    return n;
}

bool Primi::Elenca(int64_t a, int64_t b, const CrivelloTratti::Consegna& f) {
    return Percorri(
        a, b,
        [&](const std::string& t, int64_t da, int64_t fino) {
            blocco.clear();
            Numeri(t, da, fino, [this](int64_t v) { blocco.push_back(uint64_t(v)); });
            return blocco.empty() || f(blocco.data(), blocco.size());
        },
        [&](int64_t da, int64_t fino) { return crivello.Elenca(da, fino, f); });
}

}  // namespace interroga
