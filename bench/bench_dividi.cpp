// Dividi di un numero di 7 cifre per un primo di 3 e di 4 cifre: la via
// veloce (interi nativi) e la via per cifre (pila di cifre e CifraQuoziente).
#include <benchmark/benchmark.h>

#include "numeroGrande.h"
#include "numeroGrandeInterno.h"

namespace {

template <bool cifre>
void Dividi(benchmark::State& stato) {
    const numeroGrande divisore(static_cast<int>(stato.range(0)));
    numeroGrande dividendo(1234567);
    numeroGrande resto;
    for (auto _ : stato) {
        numeroGrande q = cifre ? numeri_interno::DividiCifre(dividendo, divisore, resto)
                               : dividendo.Dividi(divisore, resto);
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(resto);
        // Dividendi sempre diversi, tutti di sette cifre.
        dividendo.basso = dividendo.basso < 9999999 ? dividendo.basso + 1 : 1000000;
    }
}

}  // namespace

BENCHMARK(Dividi<false>)->Name("DividiVeloce")->Arg(997)->Arg(9973);
BENCHMARK(Dividi<true>)->Name("DividiCifre")->Arg(997)->Arg(9973);
