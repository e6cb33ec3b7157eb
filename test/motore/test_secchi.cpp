// I pezzi del crivello dei divisori grandi, ciascuno contro un conto fatto
// a mano: la scorta contro il crivello semplice, il passo (con e senza
// AVX-512) contro la divisione intera, e i secchi, segmento dopo segmento,
// contro la cancellazione diretta dei multipli di ogni primo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Isa.h"
#include "Multipli.h"
#include "RiferimentoCertificato.h"
#include "RiferimentoCrivello.h"
#include "Scorta.h"
#include "Secchi.h"

namespace {

// Il bit di n % 30 sulla ruota, -1 se n non e' primo con 30.
int Bit(uint64_t n) {
    static const int residui[8] = {1, 7, 11, 13, 17, 19, 23, 29};
    for (int i = 0; i < 8; ++i)
        if (int(n % 30) == residui[i]) return i;
    return -1;
}

bool PrimoCon30(uint64_t k) { return k % 2 && k % 3 && k % 5; }

TEST(Scorta, IPrimiDiOgniTrattoComeIlCrivelloSemplice) {
    // Estremi a cavallo delle parole di 240 numeri e dei gruppi.
    const std::pair<uint64_t, uint64_t> tratti[] = {{5, 30000},          {1048573, 1300000},
                                                    {239, 240},          {240 * 5000 - 1, 240 * 9000 + 1},
                                                    {7000000, 7000001},  {29999999, 31000000},
                                                    {100, 100}};
    for (auto [da, a] : tratti) {
        std::vector<uint64_t> visti;
        uint64_t gruppi = 0;
        scorta::PerOgniGruppo(da, a, [&](const uint32_t* p, uint32_t n) {
            ASSERT_GT(n, 0u);
            ASSERT_LE(n, scorta::PRIMI_PER_GRUPPO);
            visti.insert(visti.end(), p, p + n);
            ++gruppi;
        });
        EXPECT_EQ(visti, riferimento::PrimiTra(da + 1, a)) << da << ".." << a;
    }
}

// Il multiplo che il passo deve trovare, con la divisione intera.
uint64_t MultiploAtteso(uint64_t p, uint64_t inizio) {
    uint64_t k = std::max(p, (inizio + p - 1) / p);
    while (!PrimoCon30(k)) ++k;
    return k * p;
}

TEST(Multipli, SceltiComeLaDivisioneIntera) {
    std::mt19937_64 caso(5);
    std::vector<uint32_t> primi;
    for (uint64_t p : riferimento::PrimiTra(31, 200000)) primi.push_back(uint32_t(p));
    for (uint64_t p : riferimento::PrimiTraCertificati(463300000, 463411226)) primi.push_back(uint32_t(p));
    for (int giro = 0; giro < 300; ++giro) {
        // Un gruppo crescente, di lunghezza qualsiasi (anche non multipla di 8).
        const size_t n = 1 + caso() % 300, da = caso() % (primi.size() - n);
        const std::vector<uint32_t> gruppo(primi.begin() + std::ptrdiff_t(da), primi.begin() + std::ptrdiff_t(da + n));
        uint64_t inizio;
        switch (giro % 4) {
            case 0: inizio = (caso() >> 6) % (uint64_t(gruppo[0]) << 51); break;  // fino a 2^58
            case 1: inizio = uint64_t(gruppo[0]) * gruppo[0] + caso() % 3 - 1; break;  // attorno al quadrato
            case 2: inizio = (caso() >> 30) * gruppo[n / 2] + caso() % 3 - 1; break;  // attorno a un multiplo
            default: inizio = caso() % 1000000000000; break;
        }
        // Anche senza limite, come chi vuole tutti i multipli; o cosi' vicino
        // che i primi passano prima dal filtro di Vicini.
        const uint64_t limite = giro % 10 == 9  ? UINT64_MAX
                                : giro % 3 == 0 ? inizio + caso() % (uint64_t(gruppo[0]) + 1)
                                                : inizio + caso() % (uint64_t(gruppo.back()) * 8);
        std::vector<uint32_t> attesiP;
        std::vector<uint64_t> attesiM;
        for (uint32_t p : gruppo) {
            const uint64_t m = MultiploAtteso(p, inizio);
            if (m < limite) {
                attesiP.push_back(p);
                attesiM.push_back(m);
            }
        }
        std::vector<decltype(&multipli::Scegli)> vie = {&multipli::Scegli, &multipli::ScegliScalare};
        if (isa::Presenti() & isa::AVX2) vie.push_back(&multipli::ScegliAvx2);
        for (auto scegli : vie) {
            std::vector<uint32_t> p(n + multipli::MARGINE);
            std::vector<uint64_t> m(n + multipli::MARGINE);
            const uint32_t q = scegli(gruppo.data(), uint32_t(n), inizio, limite, p.data(), m.data());
            p.resize(q);
            m.resize(q);
            ASSERT_EQ(p, attesiP) << "inizio " << inizio;
            ASSERT_EQ(m, attesiM) << "inizio " << inizio;
        }
    }
}

// Il filtro dei primi lontani tiene proprio quelli con il primo multiplo
// entro la distanza e sulla ruota, come li conta la divisione intera.
TEST(Multipli, ViciniComeLaDivisioneIntera) {
    std::mt19937_64 caso(13);
    std::vector<uint32_t> primi;
    for (uint64_t p : riferimento::PrimiTra(31, 100000)) primi.push_back(uint32_t(p));
    for (uint64_t p : riferimento::PrimiTraCertificati(463300000, 463411226)) primi.push_back(uint32_t(p));
    for (uint64_t p : riferimento::PrimiTraCertificati(2147480000, 2147483647)) primi.push_back(uint32_t(p));
    for (int giro = 0; giro < 300; ++giro) {
        const size_t n = 1 + caso() % 300, da = caso() % (primi.size() - n);
        const std::vector<uint32_t> gruppo(primi.begin() + std::ptrdiff_t(da), primi.begin() + std::ptrdiff_t(da + n));
        uint64_t inizio;
        switch (giro % 3) {
            case 0: inizio = (caso() >> 6) % (uint64_t(gruppo[0]) << 50); break;
            case 1: inizio = (caso() >> 30) * gruppo[n / 2] + caso() % 3 - 1; break;  // attorno a un multiplo
            default: inizio = caso() % 1000000000000; break;
        }
        const uint32_t entro = uint32_t(caso() % (uint64_t(gruppo.back()) + 2));
        std::vector<uint32_t> attesi;
        for (uint32_t p : gruppo) {
            const uint64_t distanza = (p - inizio % p) % p;
            if (distanza < entro && PrimoCon30(inizio + distanza)) attesi.push_back(p);
        }
        std::vector<decltype(&multipli::Vicini)> vie = {&multipli::Vicini, &multipli::ViciniScalare};
        if (isa::Presenti() & isa::AVX2) vie.push_back(&multipli::ViciniAvx2);
        for (auto vicini : vie) {
            std::vector<uint32_t> v(n + multipli::MARGINE);
            v.resize(vicini(gruppo.data(), uint32_t(n), inizio, entro, v.data()));
            ASSERT_EQ(v, attesi) << "inizio " << inizio << " entro " << entro;
        }
    }
}

// I colpi di una finestra: il multiplo da lo in poi (con k primo con 30) e
// il seguente sulla ruota, come li conta la divisione intera.
TEST(Multipli, ColpiComeLaDivisioneIntera) {
    std::mt19937_64 caso(11);
    const auto primi = riferimento::PrimiTra(1000003, 1200000);
    for (int giro = 0; giro < 200; ++giro) {
        std::vector<uint32_t> gruppo;
        std::vector<uint64_t> attesiM, attesiS;
        const uint64_t lo = giro % 2 ? caso() >> 6 : caso() % 100000000000000;
        for (size_t i = 0, n = 1 + caso() % 253; gruppo.size() < n && i < 100000; ++i) {
            const uint64_t p = primi[caso() % primi.size()];
            const uint64_t k = (lo + p - 1) / p;
            if (!PrimoCon30(k)) continue;
            uint64_t k2 = k + 1;
            while (!PrimoCon30(k2)) ++k2;
            gruppo.push_back(uint32_t(p));
            attesiM.push_back(k * p);
            attesiS.push_back(k2 * p);
        }
        std::vector<decltype(&multipli::Colpi)> vie = {&multipli::Colpi, &multipli::ColpiScalare};
        if (isa::Presenti() & isa::AVX2) vie.push_back(&multipli::ColpiAvx2);
        for (auto colpi : vie) {
            const size_t n = gruppo.size();
            std::vector<uint64_t> m(n + multipli::MARGINE), seguente(n + multipli::MARGINE);
            colpi(gruppo.data(), uint32_t(n), lo, m.data(), seguente.data());
            m.resize(n);
            seguente.resize(n);
            ASSERT_EQ(m, attesiM) << "lo " << lo;
            ASSERT_EQ(seguente, attesiS) << "lo " << lo;
        }
    }
}

TEST(Multipli, EstraiComeIBitUnoAUno) {
    std::mt19937_64 caso(9);
    std::vector<uint8_t> ruota(8 * 400);
    for (int giro = 0; giro < 20; ++giro) {
        // Parole piene, vuote e a caso.
        for (size_t i = 0; i < ruota.size(); ++i)
            ruota[i] = giro == 0 ? 0xff : giro == 1 ? 0 : uint8_t(caso() & caso());
        const uint64_t prima = caso() % 200, fine = prima + caso() % 200;
        std::vector<uint32_t> attesi;
        for (uint64_t b = 8 * prima; b < 8 * fine; ++b)
            for (uint64_t n = 30 * b; n < 30 * b + 30; ++n)
                if (Bit(n) >= 0 && (ruota[b] >> Bit(n) & 1)) attesi.push_back(uint32_t(n));
        std::vector<decltype(&multipli::Estrai)> vie = {&multipli::Estrai, &multipli::EstraiScalare};
        if (isa::Presenti() & isa::AVX2) vie.push_back(&multipli::EstraiAvx2);
        for (auto estrai : vie) {
            std::vector<uint32_t> v(64 * (fine - prima) + multipli::MARGINE);
            v.resize(estrai(ruota.data(), prima, fine, v.data()));
            ASSERT_EQ(v, attesi) << prima << ".." << fine;
        }
    }
}

// Un segmento come deve uscire dai secchi: cancellati i multipli p * k,
// k >= p, dei primi di (da, a].
std::vector<uint8_t> Atteso(uint64_t base, uint32_t lun, const std::vector<uint64_t>& primi) {
    std::vector<uint8_t> s(lun, 0xff);
    const uint64_t basso = 30 * base, alto = 30 * (base + lun);
    for (uint64_t p : primi)
        for (uint64_t m = std::max(p * p, (basso + p - 1) / p * p); m < alto; m += p)
            if (Bit(m) >= 0) s[m / 30 - base] &= uint8_t(~(1u << Bit(m)));
    return s;
}

struct Chiesta {
    uint64_t base;
    uint32_t lun;
    uint64_t a;
};

// Una serie di segmenti: le corse una dopo l'altra (sovrapposte di 667
// byte), salti dentro e oltre l'orizzonte, indietro, pezzi corti, e i
// primi che crescono fra un segmento e l'altro.
void ProvaSerie(uint64_t da, const std::vector<Chiesta>& serie) {
    Secchi secchi;
    std::vector<uint64_t> primi;
    uint64_t a = da;
    for (const Chiesta& c : serie) {
        SCOPED_TRACE(::testing::Message() << "segmento " << c.base << " +" << c.lun << " fino a " << c.a);
        std::vector<uint8_t> s(c.lun + 8, 0xff);
        secchi.Colpisci(s.data(), c.base, c.lun, da, c.a);
        s.resize(c.lun);
        if (c.a != a) primi = riferimento::PrimiTra(da + 1, a = c.a);
        ASSERT_EQ(s, Atteso(c.base, c.lun, primi));
    }
}

TEST(Secchi, SegmentiComeLaCancellazioneDiretta) {
    const uint64_t b = 10000000000000 / 30, f = parametri::BYTE_FINESTRA, l = parametri::BYTE_SEGMENTO;
    const uint64_t a = 3200000;
    ProvaSerie(1048573, {
                            {b, uint32_t(l), a},
                            {b + 33333, uint32_t(l), a},           // la corsa seguente
                            {b + 66667, uint32_t(l), a + 100000},  // e primi nuovi
                            {b + 66667 + 2 * 33333, uint32_t(l), a + 100000},  // un salto piccolo
                            {b + 140000, 10, a + 100000},
                            {b + 140005, 1000, a + 100000},  // dentro i ricordati
                            {(b / f + 3) * f, uint32_t(l), a + 150000},  // da un confine di finestra
                            {(b / f + 3) * f + l, uint32_t(l), a + 150000},
                            {b + 100 * f, uint32_t(l), a + 200000},  // oltre l'orizzonte
                            {b + 100 * f + 33333, uint32_t(l), a + 200000},
                            {b, uint32_t(l), a},  // indietro: da capo
                            {b + 33334, uint32_t(l), a},
                        });
}

// Molte corse consecutive: i secchi attraversano piu' passi.
TEST(Secchi, CorseOltrePiuOrizzonti) {
    const uint64_t ultimo = 10000000000000;
    std::vector<Chiesta> serie;
    for (int i = 0; i < 3 * int(parametri::FINESTRE_ORIZZONTE) / 2; ++i) {
        const uint64_t base = (ultimo + 1000000 * uint64_t(i) + 1) / 30;
        serie.push_back({base, parametri::BYTE_SEGMENTO, 3200000});
    }
    ProvaSerie(1048573, serie);
}

TEST(RiferimentoCertificato, ComeIlCrivelloSemplice) {
    for (uint64_t a : {0ull, 1000000ull, 1048000ull, 1000000000000ull, 1000000000000000ull})
        EXPECT_EQ(riferimento::PrimiTraCertificati(a, a + 100000), riferimento::PrimiTra(a, a + 100000)) << a;
    EXPECT_EQ(riferimento::PrimiTraCertificati(214748364799000000, 214748364799020000),
              riferimento::PrimiTraMillerRabin(214748364799000000, 214748364799020000));
}

}  // namespace
