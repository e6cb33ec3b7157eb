// Il crivello delle pagine: un intervallo intero a nodi (1001 pagine e
// qualcuna oltre, nodi creati e liberati) e come lo fa la corsa, in testo,
// una pagina sola,
// i primi base da {2}, e il crivello di una lista di nodi.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Crivello.h"
#include "Elemento.h"
#include "NumeriPrimi.h"
#include "TestoPrimi.h"

namespace {

const std::vector<uint32_t>& PrimiBase() {
    static const std::vector<uint32_t> primi = [] {
        std::vector<uint32_t> v;
        Crivello c({2});
        _myElement* primo = nullptr;
        _myElement* ultimo = nullptr;
        c.Pagina(2, 1000999, &primo, &ultimo);
        for (const _myElement* e = primo; e; e = e->successivo) v.push_back(uint32_t(e->valore.Intero64()));
        NumeriPrimi::LiberaLista(primo);
        return v;
    }();
    return primi;
}

// La pagina [a, b] in fondo alla lista (testa, coda), come la corsa.
void AccodaPagina(Crivello& c, int64_t a, int64_t b, _myElement*& testa, _myElement*& coda) {
    _myElement* pagina = nullptr;
    _myElement* fine = nullptr;
    c.Pagina(a, b, &pagina, &fine);
    if (pagina) {
        (coda ? coda->successivo : testa) = pagina;
        coda = fine;
    }
}

// Un intervallo dopo `ultimo`: 1003 pagine, poi la lista si libera.
void Intervallo(benchmark::State& stato) {
    const int64_t ultimo = stato.range(0);
    const auto& base = PrimiBase();
    int64_t primi = 0;
    for (auto _ : stato) {
        Crivello c(base);
        _myElement* testa = nullptr;
        _myElement* coda = nullptr;
        int64_t a = ultimo + 1, b = ultimo + 1001;
        for (int n = 0; n < 1003; ++n) {
            AccodaPagina(c, a, b, testa, coda);
            a = b + 1;
            b = a + 999;
        }
        if (primi == 0)
            for (const _myElement* e = testa; e; e = e->successivo) ++primi;
        NumeriPrimi::LiberaLista(testa);
    }
    stato.counters["primi"] = double(primi);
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
    int64_t a = ultimo + 1;
    for (auto _ : stato) {
        _myElement* pagina = nullptr;
        _myElement* fine = nullptr;
        c.Pagina(a, a + 999, &pagina, &fine);
        NumeriPrimi::LiberaLista(pagina);
        a += 1000;
    }
}

// I primi base da {2}: le pagine 3..1000, 1001..2000, ... fino a 1001000.
void PrimiBaseDaDue(benchmark::State& stato) {
    for (auto _ : stato) {
        Crivello c({2});
        _myElement* testa = nullptr;
        _myElement* coda = nullptr;
        for (int64_t a = 3, b = 1000; b <= 1001000; a = b + 1, b += 1000) {
            AccodaPagina(c, a, b, testa, coda);
        }
        NumeriPrimi::LiberaLista(testa);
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
