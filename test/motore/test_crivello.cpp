// Il crivello delle pagine consecutive contro riferimenti indipendenti: il
// crivello semplice, e Miller-Rabin dove il crivello semplice non regge.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "Crivello.h"
#include "ParametriCrivello.h"
#include "Setaccio.h"
#include "Tratti.h"
#include "Riferimento.h"
#include "RiferimentoCertificato.h"
#include "RiferimentoCrivello.h"

namespace {

constexpr int64_t MASSIMO = 214748364799999999;

const std::vector<uint32_t>& PrimiBase() {
    static const std::vector<uint32_t> primi = [] {
        std::vector<uint32_t> v;
        for (uint64_t p : riferimento::PrimiTra(2, 1000999)) v.push_back(uint32_t(p));
        return v;
    }();
    return primi;
}

// Una pagina; il vettore arriva pieno di avanzi, che devono sparire.
std::vector<uint64_t> Pagina(Crivello& c, int64_t a, int64_t b) {
    std::vector<uint64_t> v = {7, 7, 7};
    c.Pagina(a, b, v);
    return v;
}

// Le pagine di un intervallo come le chiede la corsa: la prima di 1001
// numeri, poi di 1000, fino a pagine oltre la fine.
std::vector<uint64_t> Intervallo(Crivello& c, int64_t ultimo, int pagineOltre = 3) {
    std::vector<uint64_t> tutti;
    int64_t a = ultimo + 1, b = ultimo + 1001;
    for (int n = 0; n < 1001 + pagineOltre; ++n) {
        auto v = Pagina(c, a, b);
        tutti.insert(tutti.end(), v.begin(), v.end());
        a = b + 1;
        b = a + 999;
    }
    return tutti;
}

struct Zona {
    int64_t ultimo;
    bool soloDue;  // divisori {2} invece dei primi base
};

void PrintTo(const Zona& z, std::ostream* os) { *os << z.ultimo << (z.soloDue ? " da {2}" : ""); }

class CrivelloIntervallo : public ::testing::TestWithParam<Zona> {};

TEST_P(CrivelloIntervallo, IPrimiDiUnIntervalloInteroComeIlCrivelloSemplice) {
    const Zona z = GetParam();
    Crivello c(z.soloDue ? std::vector<uint32_t>{2} : PrimiBase());
    const auto v = Intervallo(c, z.ultimo);
    EXPECT_EQ(v, riferimento::PrimiTra(uint64_t(z.ultimo + 1), uint64_t(z.ultimo + 1004001)));
}

INSTANTIATE_TEST_SUITE_P(
    Inizi, CrivelloIntervallo,
    ::testing::Values(Zona{1000000, false}, Zona{1000000000, false}, Zona{100000000000, false},
                      // I primi base arrivano alla radice fino a 1001998998001.
                      Zona{1001998000000, false}, Zona{1000000000000000, false},
                      Zona{1000000000, true}, Zona{5000000000000, true}),
    [](const ::testing::TestParamInfo<Zona>& info) {
        return "Dopo" + std::to_string(info.param.ultimo) + (info.param.soloDue ? "ConSoloDue" : "");
    });

// In cima ai numeri il crivello semplice vorrebbe mezzo gigabyte: qui
// decide Miller-Rabin. L'ultima pagina passa il massimo e vi si ferma.
TEST(CrivelloCima, UltimoIntervalloComeMillerRabin) {
    const int64_t ultimo = MASSIMO - 1001001 + 500;
    Crivello c(PrimiBase());
    std::vector<uint64_t> v;
    int64_t a = ultimo + 1, b = ultimo + 1001;
    while (a <= MASSIMO) {
        auto p = Pagina(c, a, b);
        v.insert(v.end(), p.begin(), p.end());
        a = b + 1;
        b = a + 999;
    }
    EXPECT_EQ(v, riferimento::PrimiTraMillerRabin(uint64_t(ultimo + 1), uint64_t(MASSIMO)));
}

// I due riferimenti concordano in una zona che entrambi reggono.
TEST(CrivelloCima, MillerRabinComeIlCrivelloSemplice) {
    const uint64_t a = 10000000000000;
    EXPECT_EQ(riferimento::PrimiTraMillerRabin(a, a + 20000), riferimento::PrimiTra(a, a + 20000));
}

// Pagine consecutive di lunghezze a caso (anche di un numero, anche lunghe
// piu' di un segmento), da inizi a caso, con qualche salto indietro.
TEST(CrivelloPagine, SequenzeCasuali) {
    std::mt19937_64 caso(77);
    const int64_t zone[] = {0, 1000, 1000000, 1000000000, 999999999000, 1001998998001 - 50000,
                            12345678901234};
    for (int giro = 0; giro < 12; ++giro) {
        const int64_t zona = zone[giro % std::size(zone)];
        // Prima le pagine, poi un solo riferimento per tutto il tratto.
        std::vector<std::pair<int64_t, int64_t>> pagine;
        int64_t a = zona + int64_t(caso() % 5000);
        for (int n = 0; n < 60; ++n) {
            int64_t lun;
            switch (caso() % 5) {
                case 0: lun = 1; break;
                case 1: lun = 1 + int64_t(caso() % 30); break;
                case 2: lun = 0; break;
                case 3: lun = int64_t(caso() % 100000); break;
                default: lun = 1000; break;
            }
            pagine.push_back({a, a + lun - 1});
            a += lun;
            if (caso() % 20 == 0) a = std::max<int64_t>(0, a - int64_t(caso() % 2000000));
        }
        int64_t basso = pagine[0].first, alto = basso;
        for (auto [da, fino] : pagine) {
            basso = std::min(basso, da);
            alto = std::max(alto, fino);
        }
        const auto primi = riferimento::PrimiTra(uint64_t(basso), uint64_t(alto));

        Crivello c(giro % 3 == 0 ? std::vector<uint32_t>{2} : PrimiBase());
        for (auto [da, fino] : pagine) {
            SCOPED_TRACE(::testing::Message() << "pagina " << da << ".." << fino);
            std::vector<uint64_t> attesi;
            if (fino >= da)
                attesi.assign(std::lower_bound(primi.begin(), primi.end(), uint64_t(da)),
                              std::upper_bound(primi.begin(), primi.end(), uint64_t(fino)));
            ASSERT_EQ(Pagina(c, da, fino), attesi);
        }
    }
}

// Salti in avanti e indietro, lontani: ogni pagina resta giusta.
TEST(CrivelloPagine, SaltiLontani) {
    Crivello c(PrimiBase());
    const std::pair<int64_t, int64_t> pagine[] = {
        {1000001, 1001000}, {1000000000001, 1000000001000}, {5, 100},  {1000500, 1001500},
        {1000400, 1000600}, {0, 1},                         {-10, 10}};
    for (auto [a, b] : pagine) {
        const uint64_t da = uint64_t(std::max<int64_t>(a, 0));
        const uint64_t fino = uint64_t(std::min(b, MASSIMO));
        EXPECT_EQ(Pagina(c, a, b), riferimento::PrimiTraMillerRabin(da, fino)) << a << ".." << b;
    }
}

// Ogni numero da 0 a 3000 come pagina di un numero, partendo da {2}.
TEST(CrivelloPagine, PagineDiUnNumero) {
    Crivello c({2});
    for (int64_t n = 0; n <= 3000; ++n) {
        const bool primo = riferimento::EPrimo(uint64_t(n));
        EXPECT_EQ(Pagina(c, n, n), primo ? std::vector<uint64_t>{uint64_t(n)} : std::vector<uint64_t>{})
            << n;
    }
}

// I primi base da {2}, con le pagine della prima corsa: 3..1000, 1001..2000, ...
TEST(CrivelloPagine, PrimiBaseDaDue) {
    Crivello c({2});
    std::vector<uint64_t> primi = {2};
    int64_t a = 3, b = 1000;
    while (primi.back() < 1000000) {
        auto v = Pagina(c, a, b);
        primi.insert(primi.end(), v.begin(), v.end());
        a = b + 1;
        b += 1000;
    }
    EXPECT_EQ(b - 1000, 1001000);
    EXPECT_EQ(primi.size(), 78573u);
    EXPECT_EQ(primi, riferimento::PrimiTra(2, 1000999));
}

// Piu' crivelli insieme su thread diversi.
TEST(CrivelloPagine, CrivelliInParallelo) {
    std::vector<std::thread> thread;
    std::vector<std::vector<uint64_t>> trovati(3);
    const int64_t ultimi[] = {1000000, 2000000000, 3000000000000};
    for (int t = 0; t < 3; ++t)
        thread.emplace_back([&, t] {
            Crivello c(PrimiBase());
            int64_t a = ultimi[t] + 1, b = ultimi[t] + 1001;
            for (int n = 0; n < 200; ++n) {
                const auto v = Pagina(c, a, b);
                trovati[t].insert(trovati[t].end(), v.begin(), v.end());
                a = b + 1;
                b = a + 999;
            }
        });
    for (auto& t : thread) t.join();
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(trovati[t], riferimento::PrimiTra(uint64_t(ultimi[t] + 1), uint64_t(ultimi[t] + 200001)));
}

// Intervalli interi dove servono i divisori grandi, fino in cima, contro il
// riferimento certificato.
class CrivelloAlto : public ::testing::TestWithParam<int64_t> {};

TEST_P(CrivelloAlto, IPrimiDiUnIntervalloIntero) {
    const int64_t ultimo = GetParam();
    Crivello c(PrimiBase());
    EXPECT_EQ(Intervallo(c, ultimo),
              riferimento::PrimiTraCertificati(uint64_t(ultimo + 1), uint64_t(ultimo + 1004001)));
}

INSTANTIATE_TEST_SUITE_P(Inizi, CrivelloAlto,
                         ::testing::Values(10000000000000, 1000000000000000, 30000000000000000,
                                           214748364700000000, 214748364798000000),
                         [](const ::testing::TestParamInfo<int64_t>& info) {
                             return "Dopo" + std::to_string(info.param);
                         });

// Pagine a caso in tutto l'intervallo dei numeri: tratti di pagine contigue
// da inizi a caso, in avanti e indietro, e pagine lunghe piu' di un segmento.
// Ogni tratto riparte da capo con i divisori grandi: lento sotto i sanitizer.
TEST(CrivelloLento, TrattiACasoFinoInCima) {
    std::mt19937_64 caso(2024);
    Crivello c(PrimiBase());
    for (int tratto = 0; tratto < 6; ++tratto) {
        const int64_t a0 = 1000000000000 + int64_t(caso() % uint64_t(MASSIMO - 1000000000000 - 3000000));
        std::vector<std::pair<int64_t, int64_t>> pagine;
        int64_t a = a0;
        for (int n = 0; n < 8; ++n) {
            const int64_t lun = n == 3 && tratto % 2 ? 1100000 : int64_t(caso() % 20000);
            pagine.push_back({a, a + lun - 1});
            a += lun;
        }
        if (caso() % 2) std::swap(pagine[1], pagine[5]);
        const auto primi = riferimento::PrimiTraCertificati(uint64_t(a0), uint64_t(a));
        for (auto [da, fino] : pagine) {
            SCOPED_TRACE(::testing::Message() << "pagina " << da << ".." << fino);
            std::vector<uint64_t> attesi;
            if (fino >= da)
                attesi.assign(std::lower_bound(primi.begin(), primi.end(), uint64_t(da)),
                              std::upper_bound(primi.begin(), primi.end(), uint64_t(fino)));
            ASSERT_EQ(Pagina(c, da, fino), attesi);
        }
    }
}

// Corse una dopo l'altra nello stesso processo, ciascuna con il suo
// crivello, come le rivendicazioni di piu' thread o processi: avanti di
// uno, salti avanti vicini e lontani, indietro, lo stesso intervallo due
// volte.
void CorseConSalti(const std::vector<int64_t>& ultimi) {
    for (const int64_t ultimo : ultimi) {
        Crivello c(PrimiBase());
        EXPECT_EQ(Intervallo(c, ultimo, 1),
                  riferimento::PrimiTraCertificati(uint64_t(ultimo + 1), uint64_t(ultimo + 1002001)))
            << ultimo;
    }
}

constexpr int64_t M = 1000000;

TEST(CrivelloCorse, SaltiFraUnaCorsaEL_altra) {
    const int64_t s = 1000000000000000;
    CorseConSalti({s, s + M, s + 3 * M, s + 2 * M, s + 2 * M, s + 4 * M, s + 90 * M, s + 91 * M, s, s + 5 * M});
}

// In cima ogni ripartenza passa 24 milioni di primi.
TEST(CrivelloLento, SaltiFraUnaCorsaEL_altraInCima) {
    const int64_t s = 214748364000000000;
    CorseConSalti({s, s + 2 * M, s + M, s + 90 * M, s + 91 * M});
}

// Un setaccio che riprende i tenuti di un altro crivella gli stessi byte di
// uno nuovo, da ogni scarto e anche con altri primi: piu' corti (restano i
// numeri senza divisori fra i suoi) o piu' lunghi di quelli dei tenuti.
TEST(CrivelloSetaccio, TenutiRipresiComeInUnoNuovo) {
    constexpr uint32_t LUN = parametri::BYTE_SEGMENTO;
    const auto primiFino = [](uint64_t n) {
        std::vector<uint32_t> v;
        for (uint64_t p : riferimento::PrimiTra(2, n)) v.push_back(uint32_t(p));
        return v;
    };
    const std::vector<uint32_t> lunghi = primiFino(40000), corti = primiFino(3000);
    const struct {
        const char* caso;
        const std::vector<uint32_t>& prima;
        const std::vector<uint32_t>& dopo;
        int64_t scarto;  // dalla fine del segmento di prima
    } casi[] = {
        {"la corsa seguente", lunghi, lunghi, -667},
        {"oltre i byte ricordati", lunghi, lunghi, -int64_t(parametri::BYTE_RICORDATI) - 1},
        {"avanti", lunghi, lunghi, 40000},
        {"meno primi", lunghi, corti, -667},
        {"meno primi, avanti", lunghi, corti, 3},
        {"piu' primi", corti, lunghi, -667},
        {"piu' primi, alla fine", corti, lunghi, 0},
    };
    const uint64_t base = 1000000000 / 30;
    std::vector<uint8_t> s(LUN + 8), ripreso(LUN + 8), nuovo(LUN + 8);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        Setaccio prima(c.prima);
        prima.Inizia(base);
        prima.Setaccia(s.data(), LUN);
        Setaccio dopo(c.dopo), daCapo(c.dopo);
        dopo.Riprendi(prima.Lascia());
        dopo.Inizia(uint64_t(int64_t(base + LUN) + c.scarto));
        daCapo.Inizia(dopo.Base());
        // Due segmenti: anche i tenuti dopo il primo devono essere giusti.
        for (int segmento = 0; segmento < 2; ++segmento) {
            dopo.Setaccia(ripreso.data(), LUN);
            daCapo.Setaccia(nuovo.data(), LUN);
            ASSERT_TRUE(std::equal(ripreso.begin(), ripreso.begin() + LUN, nuovo.begin())) << segmento;
        }
    }
}

