// Le vie del crivello sul processore: quali estensioni i nuclei vettoriali
// possono usare. Il processore dice quelle che ha, una via scelta le
// restringe; ogni nucleo lo chiede qui soltanto (Concesso). Il motore non
// legge l'ambiente: la via la sceglie chi lo usa.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace isa {

// Le estensioni che i nuclei usano, un bit ciascuna.
using Estensioni = uint32_t;
inline constexpr Estensioni POPCNT = 1u << 0, AVX2 = 1u << 1, AVX512F = 1u << 2, AVX512BW = 1u << 3,
                            AVX512DQ = 1u << 4, AVX512VL = 1u << 5, AVX512VBMI2 = 1u << 6;

// I nomi come li scrivono GCC, target("...") e /proc/cpuinfo senza trattini.
struct NomeEstensione {
    Estensioni bit;
    std::string_view nome;
};
inline constexpr NomeEstensione NOMI[] = {{POPCNT, "popcnt"},     {AVX2, "avx2"},         {AVX512F, "avx512f"},
                                          {AVX512BW, "avx512bw"}, {AVX512DQ, "avx512dq"}, {AVX512VL, "avx512vl"},
                                          {AVX512VBMI2, "avx512vbmi2"}};

// Le estensioni di un attributo target("a,b,..."): un nome che non e' qui
// non compila, cosi' l'attributo di un nucleo e la sua scelta non divergono.
consteval Estensioni DaTarget(std::string_view target) {
    Estensioni e = 0;
    while (!target.empty()) {
        const size_t virgola = target.find(',');
        const std::string_view nome = target.substr(0, virgola);
        Estensioni bit = 0;
        for (const NomeEstensione& n : NOMI)
            if (n.nome == nome) bit = n.bit;
        if (bit == 0) throw "estensione sconosciuta";
        e |= bit;
        target = virgola == std::string_view::npos ? std::string_view() : target.substr(virgola + 1);
    }
    return e;
}

// Una via: il nome (il valore di GNP_ISA), le estensioni che i suoi nuclei
// usano tutte, e quelle che concede: le sue piu' quelle di cui fa a meno
// (popcnt dove c'e', in ogni via).
struct Via {
    std::string_view nome;
    Estensioni chiede;
    Estensioni concede;
};
inline constexpr Via AVX512_VIA{"avx512", AVX512F | AVX512BW | AVX512DQ | AVX512VL | AVX512VBMI2,
                                AVX512F | AVX512BW | AVX512DQ | AVX512VL | AVX512VBMI2 | AVX2 | POPCNT};
inline constexpr Via AVX2_VIA{"avx2", AVX2, AVX2 | POPCNT};
inline constexpr Via SCALARE_VIA{"scalare", 0, POPCNT};
inline constexpr const Via* VIE[] = {&AVX512_VIA, &AVX2_VIA, &SCALARE_VIA};

// Le estensioni dei nuclei che questo processore ha.
Estensioni Presenti();

// Quelle che i nuclei possono usare ora: le presenti, entro la via scelta
// (senza una scelta, tutte).
Estensioni Concesse();
inline bool Concesso(Estensioni e) { return (Concesse() & e) == e; }

// Il processore ha tutto quel che i nuclei di `via` usano.
inline bool Possibile(const Via& via) { return (Presenti() & via.chiede) == via.chiede; }

// Le vie possibili su questo processore, nell'ordine di VIE.
std::vector<const Via*> Possibili();

// Com'e' andata una scelta: con Sconosciuta e Mancante nulla cambia.
struct Scelta {
    enum class Esito { Fatta, Sconosciuta, Mancante };
    Esito esito;
    const Via* via = nullptr;  // con Fatta e Mancante
    Estensioni mancano = 0;    // con Mancante: quelle che il processore non ha
};

// La via di nome `nome` per tutti i nuclei del processo, prima delle corse.
Scelta Scegli(std::string_view nome);

}  // namespace isa
