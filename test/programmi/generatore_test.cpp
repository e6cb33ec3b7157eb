// generatore dalla riga di comando e senza schermo: deve rispondere in
// italiano con un codice d'uscita, mai abortire nel tentativo di Qt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Atteso.h"
#include "Processo.h"
#include "Riferimento.h"
#include "versione.h"

#ifdef GENERATORE_ESEGUIBILE

namespace {

struct Caso {
    const char* nome;
    std::vector<std::string> ambiente;  // oltre a DISPLAY, WAYLAND_DISPLAY e QT_QPA_PLATFORM tolte
    std::vector<std::string> argomenti;
    int codice;
    std::string out;                 // stdout atteso, tutto
    bool soloInizio;                 // ... oppure solo il suo inizio
    std::vector<std::string> inErr;  // frammenti attesi in stderr
};

const std::string SENZA = "primi --help";

const std::string AIUTO = "Uso: generatore [OPZIONI]\n";
const std::string VERS = std::string("generatore ") + VERSIONE + "\n";

const Caso casi[] = {
    {"SenzaSchermo", {}, {}, 1, "", false,
     {"generatore: serve uno schermo grafico", "DISPLAY e WAYLAND_DISPLAY sono vuote", SENZA}},
    {"SchermoIrraggiungibile", {"DISPLAY=:987"}, {}, 1, "", false,
     {"generatore: lo schermo grafico non si apre (DISPLAY=:987)", SENZA}},
    {"SoloWaylandIrraggiungibile", {"WAYLAND_DISPLAY=gnp-nessuno"}, {}, 1, "", false,
     {"non si apre (WAYLAND_DISPLAY=gnp-nessuno)", SENZA}},
    {"PiattaformaInesistente", {"QT_QPA_PLATFORM=gnp-nessuna"}, {}, 1, "", false,
     {"non si apre (QT_QPA_PLATFORM=gnp-nessuna)", SENZA}},
    {"Aiuto", {}, {"--help"}, 0, AIUTO, true, {}},
    {"AiutoCorto", {"DISPLAY=:987"}, {"-h"}, 0, AIUTO, true, {}},
    {"Versione", {}, {"--version"}, 0, VERS, false, {}},
    {"VersioneCorta", {}, {"-V"}, 0, VERS, false, {}},
    {"OpzioneSconosciuta", {}, {"--nessuna"}, 2, "", false,
     {"generatore: opzione o argomento non previsto: --nessuna\n",
      "Usa \"generatore --help\" per le opzioni."}},
    {"ArgomentoInPiu", {"DISPLAY=:987"}, {"-V", "cartella"}, 2, "", false,
     {"non previsto: cartella\n"}},
};

// Nei nomi dei test di ctest, il caso invece dei suoi byte.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.nome; }

class Generatore : public ::testing::TestWithParam<Caso> {};

TEST_P(Generatore, RispondeSenzaAbortire) {
    const Caso& caso = GetParam();
    riferimento::CartellaTemporanea cartella;
    std::vector<std::string> comando = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                        "-u", "QT_QPA_PLATFORM"};
    comando.insert(comando.end(), caso.ambiente.begin(), caso.ambiente.end());
    comando.push_back(GENERATORE_ESEGUIBILE);
    comando.insert(comando.end(), caso.argomenti.begin(), caso.argomenti.end());
    const processo::Risultato r = processo::Esegui(comando);

    EXPECT_EQ(r.segnale, 0);
    EXPECT_EQ(r.codice, caso.codice) << r.err;
    const std::string out = caso.soloInizio ? r.out.substr(0, caso.out.size()) : r.out;
    EXPECT_EQ(out, caso.out);
    for (const std::string& frammento : caso.inErr)
        EXPECT_NE(r.err.find(frammento), std::string::npos) << "manca \"" << frammento
                                                            << "\" in:\n" << r.err;
    if (caso.inErr.empty()) {
        EXPECT_EQ(r.err, "");
    }
    // Nessun testo di Qt, che e' inglese, e la cartella resta vuota.
    EXPECT_EQ(r.err.find("Qt"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("qt."), std::string::npos) << r.err;
    EXPECT_TRUE(atteso::FileVisibili(cartella.percorso).empty());
}

INSTANTIATE_TEST_SUITE_P(Casi, Generatore, ::testing::ValuesIn(casi),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

#endif
