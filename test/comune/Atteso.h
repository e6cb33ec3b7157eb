// Che cosa deve esserci nella cartella di lavoro: il contenuto esatto dei
// file di primi, dal crivello di riferimento, e qualche aiuto per guardare
// la cartella. Lo usano le prove del motore e quelle dei programmi.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Riferimento.h"

namespace atteso {

constexpr uint64_t MILIONE = 1000000;

// La fine dell'ultima pagina della corsa dallo stato `ultimo` (multiplo di
// 10^6): le pagine finiscono a ultimo + 1001 + 1000k, e l'ultima porta il
// primo primo >= ultimo + 10^6.
inline uint64_t FineUltimaPagina(uint64_t ultimo) {
    const uint64_t primaFine = ultimo + 1001;
    const uint64_t oltre = riferimento::PrimiTra(ultimo + MILIONE, ultimo + MILIONE + 20000).front();
    return oltre <= primaFine ? primaFine : primaFine + (oltre - primaFine + 999) / 1000 * 1000;
}

// I primi del file che comincia a `inizio` (1 + k*10^6): l'intervallo piu'
// l'ultima pagina. Con 0, i primi base.
inline std::vector<uint64_t> Primi(uint64_t inizio) {
    if (inizio == 0) return riferimento::PrimiTra(2, 1000999);
    return riferimento::PrimiTra(inizio, FineUltimaPagina(inizio - 1));
}

inline const std::string& File(uint64_t inizio) {
    static std::mutex lucchetto;
    static std::map<uint64_t, std::string> cache;
    std::lock_guard l(lucchetto);
    auto it = cache.find(inizio);
    if (it == cache.end()) it = cache.emplace(inizio, riferimento::FormatoFile(Primi(inizio))).first;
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

// I nomi della cartella, nascosti compresi.
inline std::set<std::string> Nomi(const std::filesystem::path& cartella = ".") {
    std::set<std::string> nomi;
    for (const auto& voce : std::filesystem::directory_iterator(cartella)) nomi.insert(voce.path().filename().string());
    return nomi;
}

// I nomi che l'utente vede: senza i blocchi e i temporanei nascosti.
inline std::set<std::string> FileVisibili(const std::filesystem::path& cartella = ".") {
    std::set<std::string> nomi;
    for (const std::string& n : Nomi(cartella))
        if (n[0] != '.') nomi.insert(n);
    return nomi;
}

inline bool CiSonoTemporanei(const std::filesystem::path& cartella = ".") {
    const auto nomi = Nomi(cartella);
    return std::any_of(nomi.begin(), nomi.end(), [](const std::string& n) { return n.ends_with(".tmp"); });
}

// I file della cartella con il loro contenuto: i visibili, o tutti.
inline std::map<std::string, std::string> Contenuti(const std::filesystem::path& cartella, bool nascosti = false) {
    std::map<std::string, std::string> tutto;
    for (const std::string& n : nascosti ? Nomi(cartella) : FileVisibili(cartella))
        tutto[n] = riferimento::LeggiFile(cartella / n);
    return tutto;
}

// Un testo con i caratteri di controllo leggibili, per i messaggi delle prove.
inline std::string Visibile(const std::string& s) {
    std::string v;
    for (unsigned char c : s) {
        if (c == '\n') v += "\\n";
        else if (c == '\r') v += "\\r";
        else if (c == '\t') v += "\\t";
        else if (c < 32) v += "\\x" + std::to_string(c);
        else v += char(c);
    }
    return v;
}

}  // namespace atteso

#include <gtest/gtest.h>

namespace atteso {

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
