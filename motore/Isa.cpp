// Le estensioni del processore, lette una volta, e la via scelta.
#include "Isa.h"

#include <atomic>
#include <type_traits>

namespace isa {

namespace {

// Senza una scelta ogni nucleo prende il meglio che il processore ha.
std::atomic<Estensioni> concesse{~Estensioni(0)};

// Il nome una volta sola, per __builtin_cpu_supports e per il bit.
#define PRESENTE(nome) (__builtin_cpu_supports(nome) ? std::integral_constant<Estensioni, DaTarget(nome)>::value : 0u)

Estensioni Leggi() {
    __builtin_cpu_init();
    return PRESENTE("popcnt") | PRESENTE("avx2") | PRESENTE("avx512f") | PRESENTE("avx512bw") |
           PRESENTE("avx512dq") | PRESENTE("avx512vl") | PRESENTE("avx512vbmi2");
}

}  // namespace

Estensioni Presenti() {
    static const Estensioni presenti = Leggi();
    return presenti;
}

Estensioni Concesse() { return Presenti() & concesse.load(std::memory_order_relaxed); }

std::vector<const Via*> Possibili() {
    std::vector<const Via*> v;
    for (const Via* via : VIE)
        if (Possibile(*via)) v.push_back(via);
    return v;
}

Scelta Scegli(std::string_view nome) {
    for (const Via* via : VIE) {
        if (via->nome != nome) continue;
        if (!Possibile(*via)) return {Scelta::Esito::Mancante, via, via->chiede & ~Presenti()};
        concesse.store(via->concede, std::memory_order_relaxed);
        return {Scelta::Esito::Fatta, via};
    }
    return {Scelta::Esito::Sconosciuta};
}

}  // namespace isa
