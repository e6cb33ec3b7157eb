// Benchmark dei file: lo scrittore (70000 primi), il lettore della lista
// base, e le corse intere (un intervallo dallo stato 1000000, la prima).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Blocco.h"
#include "Cartella.h"
#include "Crivello.h"
#include "Elemento.h"
#include "Nomi.h"
#include "NumeriPrimi.h"
#include "ScritturaStato.h"
#include "TestoPrimi.h"

namespace {

// Una cartella vuota tutta per il benchmark.
struct Cartella {
    std::filesystem::path percorso, prima;
    Cartella() {
        // GNP_BENCH_CARTELLA: dove, per misurare un altro file system.
        const char* dove = std::getenv("GNP_BENCH_CARTELLA");
        std::string modello = std::string(dove ? dove : "/tmp") + "/gnp-bench-XXXXXX";
        if (!mkdtemp(modello.data())) std::abort();
        percorso = modello;
        prima = std::filesystem::current_path();
        std::filesystem::current_path(percorso);
    }
    ~Cartella() {
        std::filesystem::current_path(prima);
        std::filesystem::remove_all(percorso);
    }
};

// I primi da 1000001 in poi, 70000 come in un intervallo.
_myElement* SettantamilaPrimi() {
    Crivello crivello({2});
    std::vector<uint64_t> pagina;
    _myElement *testa = nullptr, *coda = nullptr;
    int conta = 0;
    for (int64_t inizio = 1000001; conta < 70000; inizio += 1000) {
        crivello.Pagina(inizio, inizio + 999, pagina);
        for (uint64_t v : pagina) {
            auto* e = new _myElement;
            e->valore = numeroGrande::Da64(int64_t(v));
            (coda ? coda->successivo : testa) = e;
            coda = e;
            ++conta;
        }
    }
    return testa;
}

// La prima corsa nella cartella: numeriPrimi0.txt e ultimo.txt.
void ScriviPrimiBase() {
    NumeriPrimi prima;
    prima.Esegui();
}

void Scrivi(const char* nome, const std::string& testo) { std::ofstream(nome, std::ios::binary) << testo; }

void BM_FormattaPrimi(benchmark::State& stato) {
    _myElement* lista = SettantamilaPrimi();
    std::string dati;
    for (auto _ : stato) {
        dati.clear();
        testoprimi::Formatta(lista, dati);
        benchmark::DoNotOptimize(dati.data());
    }
    stato.SetBytesProcessed(int64_t(stato.iterations()) * int64_t(dati.size()));
    NumeriPrimi::LiberaLista(lista);
}
BENCHMARK(BM_FormattaPrimi)->Unit(benchmark::kMicrosecond);

// ScriviPrimi intera: testo, temporaneo, fsync, collegamento al nome.
void BM_ScriviPrimi(benchmark::State& stato) {
    Cartella cartella;
    _myElement* lista = SettantamilaPrimi();
    NumeriPrimi motore;
    for (auto _ : stato) {
        motore.ScriviPrimi(numeroGrande(1000001), lista);
        stato.PauseTiming();
        std::filesystem::remove("numeriPrimi1000001.txt");
        stato.ResumeTiming();
    }
    NumeriPrimi::LiberaLista(lista);
}
BENCHMARK(BM_ScriviPrimi)->Unit(benchmark::kMicrosecond);

// La lista base letta da numeriPrimi0.txt: 78573 numeri.
void BM_LeggiPrimiBase(benchmark::State& stato) {
    Cartella cartella;
    ScriviPrimiBase();
    for (auto _ : stato) {
        NumeriPrimi motore;
        motore.LeggiPrimi(numeroGrande(0));
        benchmark::DoNotOptimize(motore.coda);
    }
    stato.SetBytesProcessed(int64_t(stato.iterations()) *
                            int64_t(std::filesystem::file_size("numeriPrimi0.txt")));
}
BENCHMARK(BM_LeggiPrimiBase)->Unit(benchmark::kMicrosecond);

// Una corsa intera dallo stato 1000000: rivendica, legge e controlla i
// primi base, crivella, scrive.
void BM_CorsaIntervallo(benchmark::State& stato) {
    Cartella cartella;
    ScriviPrimiBase();
    for (auto _ : stato) {
        stato.PauseTiming();
        Scrivi("ultimo.txt", "1000000");
        std::filesystem::remove("numeriPrimi1000001.txt");
        stato.ResumeTiming();
        NumeriPrimi motore;
        motore.Esegui();
        if (motore.OttieniEsito() != Esito::Fatto) stato.SkipWithError("corsa fallita");
    }
}
BENCHMARK(BM_CorsaIntervallo)->Unit(benchmark::kMillisecond);

// Corse una dopo l'altra nello stesso processo, come le fa la finestra
// (CalcolaIntervallo): la scorta e i secchi della prima servono alle
// seguenti, e una corsa in piu' costa quanto in primi -n.
void BM_CorseInUnProcesso(benchmark::State& stato) {
    Cartella cartella;
    ScriviPrimiBase();
    Scrivi("ultimo.txt", std::to_string(stato.range(0)));
    int64_t inizio = stato.range(0) + 1;
    for (auto _ : stato) {
        NumeriPrimi motore;
        motore.Esegui();
        if (motore.OttieniEsito() != Esito::Fatto) stato.SkipWithError("corsa fallita");
        stato.PauseTiming();
        std::filesystem::remove("numeriPrimi" + std::to_string(inizio) + ".txt");
        inizio += 1000000;
        stato.ResumeTiming();
    }
}
BENCHMARK(BM_CorseInUnProcesso)
    ->Arg(10000000000000)
    ->Arg(1000000000000000)
    ->Arg(214700000000000000)
    ->Unit(benchmark::kMillisecond);

// La prima corsa: i primi base calcolati e scritti.
void BM_PrimaCorsa(benchmark::State& stato) {
    Cartella cartella;
    for (auto _ : stato) {
        stato.PauseTiming();
        std::filesystem::remove("ultimo.txt");
        std::filesystem::remove("numeriPrimi0.txt");
        stato.ResumeTiming();
        NumeriPrimi motore;
        motore.Esegui();
        if (motore.OttieniEsito() != Esito::Fatto) stato.SkipWithError("corsa fallita");
    }
}
BENCHMARK(BM_PrimaCorsa)->Unit(benchmark::kMillisecond);

// Una scrittura di ultimo.txt com'e' nella rivendicazione, aspettata fino
// al nome: 0 lo scambio (i dischi di questa macchina, le chiavette), 1 al
// suo posto (cartella condivisa), 2 un temporaneo nuovo (lo scambio
// inutilizzabile).
void BM_ScriviStato(benchmark::State& stato) {
    Cartella cartella;
    Scrivi("ultimo.txt", "1000000");
    const int modo = int(stato.range(0));
    if (modo == 1) cartella::FingiCondivisa(true);
    if (modo == 2) std::filesystem::create_directory(".ultimo.txt.scambio");
    int64_t valore = 1000000;
    for (auto _ : stato) {
        valore += 1000000;
        fileatomico::BloccoCartella blocco(nomi::BLOCCO_ULTIMO);
        ::stato::Aperto aperto = ::stato::Apri(modo == 1);
        fileatomico::Differita attesa;
        if (::stato::Scrivi(aperto, std::to_string(valore), &attesa) != 0 || attesa.Attendi() != 0) std::abort();
    }
    cartella::SmettiDiFingere();
}
BENCHMARK(BM_ScriviStato)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
