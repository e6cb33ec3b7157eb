// I nomi dei file nella cartella: gli stessi byte che le cartelle gia'
// scritte conoscono, e quel che si fa si riconosce.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "Nomi.h"
#include "numeroGrande.h"

namespace {

// The expected names are spelled out as literals instead of being built from the nomi constants,
// so changing a constant or a separator fails here before it can orphan the files in existing
// folders. Both overloads of Primi are covered, the int64_t one and the numeroGrande one.
TEST(Nomi, GliStessiByte) {
    const struct {
        std::string fatto, atteso;
    } casi[] = {
        {nomi::ULTIMO, "ultimo.txt"},
        {nomi::SALTATI, "saltati.txt"},
        {nomi::Primi(int64_t(0)), "numeriPrimi0.txt"},
        {nomi::Primi(int64_t(1000001)), "numeriPrimi1000001.txt"},
        {nomi::Primi(numeroGrande::Da64(2000001)).Puntatore(), "numeriPrimi2000001.txt"},
        {nomi::BLOCCO_ULTIMO, ".ultimo.lock"},
        {nomi::BLOCCO_PRIMI_BASE, ".primi0.lock"},
        {nomi::BLOCCO_NOMI, ".nomi.lock"},
        {nomi::BLOCCO_CORSE, ".corse.lock"},
        {nomi::Scambio(nomi::ULTIMO), ".ultimo.txt.scambio"},
        {nomi::Temporaneo("numeriPrimi1000001.txt", 4242, 7), ".numeriPrimi1000001.txt.4242-7.tmp"},
        {nomi::PROVA_SCRITTURA, ".primi-prova-XXXXXX"},
    };
    for (const auto& c : casi) EXPECT_EQ(c.fatto, c.atteso);
}

TEST(Nomi, InizioSoloDallaFormaEsatta) {
    const struct {
        const char* nome;
        // An empty optional is not the same as 0: "numeriPrimi0.txt" has the valid start 0.
        std::optional<int64_t> inizio;
        // Looser than having a start: a leading zero, a sign, no digits or 20 digits still look
        // like a primes file, while a trailing ".bak" or a leading dot does not.
        bool sembra;  // un file di primi estraneo, se non ha inizio
    } casi[] = {
        {"numeriPrimi0.txt", 0, true},
        {"numeriPrimi1000001.txt", 1000001, true},
        {"numeriPrimi.txt", std::nullopt, true},
        {"numeriPrimi01000001.txt", std::nullopt, true},
        {"numeriPrimi+1000001.txt", std::nullopt, true},
        {"numeriPrimi1000001.txt.bak", std::nullopt, false},
        {"numeriPrimi99999999999999999999.txt", std::nullopt, true},
        {".numeriPrimi1000001.txt.1-2.tmp", std::nullopt, false},
        {"ultimo.txt", std::nullopt, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(nomi::InizioPrimi(c.nome), c.inizio);
        EXPECT_EQ(nomi::SembraPrimi(c.nome), c.sembra);
    }
    // Round trip at both ends of the range: what Primi writes, InizioPrimi must read back
    // unchanged, MASSIMO included.
    for (int64_t inizio : {int64_t(0), int64_t(1000001), int64_t(numeroGrande::MASSIMO)})
        EXPECT_EQ(nomi::InizioPrimi(nomi::Primi(inizio)), inizio);
    // Well-formed digits just one past MASSIMO are refused too, so the bound is the range of
    // numeroGrande and not only what fits in 64 bits.
    EXPECT_FALSE(nomi::InizioPrimi("numeriPrimi" + std::to_string(numeroGrande::MASSIMO + 1) + ".txt"));
}

// La pulizia riconosce i temporanei di ogni file che il programma scrive
// intero, e nessun altro file nascosto: lo scambio e i blocchi restano.
TEST(Nomi, TemporaneiRiconosciuti) {
    // For "ultimo.txt" the name tested is ".ultimo.txt.123-0.tmp"; a final number of 0 must be
    // accepted.
    for (const std::string& di : {std::string(nomi::ULTIMO), std::string(nomi::SALTATI), nomi::Primi(int64_t(0)),
                                  nomi::Primi(int64_t(1000001))})
        EXPECT_TRUE(nomi::SembraTemporaneo(nomi::Temporaneo(di, 123, 0))) << di;
    // Near misses: the last has the right ending but no leading dot, and ".tmp" has nothing before
    // the extension.
    for (const std::string& altro :
         {nomi::Scambio(nomi::ULTIMO), std::string(nomi::BLOCCO_ULTIMO), std::string(nomi::BLOCCO_PRIMI_BASE),
          std::string(nomi::BLOCCO_NOMI), std::string(nomi::BLOCCO_CORSE), std::string(nomi::PROVA_SCRITTURA),
          std::string(nomi::ULTIMO), nomi::Primi(int64_t(0)), std::string(".tmp"), std::string("altro.txt.1-2.tmp")})
        EXPECT_FALSE(nomi::SembraTemporaneo(altro)) << altro;
}

}  // namespace
