// Piu' processi nella stessa cartella, e processi uccisi a meta': nessun
// intervallo preso due volte, nessun file rotto, le lacune ritrovate.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Atteso.h"
#include "Processo.h"
#include "Riferimento.h"

namespace fs = std::filesystem;
using riferimento::CartellaTemporanea;
using riferimento::LeggiFile;

namespace {

const std::string PRIMI = PRIMI_ESEGUIBILE;
constexpr uint64_t MILIONE = 1000000;

// The program path goes first because Figlio hands argv[0] to posix_spawn as the file to run, with
// no search in PATH.
std::vector<std::string> Argomenti(std::vector<std::string> a) {
    a.insert(a.begin(), PRIMI);
    return a;
}

// "numeriPrimi<cifre>.txt".
bool NomeDiPrimi(const std::string& nome) {
    const std::string prima = "numeriPrimi", dopo = ".txt";
    // The size test refuses "numeriPrimi.txt": its 15 characters leave an empty digit string,
    // which the search below would accept. "numeriPrimi0.txt" has 16 and leaves "0".
    if (nome.size() <= prima.size() + dopo.size() || !nome.starts_with(prima) || !nome.ends_with(dopo)) return false;
    const std::string cifre = nome.substr(prima.size(), nome.size() - prima.size() - dopo.size());
    return cifre.find_first_not_of("0123456789") == std::string::npos;
}

// "ultimo.txt" intero: solo cifre, un multiplo di un milione.
::testing::AssertionResult StatoIntero(const fs::path& cartella, uint64_t& valore) {
    const std::string testo = LeggiFile(cartella / "ultimo.txt");
    // At most 18 digits, so stoull below cannot overflow 64 bits. A leading zero is refused except
    // in "0" itself, and so is a trailing newline, which is how a partial or padded write would
    // show up.
    const bool cifre = !testo.empty() && testo.size() <= 18 && (testo == "0" || testo[0] != '0') &&
                       testo.find_first_not_of("0123456789") == std::string::npos;
    if (!cifre)
        return ::testing::AssertionFailure()
               << "ultimo.txt rotto: \"" << atteso::Visibile(testo) << "\"";
    valore = std::stoull(testo);
    if (valore % MILIONE != 0)
        return ::testing::AssertionFailure() << "ultimo.txt non e' un multiplo di 10^6: " << testo;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(PrimiGuasti, TreProcessiNellaStessaCartella) {
    CartellaTemporanea c;
    // The program gets no folder argument, so the checks on c.percorso rely on the child
    // inheriting the temporary folder as its working directory.
    ASSERT_EQ(processo::Esegui(Argomenti({"-q"})).codice, 0);  // i primi base
    const std::string base = LeggiFile(c.percorso / "numeriPrimi0.txt");

    // Figlio can be neither copied nor moved, hence the pointers. All three processes are started
    // before the first Attendi, otherwise they would run one after the other and never compete.
    std::vector<std::unique_ptr<processo::Figlio>> figli;
    for (int i = 0; i < 3; ++i)
        figli.push_back(
            std::make_unique<processo::Figlio>(Argomenti({"-n", "4", "-j", "2", "-q"})));
    for (auto& f : figli) {
        const auto r = f->Attendi();
        EXPECT_EQ(r.codice, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }

    // The first run leaves the state at 1000000; three processes with four runs each add 12
    // intervals, so 1000000 + 12 * 1000000 = 13000000. The intervals start at 1000001 up to
    // 12000001, and 0 stands for the base file.
    EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), "13000000");
    std::set<uint64_t> attesi{0};
    for (uint64_t k = 1; k <= 12; ++k) attesi.insert(k * MILIONE + 1);
    EXPECT_EQ(atteso::IniziPresenti(c.percorso), attesi);
    EXPECT_TRUE(atteso::FileUguale(c.percorso / "numeriPrimi0.txt", base));
    // Byte esatti: un intervallo preso due volte avrebbe il file doppio.
    for (uint64_t inizio : attesi)
        if (inizio != 0) {
            EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, inizio));
        }
}