// Il ciclo dei primi grandi fa tanti giri quanti multipli possono cadere
// nel segmento: qui il primo multiplo e' nel primo byte, l'ultimo nell'ultimo,
// dopo ogni passo della ruota da cui si puo' cominciare, e lo toglie solo
// il primo grande (l'altro fattore e' primo e non sta fra i divisori).
TEST(CrivelloSetaccio, IlMultiploNellUltimoByteDelSegmento) {
    for (const uint64_t da : {34000, 60000, 120000, 250000}) {
        const auto fino = riferimento::PrimiTra(2, da + 2000);
        const auto ilPrimo = std::lower_bound(fino.begin(), fino.end(), da);
        const uint64_t p = *ilPrimo;
        const std::vector<uint32_t> primi(fino.begin(), ilPrimo + 1);
        for (int giro = 0; giro < 8; ++giro)
            for (int colpi = 1; colpi <= 10; ++colpi) {
                const auto seguente = [](uint64_t k) { return k + uint64_t(ruota::PASSO[ruota::BIT[k % 30]]); };
                uint64_t k0 = 3 * p - 3 * p % 30 + uint64_t(ruota::RESIDUI[giro]), ultimo;
                for (;; k0 += 30) {
                    ultimo = k0;
                    for (int c = 1; c < colpi; ++c) ultimo = seguente(ultimo);
                    if (riferimento::EPrimo(ultimo)) break;
                }
                const uint64_t base = p * k0 / 30;
                const uint32_t lun = uint32_t(p * ultimo / 30 - base + 1);
                std::vector<uint8_t> s(lun + 8);
                Setaccio setaccio(primi);
                setaccio.Inizia(base);
                setaccio.Setaccia(s.data(), lun);
                for (uint64_t k = k0; k <= ultimo; k = seguente(k)) {
                    const uint64_t m = p * k;
                    EXPECT_EQ(s[m / 30 - base] >> ruota::BIT[m % 30] & 1, 0) << p << " * " << k << ", " << colpi;
                }
            }
    }
}

