#include "primi_numeri.h"

namespace primi {
namespace {

bool Cifra(char c) { return c >= '0' && c <= '9'; }

// Cifre con "_" fra due di esse.
std::optional<uint64_t> Intero(std::string_view s) {
    if (s.empty() || !Cifra(s.front()) || !Cifra(s.back())) return std::nullopt;
    uint64_t v = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '_') {
            if (!Cifra(s[i + 1])) return std::nullopt;  // l'ultimo e' una cifra
            continue;
        }
        if (!Cifra(s[i])) return std::nullopt;
        const uint64_t d = uint64_t(s[i] - '0');
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// base^esponente, o nulla oltre 64 bit. Con base 0 o 1 nessun ciclo: gli
// altri superano i 64 bit entro 64 giri.
std::optional<uint64_t> Potenza(uint64_t base, uint64_t esponente) {
    if (esponente == 0) return 1;
    if (base <= 1) return base;
    uint64_t v = 1;
    for (uint64_t i = 0; i < esponente; ++i) {
        if (v > UINT64_MAX / base) return std::nullopt;
        v *= base;
    }
    return v;
}

}  // namespace

std::optional<uint64_t> LeggiNumero(std::string_view testo) {
    const size_t segno = testo.find_first_of("eE^");
    if (segno == std::string_view::npos) return Intero(testo);
    const auto a = Intero(testo.substr(0, segno)), b = Intero(testo.substr(segno + 1));
    if (!a || !b) return std::nullopt;
    if (testo[segno] == '^') return Potenza(*a, *b);
    if (*a == 0) return 0;
    const auto dieci = Potenza(10, *b);
    if (!dieci || *a > UINT64_MAX / *dieci) return std::nullopt;
    return *a * *dieci;
}

}  // namespace primi
