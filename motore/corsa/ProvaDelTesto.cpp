// La prova prima del nome: pochi numeri letti dal testo, ciascuno provato
// con Miller-Rabin, che non condivide nulla con il crivello.
#include "ProvaDelTesto.h"

#include <optional>

#include "Cifre.h"
#include "Limite.h"
#include "RadiceIntera.h"

namespace prova {
namespace {

bool Separatore(char c) { return c == '\t' || c == '\n'; }

// Il numero che comincia al primo inizio di numero da `i` in poi.
std::optional<uint64_t> NumeroDa(std::string_view t, std::size_t i) {
    while (i < t.size() && i > 0 && !Separatore(t[i - 1])) ++i;
    while (i < t.size() && Separatore(t[i])) ++i;
    std::size_t j = i;
    while (j < t.size() && !Separatore(t[j])) ++j;
    const auto n = LeggiCifre(t.substr(i, j - i));
    if (!n) return std::nullopt;
    return uint64_t(*n);
}

// L'ultimo numero del testo.
std::optional<uint64_t> Ultimo(std::string_view t) {
    std::size_t j = t.size();
    while (j > 0 && Separatore(t[j - 1])) --j;
    std::size_t i = j;
    while (i > 0 && !Separatore(t[i - 1])) --i;
    return NumeroDa(t.substr(0, j), i);
}

}  // namespace

bool Passa(std::string_view testo, uint64_t da, uint64_t a, uint64_t divisoriFino) {
    const auto ultimo = Ultimo(testo);
    if (!ultimo || RadiceIntera(*ultimo) > divisoriFino) return false;
    uint64_t prima = da;  // i numeri provati crescono
    for (int k = 0; k <= SPARSI; ++k) {
        const auto n = NumeroDa(testo, testo.size() * std::size_t(k) / (SPARSI + 1));
        if (!n || *n < prima || *n > *ultimo || !limite::Primo(*n)) return false;
        prima = *n;
    }
    return *ultimo <= a && limite::Primo(*ultimo);
}

}  // namespace prova
