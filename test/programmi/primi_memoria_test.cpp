// Tante corse insieme con poca memoria concessa (ulimit -v), su ogni strada
// del processore (GNP_ISA): ogni file che prende il nome e' esatto, ogni
// intervallo rivendicato senza file e' detto su stderr, l'uscita dice che
// qualcosa e' fallito, e nessun processo abortisce.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <string>

#include "Atteso.h"
#include "Processo.h"
#include "Riferimento.h"
#include "RiferimentoCertificato.h"

using riferimento::CartellaTemporanea;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

namespace {

const std::string PRIMI = PRIMI_ESEGUIBILE;
constexpr uint64_t L = atteso::MILIONE;

// Il file esatto dell'intervallo da `inizio`, ovunque fino al massimo:
// l'intervallo e la pagina che porta il primo primo oltre.
const std::string& FileEsatto(uint64_t inizio) {
    static std::map<uint64_t, std::string> fatti;
    auto it = fatti.find(inizio);
    if (it != fatti.end()) return it->second;
    const uint64_t primaFine = inizio + 1000;
    const uint64_t oltre = riferimento::PrimiTraCertificati(inizio - 1 + L, inizio - 1 + L + 20000).front();
    const uint64_t fine = oltre <= primaFine ? primaFine : primaFine + (oltre - primaFine + 999) / 1000 * 1000;
    return fatti.emplace(inizio, riferimento::FormatoFile(riferimento::PrimiTraCertificati(inizio, fine))).first->second;
}

struct Conti {
    int nominati = 0;
    int falliti = 0;
};

}  // namespace

TEST(PrimiMemoria, TanteCorseConPocaMemoria) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "i sanitizer riservano piu' di un limite di memoria da 150 MB";
#endif
    // Con -j 16 su un limite basso quasi tutte le corse restano senza
    // memoria; la riga con -j 4 ne fa arrivare al nome abbastanza da
    // confrontare.
    const struct {
        int kib;
        uint64_t da;
        int insieme;
    } casi[] = {
        {150000, 1000000000000000, 16},
        {200000, 30000000000000000, 16},
        {400000, 214748364700000000, 16},
        {200000, 1000000000000000, 4},
    };
    std::map<int, Conti> perLimite;
    for (const char* isa : {"avx512", "avx2", "scalare"}) {
        for (const auto& c : casi) {
            SCOPED_TRACE(std::string("GNP_ISA=") + isa + " ulimit -v " + std::to_string(c.kib) + " --da " +
                         std::to_string(c.da) + " -j " + std::to_string(c.insieme));
            CartellaTemporanea cartella("/dev/shm");
            ScriviFile("numeriPrimi0.txt", atteso::File(0));
            ScriviFile("ultimo.txt", "1000000");
            const std::string comando = "ulimit -v " + std::to_string(c.kib) + "; GNP_ISA=" + isa + " exec " + PRIMI +
                                        " -q -n 16 -j " + std::to_string(c.insieme) + " --da " + std::to_string(c.da);
            const processo::Risultato r = processo::Esegui({"/bin/sh", "-c", comando});
            if (r.codice == 2 && r.err.find("GNP_ISA") != std::string::npos) {
                std::cout << "GNP_ISA=" << isa << " saltato: " << r.err;
                break;
            }
            ASSERT_EQ(r.segnale, 0) << processo::Descrivi(r);
            ASSERT_TRUE(r.codice == 0 || r.codice == 1) << processo::Descrivi(r);
            EXPECT_EQ(r.err.find("bad_alloc"), std::string::npos) << r.err;
            const uint64_t ultimo = std::stoull(LeggiFile("ultimo.txt"));
            bool fallito = false;
            for (uint64_t inizio = c.da + 1; inizio < ultimo; inizio += L) {
                Conti& conti = perLimite[c.kib];
                if (std::filesystem::exists(atteso::Nome(inizio))) {
                    ++conti.nominati;
                    EXPECT_TRUE(atteso::FileUguale(atteso::Nome(inizio), FileEsatto(inizio)));
                } else {
                    ++conti.falliti;
                    fallito = true;
                    EXPECT_NE(r.err.find("intervallo " + std::to_string(inizio) + " "), std::string::npos)
                        << inizio << " senza file e non detto:\n" << r.err;
                }
            }
            EXPECT_EQ(r.codice, fallito ? 1 : 0) << processo::Descrivi(r);
            EXPECT_FALSE(atteso::CiSonoTemporanei());
        }
    }
    int nominati = 0;
    for (const auto& [kib, conti] : perLimite) {
        std::cout << "ulimit -v " << kib << ": " << conti.nominati << " file con il nome, " << conti.falliti
                  << " intervalli senza\n";
        nominati += conti.nominati;
    }
    EXPECT_GT(nominati, 0) << "nessun file da confrontare";
}
