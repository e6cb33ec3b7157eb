// I primi oltre quelli ricevuti, da un secondo setaccio a pezzi.
#include "Estensione.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "ParametriCrivello.h"
#include "Presetaccio.h"
#include "RadiceIntera.h"
#include "Ruota.h"
#include "Setaccio.h"

namespace estensione {

namespace {

// Chiama f(p) per ogni primo p di (da, a], da >= 5, in ordine, con un
// secondo setaccio a pezzi. piccoli: i primi da 2 almeno fino a sqrt(a).
template <class F>
void Genera(uint64_t da, uint64_t a, const std::vector<uint32_t>& piccoli, F&& f) {
    std::vector<uint8_t> pezzo(parametri::BYTE_SEGMENTO + 8, 0);
    Setaccio generatore(piccoli);
    generatore.Inizia((da + 1) / 30);
    const uint64_t fineByte = a / 30 + 1;
    while (generatore.Base() < fineByte) {
        const uint64_t b0 = generatore.Base();
        const uint32_t n = uint32_t(std::min<uint64_t>(parametri::BYTE_SEGMENTO, fineByte - b0));
        generatore.Setaccia(pezzo.data(), n);
        PerOgniSuperstite(pezzo.data(), 0, n, b0, [&](uint64_t p) {
            if (p > da && p <= a) f(p);
        });
    }
}

}  // namespace

std::size_t Posto(uint32_t limite) {
    return limite < 2 ? 1 : std::size_t(limite) * 183 / 100 / std::size_t(std::bit_width(limite) - 1);
}

void CompletaPrimi(std::vector<uint32_t>& primi, uint32_t limite) {
    if (primi.empty()) primi.push_back(2);
    // 3 e 5 non stanno sulla ruota.
    for (uint32_t p : {3u, 5u})
        if (primi.back() < p && p <= limite) primi.push_back(p);
    if (primi.back() >= limite) return;
    // Il setaccio vuole i primi fino alla radice (7..157 li toglie da se').
    const uint64_t radice = RadiceIntera(limite);
    if (radice > primi.back() && radice > presetaccio::ULTIMO_PRIMO) CompletaPrimi(primi, uint32_t(radice));
    // Direttamente in primi, con il posto chiesto una volta (pi(x) < 1,26 x /
    // ln x, e ln x >= log2(x) * 0,69 arrotondato in giu'): senza copie ne'
    // pagine nuove a ogni raddoppio. Il setaccio li legge solo fino alla
    // radice, che primi aveva gia'. Senza memoria a meta', primi torna
    // com'era.
    const std::size_t prima = primi.size();
    primi.reserve(std::max(prima + 1, Posto(limite)));
    try {
        Genera(primi.back(), limite, primi, [&](uint64_t p) { primi.push_back(uint32_t(p)); });
    } catch (...) {
        primi.resize(prima);
        throw;
    }
}

}  // namespace estensione
