// Il contenuto atteso dei file di primi, dal crivello di riferimento, e
// qualche aiuto per guardare la cartella di lavoro.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Riferimento.h"

namespace atteso {

constexpr uint64_t MILIONE = 1000000;

// I primi di una corsa dall'inizio `inizio` (1 + k*10^6): l'intervallo piu'
// l'ultima pagina, quella che porta il primo primo >= inizio + 999999. Le
// pagine finiscono a inizio + 1000 + 1000k. Con 0: i primi base.
inline std::vector<uint64_t> Primi(uint64_t inizio) {
    if (inizio == 0) return riferimento::PrimiTra(2, 1000999);
    const uint64_t fine = inizio + MILIONE - 1;
    std::vector<uint64_t> primi = riferimento::PrimiTra(inizio, fine + 20000);
    uint64_t primoOltre = 0;
    for (uint64_t p : primi)
        if (p >= fine) {
            primoOltre = p;
            break;
        }
    const uint64_t primaFine = inizio + 1000;
    uint64_t finePagina = primaFine;
    if (primoOltre > primaFine) finePagina += (primoOltre - primaFine + 999) / 1000 * 1000;
    while (!primi.empty() && primi.back() > finePagina) primi.pop_back();
    return primi;
}

inline const std::string& File(uint64_t inizio) {
    static std::map<uint64_t, std::string> cache;
    auto it = cache.find(inizio);
    if (it == cache.end())
        it = cache.emplace(inizio, riferimento::FormatoFile(Primi(inizio))).first;
    return it->second;
}

inline std::string Nome(uint64_t inizio) { return "numeriPrimi" + std::to_string(inizio) + ".txt"; }

// Gli inizi dei file di primi presenti nella cartella.
inline std::set<uint64_t> IniziPresenti(const std::filesystem::path& cartella) {
    static const std::regex nome(R"(numeriPrimi(0|[1-9][0-9]*)\.txt)");
    std::set<uint64_t> inizi;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        std::smatch m;
        const std::string n = voce.path().filename().string();
        if (std::regex_match(n, m, nome)) inizi.insert(std::stoull(m[1].str()));
    }
    return inizi;
}

// L'uscita attesa di --lacune per questi inizi (crescenti): un tratto di
// intervalli consecutivi per riga, INIZIO o PRIMO-ULTIMO; 0 sempre da solo.
inline std::string RigheLacune(const std::vector<uint64_t>& inizi) {
    std::string righe;
    for (size_t i = 0; i < inizi.size();) {
        size_t j = i;
        while (inizi[i] != 0 && j + 1 < inizi.size() && inizi[j + 1] == inizi[j] + MILIONE) ++j;
        righe += std::to_string(inizi[i]);
        if (j > i) righe += "-" + std::to_string(inizi[j]);
        righe += '\n';
        i = j + 1;
    }
    return righe;
}

// I nomi di tutti i file visibili (non nascosti) della cartella.
inline std::set<std::string> FileVisibili(const std::filesystem::path& cartella) {
    std::set<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        const std::string n = voce.path().filename().string();
        if (!n.empty() && n[0] != '.') nomi.insert(n);
    }
    return nomi;
}

// I file della cartella con il loro contenuto: i visibili, o tutti.
inline std::map<std::string, std::string> Contenuti(const std::filesystem::path& cartella, bool nascosti = false) {
    std::map<std::string, std::string> tutto;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) {
        const std::string n = voce.path().filename().string();
        if (nascosti || n[0] != '.') tutto[n] = riferimento::LeggiFile(voce.path());
    }
    return tutto;
}

}  // namespace atteso

#include <gtest/gtest.h>

namespace atteso {

inline std::string Visibile(const std::string& s) {
    std::string v;
    for (char c : s)
        v += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return v;
}

// Confronto byte per byte che, se fallisce, dice dove e non stampa 600 KB.
inline ::testing::AssertionResult FileUguale(const std::filesystem::path& percorso,
                                             const std::string& contenuto) {
    if (!std::filesystem::exists(percorso))
        return ::testing::AssertionFailure() << percorso.filename() << " assente";
    const std::string letto = riferimento::LeggiFile(percorso);
    if (letto == contenuto) return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < letto.size() && i < contenuto.size() && letto[i] == contenuto[i]) ++i;
    return ::testing::AssertionFailure()
           << percorso.filename() << ": " << letto.size() << " byte invece di " << contenuto.size()
           << "; primo byte diverso " << i << ": \"" << Visibile(letto.substr(i, 40))
           << "\" invece di \"" << Visibile(contenuto.substr(i, 40)) << "\"";
}

inline ::testing::AssertionResult FileDiPrimiEsatto(const std::filesystem::path& cartella,
                                                    uint64_t inizio) {
    return FileUguale(cartella / Nome(inizio), File(inizio));
}

}  // namespace atteso
