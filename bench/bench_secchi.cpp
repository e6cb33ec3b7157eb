// I secchi dei divisori grandi: il passo che li riempie da capo (una corsa
// che riparte, o la prima del processo, con la scorta gia' pronta), la
// ruota che la scorta crivella in cima, e i segmenti consecutivi come li
// chiedono le corse una dopo l'altra, con un thread (S, S+10^6, ...) o con
// due (S, S+2*10^6, ...).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Estensione.h"
#include "ParametriCrivello.h"
#include "RadiceIntera.h"
#include "Scorta.h"
#include "Secchi.h"
#include "Setaccio.h"

namespace {

constexpr uint64_t DA = 1048573;  // l'ultimo primo tenuto, come nel crivello
constexpr uint32_t LUN = parametri::BYTE_SEGMENTO;

uint64_t Radice(uint64_t base) { return RadiceIntera(30 * (base + LUN) - 1); }

void Ripartenza(benchmark::State& stato) {
    const uint64_t base = uint64_t(stato.range(0)) / 30;
    std::vector<uint8_t> s(LUN + 8);
    scorta::Fino(Radice(base));
    Secchi secchi;
    uint64_t b = base;
    for (auto _ : stato) {
        // Ogni volta un poco indietro: si riparte da capo.
        secchi.Colpisci(s.data(), b, LUN, DA, Radice(b));
        b = b == base ? base + LUN : base;
        secchi.Colpisci(s.data(), b, LUN, DA, Radice(b));
        stato.PauseTiming();
        secchi.Colpisci(s.data(), b + 100 * LUN, LUN, DA, Radice(b + 100 * LUN));
        stato.ResumeTiming();
    }
}

// Il lavoro della scorta in cima: la ruota da 0 alla radice del massimo,
// un segmento dopo l'altro.
void RuotaDellaScorta(benchmark::State& stato) {
    std::vector<uint32_t> piccoli;
    estensione::CompletaPrimi(piccoli, 21600);
    std::vector<uint8_t> s(LUN + 8);
    for (auto _ : stato) {
        Setaccio setaccio(piccoli);
        setaccio.Inizia(0);
        while (setaccio.Base() < 463411226 / 30) setaccio.Setaccia(s.data(), LUN);
        benchmark::DoNotOptimize(s.data());
    }
}

// Un intervallo per iterazione, le corse di passo `salto` milioni.
void Segmenti(benchmark::State& stato) {
    const uint64_t inizio = uint64_t(stato.range(0));
    const uint64_t salto = uint64_t(stato.range(1)) * 1000000;
    std::vector<uint8_t> s(LUN + 8);
    Secchi secchi;
    uint64_t ultimo = inizio;
    secchi.Colpisci(s.data(), (ultimo + 1) / 30, LUN, DA, Radice((ultimo + 1) / 30));
    for (auto _ : stato) {
        ultimo += salto;
        const uint64_t base = (ultimo + 1) / 30;
        secchi.Colpisci(s.data(), base, LUN, DA, Radice(base));
        benchmark::DoNotOptimize(s.data());
    }
}

}  // namespace

BENCHMARK(Ripartenza)
    ->Arg(10000000000000)
    ->Arg(1000000000000000)
    ->Arg(30000000000000000)
    ->Arg(214748364700000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RuotaDellaScorta)->Unit(benchmark::kMillisecond);
BENCHMARK(Segmenti)
    ->Args({10000000000000, 1})
    ->Args({1000000000000000, 1})
    ->Args({30000000000000000, 1})
    ->Args({214000000000000000, 1})
    ->Args({214000000000000000, 2})
    ->Unit(benchmark::kMicrosecond);
