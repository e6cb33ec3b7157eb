// I primi di un tratto qualunque di numeri, dal crivello delle corse: per
// contarli o elencarli senza scrivere file. La memoria resta quella di una
// corsa, per quanto lungo sia il tratto.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Crivello.h"

class CrivelloTratti {
public:
    CrivelloTratti();

    // Quanti primi in [a, b]: i bit accesi del segmento, senza farne numeri.
    int64_t Conta(int64_t a, int64_t b);

    // I primi di [a, b], crescenti, a blocchi di al piu' un segmento:
    // f(v, n). false da f ferma, ed Elenca torna false.
    using Consegna = std::function<bool(const uint64_t* v, std::size_t n)>;
    bool Elenca(int64_t a, int64_t b, const Consegna& f);

private:
    Crivello crivello;
    std::vector<uint64_t> blocco;
};
