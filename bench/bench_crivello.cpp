// Il crivello delle pagine: un intervallo intero (1001 pagine e qualcuna
// oltre) e come lo fa la corsa, in testo, una pagina sola, i primi base da
// {2}, e il crivello di una lista di nodi; il conto di un tratto lungo.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Crivello.h"
#include "Elemento.h"
#include "NumeriPrimi.h"
#include "TestoPrimi.h"
#include "Tratti.h"

namespace {

const std::vector<uint32_t>& PrimiBase() {
    static const std::vector<uint32_t> primi = [] {
        Crivello c({2});
        std::vector<uint64_t> pagina;
        c.Pagina(2, 1000999, pagina);
        return std::vector<uint32_t>(pagina.begin(), pagina.end());
    }();
    return primi;
}

// Un intervallo dopo `ultimo`: 1003 pagine, i primi raccolti in un vettore.
// Ogni iterazione rifa' lo stesso intervallo: oltre 10^12 i secchi
// ripartono da capo ogni volta, e si misura anche il loro passo su tutti i
// divisori grandi (le corse una dopo l'altra sono in bench_secchi).
void Intervallo(benchmark::State& stato) {
    const int64_t ultimo = stato.range(0);
    const auto& base = PrimiBase();
    std::vector<uint64_t> pagina, tutti;
    for (auto _ : stato) {
        Crivello c(base);
        tutti.clear();
        int64_t a = ultimo + 1, b = ultimo + 1001;
        for (int n = 0; n < 1003; ++n) {
            c.Pagina(a, b, pagina);
            tutti.insert(tutti.end(), pagina.begin(), pagina.end());
            a = b + 1;
            b = a + 999;
        }
        benchmark::DoNotOptimize(tutti.data());
    }
    stato.counters["primi"] = double(tutti.size());
}

// Lo stesso intervallo come lo fa la corsa: i primi di ogni pagina versati
// nel testo del file, senza nodi.
void IntervalloInTesto(benchmark::State& stato) {
    const int64_t ultimo = stato.range(0);
    const auto& base = PrimiBase();
    std::vector<uint64_t> pagina;
    std::string dati;
    for (auto _ : stato) {
        Crivello c(base);
        dati.clear();
        testoprimi::Testo testo(dati);
        int64_t a = ultimo + 1, b = ultimo + 1001;
        for (int n = 0; n < 1003; ++n) {
            c.Pagina(a, b, pagina);
            testo.Numeri(pagina.data(), pagina.size());
            a = b + 1;
            b = a + 999;
        }
        testo.Chiudi();
        benchmark::DoNotOptimize(dati.data());
    }
    stato.SetBytesProcessed(int64_t(stato.iterations()) * int64_t(dati.size()));
}

// Una chiamata di Pagina a regime: pagine di 1000 numeri una dopo l'altra.
void Pagina(benchmark::State& stato) {
    const int64_t ultimo = stato.range(0);
    Crivello c(PrimiBase());
    std::vector<uint64_t> pagina;
    int64_t a = ultimo + 1;
    for (auto _ : stato) {
        c.Pagina(a, a + 999, pagina);
        benchmark::DoNotOptimize(pagina.data());
        a += 1000;
    }
}

// I primi base da {2}: le pagine 3..1000, 1001..2000, ... fino a 1001000.
void PrimiBaseDaDue(benchmark::State& stato) {
    std::vector<uint64_t> pagina, tutti;
    for (auto _ : stato) {
        Crivello c({2});
        tutti.clear();
        for (int64_t a = 3, b = 1000; b <= 1001000; a = b + 1, b += 1000) {
            c.Pagina(a, b, pagina);
            tutti.insert(tutti.end(), pagina.begin(), pagina.end());
        }
        benchmark::DoNotOptimize(tutti.data());
    }
}

// CrivellaPagina su una lista di nodi: una pagina di 1000 numeri dopo
// `ultimo` con i primi base come lista.
void CrivellaPagina(benchmark::State& stato) {
    const int64_t ultimo = stato.range(0);
    _myElement* testa = nullptr;
    _myElement* coda = nullptr;
    for (uint32_t p : PrimiBase()) {
        auto* e = new _myElement;
        e->valore = numeroGrande::Da64(p);
        (coda ? coda->successivo : testa) = e;
        coda = e;
    }
    int64_t a = ultimo + 1;
    for (auto _ : stato) {
        _myElement* pagina = nullptr;
        NumeriPrimi::CreaPagina(numeroGrande::Da64(a), numeroGrande::Da64(a + 999), &pagina);
        numeroGrande fine = numeroGrande::Da64(a + 999);
        NumeriPrimi::CrivellaPagina(&testa, &coda, &pagina, &fine, 0);
        NumeriPrimi::LiberaLista(pagina);
        a += 1000;
    }
    NumeriPrimi::LiberaLista(testa);
}

// Il conto di primi --conta su 10^8 numeri da `inizio`, senza il processo:
// un crivello nuovo per iterazione, con i suoi cesti da capo.
void ContaTratto(benchmark::State& stato) {
    const int64_t inizio = stato.range(0);
    for (auto _ : stato) {
        CrivelloTratti c;
        benchmark::DoNotOptimize(c.Conta(inizio, inizio + 99999999));
    }
}

}  // namespace

BENCHMARK(Intervallo)
    ->Arg(1000000)
    ->Arg(1000000000)
    ->Arg(100000000000)
    ->Arg(1001998998000)
    ->Arg(1000000000000000)
    ->Arg(214748364799999999 - 1004001)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(IntervalloInTesto)->Arg(1000000)->Arg(1000000000)->Arg(100000000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Pagina)->Arg(1000000)->Arg(1000000000)->Arg(100000000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrimiBaseDaDue)->Unit(benchmark::kMillisecond);
BENCHMARK(CrivellaPagina)->Arg(1000000)->Arg(1000000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ContaTratto)->Arg(0)->Arg(1000000000000000)->Unit(benchmark::kMillisecond);
