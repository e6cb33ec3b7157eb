// Le domande si calcolano sempre: un file della cartella, anche ben fatto,
// puo' essere sbagliato, e leggerlo costa piu' che crivellare.
#include "Motore.h"
#include "Tratti.h"

namespace interroga {

struct Primi::Dentro {
    CrivelloTratti crivello;
};

Primi::Primi() : dentro(std::make_unique<Dentro>()) {}
Primi::~Primi() = default;

int64_t Primi::Conta(int64_t a, int64_t b) { return dentro->crivello.Conta(a, b); }

bool Primi::Elenca(int64_t a, int64_t b, const Consegna& consegna) { return dentro->crivello.Elenca(a, b, consegna); }

}  // namespace interroga
