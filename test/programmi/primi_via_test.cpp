// GNP_ISA in primi: ogni via che il processore ha scrive gli stessi file e
// da' le stesse risposte, byte per byte; una via che non ha, o un altro
// valore, esce con 2 prima di toccare la cartella.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Isa.h"
#include "Motore.h"
#include "Processo.h"
#include "Riferimento.h"

namespace fs = std::filesystem;

namespace {

// In cima i secchi, e le domande oltre 2^20 i cesti: ogni nucleo vettoriale.
constexpr const char* DA = "214748364700000000";
// The two ends of the count lie 100,000,000 apart.
constexpr const char* CONTA_A = "1000000000000000";
constexpr const char* CONTA_B = "1000000100000000";

struct Uscita {
    processo::Risultato corsa, conta;
    std::map<std::string, std::string> file;  // nome -> contenuto
};

// Both commands run without -C, so they work in the temporary folder, and the files are read into
// the map before that folder object goes out of scope.
Uscita Esegui(const std::string& via) {
    riferimento::CartellaTemporanea cartella("/dev/shm");
    const std::vector<std::string> ambiente = {"/usr/bin/env", "GNP_ISA=" + via, PRIMI_ESEGUIBILE, "-q"};
    // The arguments are taken by value because the common prefix is inserted in front of them; env
    // sets the variable for the child alone.
    auto con = [&ambiente](std::vector<std::string> argomenti) {
        argomenti.insert(argomenti.begin(), ambiente.begin(), ambiente.end());
        return processo::Esegui(argomenti);
    };
    Uscita u;
    u.corsa = con({"--da", DA, "-n", "1"});
    u.conta = con({"--conta", CONTA_A, CONTA_B});
    for (const fs::directory_entry& e : fs::directory_iterator(cartella.percorso))
        u.file[e.path().filename().string()] = riferimento::LeggiFile(e.path());
    return u;
}

}  // namespace

TEST(PrimiVia, OgniViaLeStesseRisposteLeAltreRifiutate) {
    std::optional<Uscita> prima;
    std::string viaPrima;
    struct Caso {
        std::string via;
        bool valida;
    };
    std::vector<Caso> casi = {{"sse2", false}, {"AVX2", false}, {"avx512 ", false}, {"auto", false}, {"", true}};
    // What is expected of a listed name depends on the processor running the test: one it lacks
    // must be refused like the misspelled ones.
    for (const isa::Via* v : isa::VIE) casi.push_back({std::string(v->nome), isa::Possibile(*v)});
    for (const Caso& c : casi) {
        SCOPED_TRACE("GNP_ISA=\"" + c.via + "\"");
        const Uscita u = Esegui(c.via);
        if (!c.valida) {
            // The run and the count must both refuse, each with its own message.
            for (const processo::Risultato& r : {u.corsa, u.conta}) {
                EXPECT_EQ(r.codice, 2) << processo::Descrivi(r);
                EXPECT_NE(r.err.find("GNP_ISA"), std::string::npos) << r.err;
                EXPECT_EQ(r.err.find("Usa \"primi --help\""), std::string::npos) << r.err;
                EXPECT_TRUE(r.out.empty()) << r.out;
            }
            EXPECT_TRUE(u.file.empty()) << "prima della via nessun file, nemmeno ultimo.txt";
            continue;
        }
        ASSERT_EQ(u.corsa.codice, 0) << processo::Descrivi(u.corsa);
        ASSERT_EQ(u.conta.codice, 0) << processo::Descrivi(u.conta);
        // Without this check, two ways that both failed to write the file would compare equal. The
        // name carries the start plus one, here 214748364700000001.
        ASSERT_TRUE(u.file.count(nomi::Primi(std::stoll(DA) + 1)));
        // The first valid case becomes the yardstick for those after it.
        if (!prima) {
            prima = u;
            viaPrima = c.via;
            continue;
        }
        EXPECT_EQ(u.conta.out, prima->conta.out) << "come con GNP_ISA=\"" << viaPrima << "\"";
        // A plain comparison, since EXPECT_EQ would print the file contents on a mismatch.
        EXPECT_TRUE(u.file == prima->file) << "file diversi da quelli con GNP_ISA=\"" << viaPrima << "\"";
    }
}
