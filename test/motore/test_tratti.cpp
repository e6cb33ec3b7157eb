// I tratti lunghi (primi --conta, --elenca) contro primesieve, un processo
// indipendente: uno stesso crivello per domande in fila, come le fa
// Interroga, che attraversano i segmenti, l'arrivo dei cesti e dei secchi,
// salti avanti e indietro, e la cima dei numeri.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ParametriCrivello.h"
#include "RiferimentoCertificato.h"
#include "Tratti.h"
#include "numeroGrande.h"

namespace {

const char* const PRIMESIEVE = "/usr/bin/primesieve";

std::string Primesieve(uint64_t a, uint64_t b, const char* opzione) {
    const std::string comando =
        std::string(PRIMESIEVE) + " " + std::to_string(a) + " " + std::to_string(b) + " " + opzione + " -q";
    FILE* f = ::popen(comando.c_str(), "r");
    EXPECT_NE(f, nullptr) << comando;
    if (!f) return {};
    std::string out;
    char buf[1 << 16];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    EXPECT_EQ(::pclose(f), 0) << comando;
    return out;
}

std::string Elenco(CrivelloTratti& c, int64_t a, int64_t b) {
    std::string s;
    c.Elenca(a, b, [&s](const uint64_t* v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) s += std::to_string(v[i]) + "\n";
        return true;
    });
    return s;
}

struct Caso {
    int64_t a, b;
    bool elenca;  // anche l'elenco, non solo il conto
};

}  // namespace

TEST(CrivelloTratti, DomandeInFilaComePrimesieve) {
    if (!std::filesystem::exists(PRIMESIEVE)) GTEST_SKIP() << "primesieve non installato";
    // 262144^2 = 68719476736: da li' i cesti; 2^50 = 1125899906842624: da
    // li' anche i secchi.
    const Caso tratti[] = {
        {0, 100000000, false},
        {0, 1, true},
        {97, 263, true},
        {68700000000, 68760000000, false},  // arrivano i cesti
        {68719000000, 68721000000, true},   // indietro, dentro il segmento
        {68721000001, 68740000000, true},   // di seguito
        {1000000000000000, 1000000200000000, false},
        {1000000200000001, 1000000210000000, true},
        {999999990000000, 1000000010000000, true},  // indietro oltre il segmento
        {1125899800000000, 1125900000000000, false},  // arrivano i secchi
        {1125899906842000, 1125899906843000, true},
        {1000000000000, 1000050000000, false},  // molto indietro
        {30000000000000000, 30000000020000000, false},
        {214748364790000000, 214748364799999999, false},  // la cima
        {214748364799990000, 214748364799999999, true},
    };
    CrivelloTratti c;
    for (const Caso& t : tratti) {
        SCOPED_TRACE(std::to_string(t.a) + " " + std::to_string(t.b));
        EXPECT_EQ(std::to_string(c.Conta(t.a, t.b)) + "\n", Primesieve(uint64_t(t.a), uint64_t(t.b), "-c"));
        if (t.elenca) {
            EXPECT_TRUE(Elenco(c, t.a, t.b) == Primesieve(uint64_t(t.a), uint64_t(t.b), "-p"));
        }
    }
}

// Lo stesso crivello a pezzi piccoli e contigui, che finiscono a caso dentro
// i segmenti: ogni pezzo contro Miller-Rabin.
TEST(CrivelloTratti, PezziContiguiComeMillerRabin) {
    CrivelloTratti c;
    for (const int64_t inizio : {int64_t(68719476736) - 5000000, int64_t(1125899906842624) - 5000000}) {
        int64_t a = inizio;
        for (int64_t passo : {1, 7, 29, 31, 1000, 250000, 3000000, 4000000, 17}) {
            const int64_t b = a + passo - 1;
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
            const auto attesi = riferimento::PrimiTraCertificati(uint64_t(a), uint64_t(b));
            EXPECT_EQ(c.Conta(a, b), int64_t(attesi.size()));
            std::vector<uint64_t> trovati;
            c.Elenca(a, b, [&](const uint64_t* v, std::size_t n) {
                trovati.insert(trovati.end(), v, v + n);
                return true;
            });
            EXPECT_EQ(trovati, attesi);
            a = b + 1;
        }
    }
}

// Tratti contigui che finiscono sui bordi dei segmenti (il primo comincia al
// byte del primo numero chiesto) e dei pezzi dei primi piccoli, ai due lati,
// da inizi dove arrivano i frequenti, i cesti e i secchi; ogni tratto contro
// primesieve, e il tutto da un crivello nuovo contro la loro somma.
TEST(CrivelloTratti, ContiAiBordiDeiSegmentiComePrimesieve) {
    if (!std::filesystem::exists(PRIMESIEVE)) GTEST_SKIP() << "primesieve non installato";
    constexpr int64_t SEGMENTO = 30 * int64_t(parametri::BYTE_SEGMENTO_TRATTI);
    constexpr int64_t PEZZO = 30 * int64_t(parametri::BYTE_PEZZO_CORTI);
    constexpr int64_t SROTOLATI =
        int64_t(parametri::LIMITE_SROTOLATO) * parametri::BYTE_SEGMENTO_TRATTI / parametri::BYTE_SEGMENTO / 2;
    constexpr int64_t FREQUENTI = int64_t(parametri::FREQUENTI_PER_BYTE) * parametri::BYTE_SEGMENTO_TRATTI;
    const int64_t fini[] = {PEZZO - 1,    PEZZO,       2 * PEZZO + 29, SEGMENTO - 2,    SEGMENTO - 1,
                            SEGMENTO,     2 * SEGMENTO - 1, 2 * SEGMENTO + 30, 3 * SEGMENTO - 31};
    const int64_t inizi[] = {
        0,
        1000000007,
        SROTOLATI * SROTOLATI - 2 * SEGMENTO + 11,                  // arrivano i frequenti
        FREQUENTI * FREQUENTI - SEGMENTO + 17,                           // e i cesti
        int64_t(parametri::LIMITE_CESTI) * parametri::LIMITE_CESTI - SEGMENTO - 13,  // e i secchi
        1000000000000000,
        numeroGrande::MASSIMO - 3 * SEGMENTO + 31,
    };
    for (const int64_t a : inizi) {
        CrivelloTratti c;
        int64_t da = a, somma = 0;
        for (const int64_t f : fini) {
            const int64_t b = a / 30 * 30 + f;
            SCOPED_TRACE(std::to_string(da) + " " + std::to_string(b));
            const std::string atteso = Primesieve(uint64_t(da), uint64_t(b), "-c");
            EXPECT_EQ(std::to_string(c.Conta(da, b)) + "\n", atteso);
            somma += std::stoll(atteso);
            da = b + 1;
        }
        CrivelloTratti nuovo;
        EXPECT_EQ(nuovo.Conta(a, da - 1), somma) << a;
    }
}
