/*
 * Turns a refused isa::Scelta into one sentence with two halves: why the request fails and what
 * can be chosen here. The second half is built first from isa::Possibili, because both outcomes
 * end with it. The outcome in the Scelta then picks the first half, and the lists of names all go
 * through the same joining template.
 */
#include "Vie.h"

#include <iterator>
#include <string_view>
#include <vector>

namespace frasi {

namespace {

// "a", "a e b", "a, b e c".
template <typename T, typename Nome>
std::string Elenco(const std::vector<T>& v, Nome nome) {
    std::string testo;
    // Index 0 is tested before the last one, so a single item gets no " e ".
    for (size_t i = 0; i < v.size(); ++i)
        testo += (i == 0 ? "" : i + 1 == v.size() ? " e " : ", ") + std::string(nome(v[i]));
    return testo;
}

std::string NomiVie(const std::vector<const isa::Via*>& vie) {
    return Elenco(vie, [](const isa::Via* v) { return v->nome; });
}

}  // namespace

std::string ViaRifiutata(const std::string& valore, const isa::Scelta& scelta) {
    const std::vector<const isa::Via*> possibili = isa::Possibili();
    const std::string qui = possibili.size() == 1 ? "qui c'è solo la via " + NomiVie(possibili)
                                                  : "qui si può scegliere fra " + NomiVie(possibili);
    // scelta.via is dereferenced only in this branch, so a Mancante outcome must carry a non-null
    // via.
    if (scelta.esito == isa::Scelta::Esito::Mancante) {
        std::vector<std::string_view> mancano;
        // Each bit set in scelta.mancano yields a name, in the order of isa::NOMI.
        for (const isa::NomeEstensione& e : isa::NOMI)
            if (scelta.mancano & e.bit) mancano.push_back(e.nome);
        return "GNP_ISA chiede la via " + std::string(scelta.via->nome) + ", ma questo processore non ha " +
               Elenco(mancano, [](std::string_view n) { return n; }) + "; " + qui;
    }
    return "GNP_ISA vale \"" + valore + "\", che non è una via del crivello: le vie sono " +
           NomiVie({std::begin(isa::VIE), std::end(isa::VIE)}) + "; " + qui;
}

}  // namespace frasi
