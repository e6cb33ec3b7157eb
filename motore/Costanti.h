// Valori fissi del motore, tutti in un posto.
#pragma once

#include <cstdint>

namespace costanti {
constexpr int LUNGHEZZA_INTERVALLO = 1000000;
constexpr int LUNGHEZZA_PAGINA = 1000;
// I primi base crescono finche' l'ultimo arriva almeno qui.
constexpr int LIMITE_PRIMI_BASE = 1000000;
// Il lotto dei primi base: 78573 primi da 2 a 1000999.
constexpr int CONTEGGIO_PRIMI_BASE = 78573;
constexpr int ULTIMO_PRIMO_BASE = 1000999;

constexpr const char* FILE_ULTIMO = "ultimo.txt";
constexpr const char* PREFISSO_PRIMI = "numeriPrimi";
constexpr const char* SUFFISSO_PRIMI = ".txt";
}  // namespace costanti
