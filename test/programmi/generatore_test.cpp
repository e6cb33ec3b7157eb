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
    // Senza qt6-wayland manca il plugin, con qt6-wayland lo schermo non si apre.
    {"SoloWaylandIrraggiungibile", {"WAYLAND_DISPLAY=gnp-nessuno"}, {}, 1, "", false, {"generatore: ", SENZA}},
    // Un plugin che Qt non trova non e' uno schermo che non si apre.
    {"PiattaformaInesistente", {"QT_QPA_PLATFORM=gnp-nessuna"}, {}, 1, "", false,
     {"generatore: manca il plugin \"gnp-nessuna\" della piattaforma grafica di Qt", "qt6-qpa-plugins",
      "Quelli che Qt trova: ", "xcb", SENZA}},
    {"Aiuto", {}, {"--help"}, 0, AIUTO, true, {}},
    {"AiutoCorto", {"DISPLAY=:987"}, {"-h"}, 0, AIUTO, true, {}},
    {"Versione", {}, {"--version"}, 0, VERS, false, {}},
    {"VersioneCorta", {}, {"-V"}, 0, VERS, false, {}},
    {"OpzioneSconosciuta", {}, {"--nessuna"}, 2, "", false,
     {"generatore: opzione o argomento non previsto: --nessuna\n",
      "Usa \"generatore --help\" per le opzioni."}},
    {"ArgomentoInPiu", {"DISPLAY=:987"}, {"-V", "cartella"}, 2, "", false,
     {"non previsto: cartella\n"}},
    {"OpzioneConControlli", {}, {"--\x1b]0;x\a\n"}, 2, "", false, {"non previsto: --\\x1b]0;x\\x07\\x0a\n"}},
    {"CartellaConControlli", {"DISPLAY=:987"}, {"-C", "/nessuna/\x1b[2J"}, 1, "", false,
     {"generatore: la cartella \"/nessuna/\\x1b[2J\" non esiste.\n"}},
    // -C come in primi: gli errori d'uso con 2, una cartella che non va con 1,
    // prima di cercare lo schermo.
    {"CartellaSenzaValore", {}, {"-C"}, 2, "", false,
     {"generatore: all'opzione -C/--cartella manca il valore.\n", "generatore --help"}},
    {"CartellaVuota", {}, {"--cartella="}, 2, "", false, {"all'opzione -C/--cartella manca il valore."}},
    {"CartellaDueVolte", {}, {"-C", ".", "--cartella", "."}, 2, "", false,
     {"l'opzione -C/--cartella è data più di una volta."}},
    {"CartellaEPersonale", {}, {"-C.", "--cartella-personale"}, 2, "", false,
     {"-C/--cartella, --cartella-personale e --scegli-cartella non vanno insieme."}},
    {"PersonaleEScelta", {}, {"--scegli-cartella", "--cartella-personale"}, 2, "", false,
     {"-C/--cartella, --cartella-personale e --scegli-cartella non vanno insieme."}},
    {"SceltaDueVolte", {}, {"--scegli-cartella", "--scegli-cartella"}, 2, "", false,
     {"generatore: l'opzione --scegli-cartella è data più di una volta.\n"}},
    {"BandieraConValore", {}, {"--scegli-cartella=x"}, 2, "", false,
     {"generatore: l'opzione --scegli-cartella non prende un valore (\"x\").\n", "generatore --help"}},
    // Le opzioni di Qt vanno a Qt, con uno o due trattini, e non sono errori d'uso.
    {"PiattaformaDaOpzione", {}, {"-platform", "gnp-nessuna"}, 1, "", false,
     {"generatore: manca il plugin \"gnp-nessuna\" della piattaforma grafica di Qt", SENZA}},
    {"SchermoDaOpzione", {}, {"--display", ":987", "-C."}, 1, "", false,
     {"generatore: lo schermo grafico non si apre (--display :987)", SENZA}},
    {"OpzioneDiQtEVersione", {}, {"-style=fusion", "-reverse", "-V"}, 0, VERS, false, {}},
    // Quel che Qt non prende e' un errore d'uso, detto prima della finestra.
    {"OpzioneDiQtNonPresa", {}, {"-platform", "offscreen", "-display", ":5"}, 2, "", false,
     {"generatore: opzione o argomento non previsto: -display :5\n", "generatore --help"}},
    {"OpzioneDiQtConUguale", {}, {"-platform=offscreen"}, 2, "", false,
     {"generatore: opzione o argomento non previsto: -platform=offscreen\n"}},
    {"OpzioneDiQtSenzaValore", {}, {"-platform"}, 2, "", false,
     {"generatore: all'opzione -platform manca il valore.\n", "generatore --help"}},
    {"CartellaInesistente", {"DISPLAY=:987"}, {"-C", "/nessuna/gnp"}, 1, "", false,
     {"generatore: la cartella \"/nessuna/gnp\" non esiste.\n"}},
    {"CartellaCheEUnFile", {}, {"--cartella", "/etc/hostname"}, 1, "", false,
     {"generatore: \"/etc/hostname\" non è una cartella.\n"}},
    {"CartellaBuonaSenzaSchermo", {}, {"--cartella=/"}, 1, "", false, {"serve uno schermo grafico"}},
    // GNP_ISA come in primi: un valore che non e' una via esce con 2 prima
    // della cartella e dello schermo; una via buona va avanti.
    {"ViaSconosciuta", {"GNP_ISA=sse2", "DISPLAY=:987"}, {"-C", "/nessuna/gnp"}, 2, "", false,
     {"generatore: GNP_ISA vale \"sse2\", che non è una via del crivello: le vie sono avx512, avx2 e scalare; "}},
    {"ViaScalare", {"GNP_ISA=scalare"}, {}, 1, "", false, {"serve uno schermo grafico"}},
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
    for (const char* inglese : {"Qt platform", "This application", "Reinstalling"})
        EXPECT_EQ(r.err.find(inglese), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("qt."), std::string::npos) << r.err;
    EXPECT_TRUE(atteso::FileVisibili(cartella.percorso).empty());
}

