// Riferimenti indipendenti per i test: un crivello di Eratostene semplice su
// interi nativi, il formato dei file di primi scritto a mano, e una cartella
// temporanea in cui i test lavorano (il motore usa la cartella corrente).
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace riferimento {

inline uint64_t RadiceIntera(uint64_t n) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    return r;
}

// I primi di [a, b], con un crivello a segmento unico (b - a piccolo).
inline std::vector<uint64_t> PrimiTra(uint64_t a, uint64_t b) {
    std::vector<uint64_t> risultato;
    if (b < 2 || a > b) return risultato;
    if (a < 2) a = 2;
    const uint64_t radice = RadiceIntera(b);
    std::vector<char> piccoli(radice + 1, 1);
    std::vector<char> segmento(b - a + 1, 1);
    for (uint64_t p = 2; p <= radice; ++p) {
        if (!piccoli[p]) continue;
        for (uint64_t m = p * p; m <= radice; m += p) piccoli[m] = 0;
        uint64_t primo = std::max(p * p, (a + p - 1) / p * p);
        for (uint64_t m = primo; m <= b; m += p) segmento[m - a] = 0;
    }
    for (uint64_t n = a; n <= b; ++n)
        if (segmento[n - a]) risultato.push_back(n);
    return risultato;
}

// Il contenuto esatto di un file di primi: TAB dopo ogni numero, a capo
// dopo ogni decimo.
inline std::string FormatoFile(const std::vector<uint64_t>& numeri) {
    std::string testo;
    for (size_t i = 0; i < numeri.size(); ++i) {
        testo += std::to_string(numeri[i]);
        testo += '\t';
        if ((i + 1) % 10 == 0) testo += '\n';
    }
    return testo;
}

inline std::string LeggiFile(const std::filesystem::path& percorso) {
    std::ifstream in(percorso, std::ios::binary);
    if (!in) throw std::runtime_error("file assente: " + percorso.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void ScriviFile(const std::filesystem::path& percorso, const std::string& testo) {
    std::ofstream out(percorso, std::ios::binary | std::ios::trunc);
    out << testo;
}

// Crea una cartella vuota, ci entra, e alla fine torna indietro e la toglie.
class CartellaTemporanea {
public:
    // `dove`: /tmp, o /dev/shm per una cartella in memoria (tmpfs).
    explicit CartellaTemporanea(const std::string& dove = "/tmp") {
        std::string modello = dove + "/gnp-test-XXXXXX";
        if (!mkdtemp(modello.data())) throw std::runtime_error("mkdtemp");
        percorso = modello;
        precedente = std::filesystem::current_path();
        std::filesystem::current_path(percorso);
    }
    ~CartellaTemporanea() {
        std::error_code e;
        std::filesystem::current_path(precedente, e);
        std::filesystem::remove_all(percorso, e);
    }
    CartellaTemporanea(const CartellaTemporanea&) = delete;
    CartellaTemporanea& operator=(const CartellaTemporanea&) = delete;

    std::filesystem::path percorso;

private:
    std::filesystem::path precedente;
};

}  // namespace riferimento
