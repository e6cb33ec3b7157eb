// Un numero scritto con sole cifre decimali, come lo scrive il programma nei
// nomi dei file e in saltati.txt: una lettura sola, che non indovina.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Al piu' 18 cifre (entra sempre in 64 bit), nessuno zero davanti se non
// in "0"; altrimenti niente.
constexpr std::optional<int64_t> LeggiCifre(std::string_view cifre) {
    if (cifre.empty() || cifre.size() > 18 || (cifre[0] == '0' && cifre.size() > 1)) return std::nullopt;
    int64_t valore = 0;
    for (char c : cifre) {
        if (c < '0' || c > '9') return std::nullopt;
        valore = valore * 10 + (c - '0');
    }
    return valore;
}

static_assert(LeggiCifre("1000001") == 1000001 && LeggiCifre("0") == 0);
static_assert(!LeggiCifre("") && !LeggiCifre("01") && !LeggiCifre("1 ") && !LeggiCifre("1234567890123456789"));
