// I compiti differiti sui thread d'aiuto e le aree del testo: riusati da una
// corsa all'altra, mai condivisi fra due che sono in volo insieme.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "AreaTesto.h"
#include "Differita.h"
#include "FileAtomico.h"
#include "TestoPrimi.h"

namespace {

using namespace std::chrono_literals;

// Molte Differita in volo insieme, con compiti che si fermano a lungo (come
// un fsync): ognuna vede il proprio errore, anche piu' volte, e nessuna
// aspetta i compiti delle altre.
TEST(Differita, MolteInsiemeOgnunaConIlSuoEsito) {
    constexpr int thread = 12, giri = 20;
    std::atomic<int> fallite{0};
    std::vector<std::thread> lavoratori;
    for (int t = 0; t < thread; ++t) {
        lavoratori.emplace_back([t, &fallite] {
            fileatomico::Differita d;
            for (int g = 0; g < giri; ++g) {
                const int errore = (g + t) % 3 == 0 ? EIO : (g + t) % 3 == 1 ? ENOSPC : 0;
                std::atomic<bool> fatto{false};
                d.Avvia([&] {
                    std::this_thread::sleep_for(200us);
                    fatto = true;
                    return errore;
                });
                if (d.Attendi() != errore || !fatto || !d.Fatta()) ++fallite;
                if (d.Attendi() != errore) ++fallite;
            }
        });
    }
    for (auto& l : lavoratori) l.join();
    EXPECT_EQ(fallite, 0);
}

// Il distruttore aspetta il compito: niente scrive in una Differita finita.
TEST(Differita, IlDistruttoreAspetta) {
    std::atomic<bool> finito{false};
    {
        fileatomico::Differita d;
        d.Avvia([&] {
            std::this_thread::sleep_for(20ms);
            finito = true;
            return 0;
        });
    }
    EXPECT_TRUE(finito);
}

TEST(AreaTesto, AllineataRiusataENonCondivisa) {
    const auto indirizzo = [](const TestoIntervallo& t) { return reinterpret_cast<std::uintptr_t>(t.data()); };
    std::set<std::uintptr_t> viste;
    {
        TestoIntervallo a, b;
        a.reserve(std::size_t(1) << 20);
        b.reserve(std::size_t(1) << 20);
        EXPECT_EQ(indirizzo(a) % areatesto::MISURA, 0u);
        EXPECT_EQ(indirizzo(b) % areatesto::MISURA, 0u);
        EXPECT_NE(indirizzo(a), indirizzo(b));
        viste = {indirizzo(a), indirizzo(b)};
    }
    TestoIntervallo c;
    c.reserve(std::size_t(1) << 20);
    EXPECT_TRUE(viste.count(indirizzo(c))) << "un'area resa non e' stata ripresa";
    TestoIntervallo piccolo = "1\t2\t";
    EXPECT_EQ(piccolo, "1\t2\t");
}

// Un testo che supera l'area passa al solito new senza perdere nulla.
TEST(AreaTesto, OltreLAreaIlTestoResta) {
    TestoIntervallo dati;
    std::string atteso;
    testoprimi::Testo testo(dati);
    std::vector<uint64_t> numeri;
    for (uint64_t v = 100000000000; numeri.size() < 300000; v += 7) numeri.push_back(v);
    testo.Numeri(numeri.data(), numeri.size());
    testo.Chiudi();
    for (std::size_t i = 0; i < numeri.size(); ++i) {
        atteso += std::to_string(numeri[i]) + '\t';
        if (i % 10 == 9) atteso += '\n';
    }
    ASSERT_GT(dati.size(), areatesto::MISURA);
    EXPECT_TRUE(std::string_view(dati) == atteso);
}

}  // namespace