// "primi -n 3 -j 2" ucciso con SIGKILL in momenti a caso, molte volte di
// seguito nella stessa cartella. Seme fisso, o GNP_SEME per cambiarlo.
TEST(PrimiGuasti, UccisoACasoNonPerdeNulla) {
    unsigned seme = 20240611;
    if (const char* s = std::getenv("GNP_SEME")) seme = unsigned(std::strtoul(s, nullptr, 10));
    // The seed is recorded and traced so that a failing sequence of delays can be asked for again
    // through GNP_SEME; the exact point each kill hits still depends on the machine.
    RecordProperty("seme", std::to_string(seme));
    SCOPED_TRACE("seme " + std::to_string(seme));
    std::mt19937 caso(seme);

    CartellaTemporanea c;
    ASSERT_EQ(processo::Esegui(Argomenti({"-q"})).codice, 0);
    const std::string base = LeggiFile(c.percorso / "numeriPrimi0.txt");

    // Quanto dura un lancio intero: gli istanti dei colpi vi cadono dentro.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(processo::Esegui(Argomenti({"-n", "3", "-j", "2", "-q"})).codice, 0);
    const auto durata =
        std::max<std::chrono::microseconds>(std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::steady_clock::now() - t0),
                                            std::chrono::microseconds(20000));

    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Delays reach 120% of the measured duration, so some kills may come after the end: with the
    // 20000 microsecond minimum they range from 0 to 24000.
    std::uniform_int_distribution<long> istante(0, long(durata.count() * 6 / 5));
    // One base run plus the three timed ones have brought the state to 4000000 before the first
    // kill.
    uint64_t stato = 4 * MILIONE, precedente = stato;
    int uccisi = 0, finiti = 0;
    for (int giro = 0; giro < 60 && std::chrono::steady_clock::now() < limite; ++giro) {
        processo::Figlio f(Argomenti({"-n", "3", "-j", "2", "-q"}));
        std::this_thread::sleep_for(std::chrono::microseconds(istante(caso)));
        // A child that has already exited stays a zombie until Attendi collects it, so its pid
        // cannot have been reused and the signal changes nothing: the normal exit code still comes
        // back.
        f.Segnala(SIGKILL);
        const auto r = f.Attendi();
        if (r.segnale == SIGKILL) {
            ++uccisi;
        } else {
            ++finiti;
            EXPECT_EQ(r.codice, 0) << "giro " << giro << ": " << r.err;
        }
        ASSERT_TRUE(StatoIntero(c.percorso, stato)) << "giro " << giro;
        // The state may stand still if the kill comes before any claim, but it cannot go back, and
        // one launch claims at most three intervals: from 4000000 it can reach 7000000 at most.
        // ASSERT stops here because later rounds build on this state.
        ASSERT_GE(stato, precedente) << "giro " << giro;
        ASSERT_LE(stato, precedente + 3 * MILIONE) << "giro " << giro;
        precedente = stato;
    }
    RecordProperty("uccisi", uccisi);
    RecordProperty("finiti", finiti);
    EXPECT_GT(uccisi, 0);

    // Ogni file presente e' esatto, i primi base non sono cambiati, e solo
    // file di primi e lo stato sono visibili.
    EXPECT_TRUE(atteso::FileUguale(c.percorso / "numeriPrimi0.txt", base));
    const std::set<uint64_t> presenti = atteso::IniziPresenti(c.percorso);
    std::vector<uint64_t> lacune;
    // With the state at 7000000 the last start examined is 6000001. An interval below the state
    // without its file is a gap: claimed, then lost to a kill.
    for (uint64_t inizio = MILIONE + 1; inizio < stato; inizio += MILIONE) {
        if (presenti.count(inizio)) {
            EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, inizio));
        } else {
            lacune.push_back(inizio);
        }
    }
    // A file at or past the state would belong to an interval not yet claimed, which a later run
    // would take again.
    for (uint64_t inizio : presenti) EXPECT_LT(inizio, stato) << "file oltre lo stato";
    for (const std::string& nome : atteso::FileVisibili(c.percorso))
        EXPECT_TRUE(nome == "ultimo.txt" || NomeDiPrimi(nome)) << nome;
    RecordProperty("lacune", int(lacune.size()));

    auto r = processo::Esegui(Argomenti({"--lacune"}));
    // Exit code 1 means that gaps were found and listed, not that the command failed.
    ASSERT_EQ(r.codice, lacune.empty() ? 0 : 1) << r.err;
    EXPECT_EQ(r.out, atteso::RigheLacune(lacune));

    for (uint64_t inizio : lacune) {
        r = processo::Esegui(Argomenti({"--ricalcola", std::to_string(inizio)}));
        ASSERT_EQ(r.codice, 0) << inizio << ": " << r.err;
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(c.percorso, inizio));
    }
    // Recalculating must fill every gap without moving the state, which still has the value read
    // after the last kill.
    EXPECT_EQ(processo::Esegui(Argomenti({"--lacune"})).out, "");
    EXPECT_EQ(LeggiFile(c.percorso / "ultimo.txt"), std::to_string(stato));
}

// Una corsa che non arriva a rivendicare dice che cosa non va, e non parla
// di primi base ne' consiglia un ricalcolo: non c'e' nulla da rifare.
TEST(PrimiGuasti, FallitaPrimaDiRivendicare) {
    const struct {
        const char* nome;
        void (*prepara)();
        const char* perche;
    } casi[] = {
        {"stato che e' una cartella", [] { fs::create_directory("ultimo.txt"); },
         "impossibile leggere ultimo.txt: è una cartella"},
        {"blocco che porta fuori", [] { fs::create_symlink("/tmp/gnp-fuori-mai-creato", ".ultimo.lock"); },
         "impossibile bloccare .ultimo.lock: troppi collegamenti simbolici"},
    };
    // A leftover from an earlier run would make the final check on this path fail, so it goes
    // first.
    fs::remove("/tmp/gnp-fuori-mai-creato");
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        CartellaTemporanea cartella;
        // The setup functions use relative names, so they must run after the temporary folder is
        // in place and before the program starts.
        c.prepara();
        const auto r = processo::Esegui(Argomenti({"-q"}));
        EXPECT_EQ(r.codice, 1);
        EXPECT_NE(r.err.find(c.perche), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Nessun intervallo è stato rivendicato."), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("primi base"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("--ricalcola"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists("numeriPrimi0.txt"));
        EXPECT_FALSE(fs::exists("/tmp/gnp-fuori-mai-creato"));
    }
}
