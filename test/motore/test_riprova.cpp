// Le riprove: ogni errno quante volte la politica dice, e una chiamata
// interrotta da un segnale ripetuta finche' va.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "AiutiCorsa.h"
#include "Descrittore.h"
#include "Interposte.h"
#include "Lettura.h"
#include "Riprova.h"

namespace {

TEST(Riprova, VolteDellaPolitica) {
    const riprova::Politica p{{{{ESTALE, 3}, {ENOENT, 1}}}};
    const struct {
        std::vector<int> esiti;  // della prova 0, 1, ...
        int prove;
        int torna;
    } casi[] = {
        {{0}, 1, 0},
        {{ESTALE, ESTALE, 0}, 3, 0},
        {{ESTALE, ESTALE, ESTALE, ESTALE, 0}, 4, ESTALE},
        {{ENOENT, ENOENT, 0}, 2, ENOENT},
        {{ENOENT, ESTALE, 0}, 3, 0},
        {{EIO, 0}, 1, EIO},
        {{ESTALE, EIO, 0}, 2, EIO},
    };
    for (const auto& c : casi) {
        int prove = 0;
        const int e = riprova::Ripeti(p, [&](int volta) {
            EXPECT_EQ(volta, prove);
            return c.esiti[std::size_t(prove++)];
        });
        EXPECT_EQ(prove, c.prove) << c.esiti.size();
        EXPECT_EQ(e, c.torna) << c.esiti.size();
    }
}

// Tre EINTR prima di ogni scrittura e lettura: il testo arriva intero lo stesso.
TEST(Riprova, InterrottaSiRipete) {
    riferimento::CartellaTemporanea cartella;
    std::atomic<int> interruzioni{0};
    interposte::Con regola([&](const interposte::Chiamata& c) {
        const bool io = std::strcmp(c.funzione, "write") == 0 || std::strcmp(c.funzione, "read") == 0;
        return io && c.fd > 2 && interruzioni.fetch_add(1) % 4 != 3 ? EINTR : 0;
    });
    {
        fileatomico::Descrittore d(::open("prova.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
        ASSERT_TRUE(d.Aperto());
        EXPECT_EQ(fileatomico::ScriviTutto(d.Fd(), "1000000"), 0);
    }
    std::string letto;
    EXPECT_EQ(fileatomico::Leggi("prova.txt", letto), 0);
    EXPECT_EQ(letto, "1000000");
    EXPECT_GE(interruzioni.load(), 8);
}

}  // namespace
