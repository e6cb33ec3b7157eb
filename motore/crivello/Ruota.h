// La ruota modulo 30: un byte per ogni 30 numeri, un bit per ciascuno degli
// otto residui primi con 30. I multipli di 2, 3 e 5 non occupano memoria, e
// un segmento di un milione di numeri sta in 34 KB.
#pragma once

#include <array>
#include <cstdint>

namespace ruota {

constexpr int RESIDUI[8] = {1, 7, 11, 13, 17, 19, 23, 29};

// Da RESIDUI[i] al residuo seguente (29 -> 31).
constexpr int PASSO[8] = {6, 4, 2, 4, 2, 4, 6, 2};

// Bit del residuo n % 30, -1 se n non e' primo con 30.
constexpr std::array<int8_t, 30> BIT = [] {
    std::array<int8_t, 30> t{};
    for (auto& x : t) x = -1;
    for (int i = 0; i < 8; ++i) t[RESIDUI[i]] = int8_t(i);
    return t;
}();

// Quanto manca da n % 30 al prossimo residuo primo con 30 (0 se lo e').
// AVANTI[30] vale come AVANTI[0], per chi calcola il resto in eccesso.
constexpr std::array<uint8_t, 31> AVANTI = [] {
    std::array<uint8_t, 31> t{};
    for (int r = 0; r <= 30; ++r) {
        int d = 0;
        while (BIT[(r + d) % 30] < 0) ++d;
        t[r] = uint8_t(d);
    }
    return t;
}();

// Il passo della ruota dal resto di k: per k primo con 30, il multiplo
// seguente sulla ruota e' k + PASSO_DAL_RESTO[k % 30] (0 per gli altri).
// PASSO_DAL_RESTO[30] vale come [0], per chi calcola il resto in eccesso.
constexpr std::array<uint8_t, 31> PASSO_DAL_RESTO = [] {
    std::array<uint8_t, 31> t{};
    for (int r = 0; r < 30; ++r)
        if (BIT[std::size_t(r)] >= 0) t[std::size_t(r)] = uint8_t(PASSO[BIT[std::size_t(r)]]);
    return t;
}();

// Per un primo di classe c e un suo multiplo p * k sul bit b: il bit di k,
// cioe' l'indice in RESIDUI di k % 30.
constexpr std::array<std::array<uint8_t, 8>, 8> GIRO = [] {
    std::array<std::array<uint8_t, 8>, 8> t{};
    for (int c = 0; c < 8; ++c)
        for (int i = 0; i < 8; ++i) t[std::size_t(c)][std::size_t(BIT[std::size_t(RESIDUI[c] * RESIDUI[i] % 30)])] = uint8_t(i);
    return t;
}();

// Bit b di una parola di 8 byte: il numero 30 * (b / 8) + RESIDUI[b % 8]
// dall'inizio della parola.
constexpr std::array<uint8_t, 64> SCOSTAMENTO = [] {
    std::array<uint8_t, 64> t{};
    for (int b = 0; b < 64; ++b) t[b] = uint8_t(30 * (b / 8) + RESIDUI[b % 8]);
    return t;
}();

// Per un primo p = 30q + RESIDUI[c] e il suo multiplo p * k con k % 30 =
// RESIDUI[i]: MASCHERA[c][i] toglie il multiplo dal suo byte, e il byte del
// multiplo seguente, p * (k + PASSO[i]), e' piu' avanti di
// q * PASSO[i] + RIPORTO[c][i].
struct Tavole {
    uint8_t maschera[8][8];
    uint8_t riporto[8][8];
};

constexpr Tavole TAVOLE = [] {
    Tavole t{};
    for (int c = 0; c < 8; ++c)
        for (int i = 0; i < 8; ++i) {
            int r = RESIDUI[c];
            int resto = (r * RESIDUI[i]) % 30;
            t.maschera[c][i] = uint8_t(~(1u << BIT[resto]));
            t.riporto[c][i] = uint8_t((resto + r * PASSO[i]) / 30);
        }
    return t;
}();

}  // namespace ruota