TEST(GeneratoreAiuto, EntraIn80Colonne) {
    const processo::Risultato r = processo::Esegui({GENERATORE_ESEGUIBILE, "--help"});
    ASSERT_EQ(r.codice, 0);
    size_t inizio = 0;
    for (size_t fine; (fine = r.out.find('\n', inizio)) != std::string::npos; inizio = fine + 1) {
        const std::string riga = r.out.substr(inizio, fine - inizio);
        size_t colonne = 0;  // caratteri UTF-8, non byte
        for (unsigned char c : riga) colonne += (c & 0xC0) != 0x80;
        EXPECT_LE(colonne, 80u) << riga;
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, Generatore, ::testing::ValuesIn(casi),
                         [](const auto& info) { return std::string(info.param.nome); });

// Qt senza il plugin xcb, come un'installazione senza i plugin: un qt.conf
// accanto a una copia del programma gli da' una cartella dei plugin vuota.
TEST(GeneratoreSenzaPlugin, LoDiceENonIncolpaLoSchermo) {
    riferimento::CartellaTemporanea cartella;
    const auto copia = cartella.percorso / "generatore";
    std::filesystem::copy_file(GENERATORE_ESEGUIBILE, copia);
    std::filesystem::create_directory(cartella.percorso / "plugin");
    riferimento::ScriviFile(cartella.percorso / "qt.conf", "[Paths]\nPlugins = " +
                                                              (cartella.percorso / "plugin").string() + "\n");
    const processo::Risultato r =
        processo::Esegui({"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb", "DISPLAY=:987", copia.string()});
    EXPECT_EQ(r.segnale, 0);
    EXPECT_EQ(r.codice, 1);
    EXPECT_EQ(r.err.rfind("generatore: manca il plugin \"xcb\" della piattaforma grafica di Qt", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("qt6-qpa-plugins"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("schermo grafico non si apre"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Qt platform"), std::string::npos) << r.err;
}

// Dalla voce del desktop: ~/NumeriPrimi nasce anche se poi manca lo schermo,
// e nella cartella personale non c'e' altro.
TEST(GeneratoreCartellaPersonale, CreataDentroHomeMaiHomeStessa) {
    riferimento::CartellaTemporanea cartella;
    const auto casa = cartella.percorso / "casa";
    std::filesystem::create_directory(casa);
    const std::vector<std::string> comando = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                              "-u", "QT_QPA_PLATFORM", "HOME=" + casa.string(),
                                              GENERATORE_ESEGUIBILE, "--cartella-personale"};
    processo::Risultato r = processo::Esegui(comando);
    EXPECT_EQ(r.codice, 1) << r.err;
    EXPECT_NE(r.err.find("serve uno schermo grafico"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(casa / "NumeriPrimi"));
    std::vector<std::string> voci;
    for (const auto& voce : std::filesystem::directory_iterator(casa)) voci.push_back(voce.path().filename());
    EXPECT_EQ(voci, std::vector<std::string>{"NumeriPrimi"});
    EXPECT_TRUE(std::filesystem::is_empty(casa / "NumeriPrimi"));

    // Un file con quel nome: il programma lo dice invece di scriverci accanto.
    std::filesystem::remove(casa / "NumeriPrimi");
    riferimento::ScriviFile(casa / "NumeriPrimi", "");
    r = processo::Esegui(comando);
    EXPECT_EQ(r.codice, 1);
    EXPECT_NE(r.err.find("generatore: \"" + (casa / "NumeriPrimi").string() + "\" non è una cartella.\n"),
              std::string::npos)
        << r.err;
}

}  // namespace

#endif