// Ogni crivello nuovo riprende dal deposito i tenuti lasciati dal crivello
// finito piu' vicino: il prossimo multiplo dei divisori fino a 2^20, e gli
// ultimi byte crivellati. Qui ogni passo comincia a `scarto` byte dalla fine
// del segmento del passo prima: dentro quei byte, al loro bordo, appena
// fuori, avanti, lontano indietro. In mezzo un crivello che tiene piu'
// divisori e uno dei tratti lunghi, che ne tiene meno.
TEST(CrivelloCorse, TenutiRipresiDaOgniScarto) {
    enum Chi { PAGINE, PIU_DIVISORI, TRATTI };
    const struct {
        const char* caso;
        Chi chi;
        int64_t scarto;
        int resto;  // il numero dell'inizio nel suo byte
    } passi[] = {
        {"la corsa seguente", PAGINE, -667, 1},
        {"tutti i byte ricordati", PAGINE, -int64_t(parametri::BYTE_RICORDATI), 0},
        {"un byte prima dei ricordati", PAGINE, -int64_t(parametri::BYTE_RICORDATI) - 1, 17},
        {"proprio alla fine", PAGINE, 0, 0},
        {"alla fine, ultimo numero del byte", PAGINE, 0, 29},
        {"pochi byte dopo", PAGINE, 5, 3},
        {"un intervallo avanti, come -j 2", PAGINE, 33333, 10},
        {"piu' divisori tenuti", PIU_DIVISORI, -600, 0},
        {"dopo piu' divisori", PAGINE, -500, 0},
        {"un tratto lungo", TRATTI, -300, 0},
        {"dopo un tratto lungo", PAGINE, -400, 0},
        {"lontano indietro", PAGINE, -100000, 0},
        {"un byte prima della fine", PAGINE, -1, 0},
    };
    static const std::vector<uint32_t> piuDivisori = [] {
        std::vector<uint32_t> v;
        for (uint64_t p : riferimento::PrimiTra(2, 3000000)) v.push_back(uint32_t(p));
        return v;
    }();
    for (const int64_t zona : {int64_t(1000000000), int64_t(10000000000000)}) {
        Crivello prima(PrimiBase());
        Intervallo(prima, zona, 1);
        int64_t fine = (zona + 1) / 30 + parametri::BYTE_SEGMENTO;  // il byte dove arrivano i tenuti
        for (const auto& passo : passi) {
            const int64_t ultimo = 30 * (fine + passo.scarto) + passo.resto - 1;
            SCOPED_TRACE(::testing::Message() << passo.caso << ", dopo " << ultimo);
            const auto attesi = riferimento::PrimiTraCertificati(uint64_t(ultimo + 1), uint64_t(ultimo + 1002001));
            if (passo.chi == TRATTI) {
                CrivelloTratti t;
                EXPECT_EQ(t.Conta(ultimo + 1, ultimo + 1002001), int64_t(attesi.size()));
                fine = (ultimo + 1) / 30 + parametri::BYTE_SEGMENTO_TRATTI;
                continue;
            }
            Crivello c(passo.chi == PIU_DIVISORI ? piuDivisori : PrimiBase());
            EXPECT_EQ(Intervallo(c, ultimo, 1), attesi);
            fine = (ultimo + 1) / 30 + parametri::BYTE_SEGMENTO;
        }
    }
}

// Due thread con le loro corse alternate, come primi -j 2: i divisori
// grandi della scorta sono di tutti, i secchi e i tenuti passano da una
// corsa all'altra attraverso il deposito. Il secondo thread chiede piu'
// primi, e la scorta cresce mentre il primo la legge.
TEST(CrivelloCorse, DueThreadAlternati) {
    const int64_t inizi[] = {1000000000000000, 4000000000000000};
    std::vector<std::vector<uint64_t>> trovati(4);
    std::vector<std::thread> thread;
    for (int t = 0; t < 2; ++t)
        thread.emplace_back([&, t] {
            for (int corsa = 0; corsa < 4; ++corsa) {
                // Le corse pari del thread 0 e le dispari del thread 1 sullo
                // stesso tratto, poi ciascuno sul suo.
                const int64_t ultimo = corsa < 2 ? inizi[0] + (2 * corsa + t) * 1000000
                                                 : inizi[t] + corsa * 1000000;
                Crivello c(PrimiBase());
                auto v = Intervallo(c, ultimo, 0);
                if (corsa == 3) trovati[2 * t] = std::move(v);
                if (corsa == 1) trovati[2 * t + 1] = std::move(v);
            }
        });
    for (auto& t : thread) t.join();
    for (int t = 0; t < 2; ++t) {
        const int64_t ultimo3 = inizi[t] + 3000000, ultimo1 = inizi[0] + (2 + t) * 1000000;
        EXPECT_EQ(trovati[2 * t], riferimento::PrimiTraCertificati(uint64_t(ultimo3 + 1), uint64_t(ultimo3 + 1001001)));
        EXPECT_EQ(trovati[2 * t + 1],
                  riferimento::PrimiTraCertificati(uint64_t(ultimo1 + 1), uint64_t(ultimo1 + 1001001)));
    }
}

// Lo stesso intervallo in cima anche contro il crivello semplice, che qui
// vuole mezzo gigabyte e qualche secondo.
TEST(CrivelloLento, CimaComeIlCrivelloSemplice) {
    const int64_t ultimo = MASSIMO - 2000000;
    Crivello c(PrimiBase());
    const auto v = Intervallo(c, ultimo, 0);
    EXPECT_EQ(v, riferimento::PrimiTra(uint64_t(ultimo + 1), uint64_t(ultimo + 1001001)));
}

}  // namespace
