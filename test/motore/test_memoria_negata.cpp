// La memoria negata a meta' di un lavoro non lascia a meta' quel che il
// processo condivide fra le corse, e un testo sbagliato non passa la prova
// prima del nome, ne' in una corsa ne' nella riparazione.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>

#include "Atteso.h"
#include "Crivello.h"
#include "Deposito.h"
#include "Interposte.h"
#include "Motore.h"
#include "ProvaDelTesto.h"
#include "RiferimentoCertificato.h"

namespace {

// Oltre 1.1 * 10^12 i divisori grandi stanno nei secchi del deposito.
constexpr int64_t INIZIO = 1000000000000001;
constexpr int PAGINE = 40;

std::vector<uint64_t> Pagina(Crivello& c, int64_t a) {
    std::vector<uint64_t> primi;
    c.Pagina(a, a + 999, primi);
    return primi;
}

// Tiene fuori dal deposito i secchi e i tenuti lasciati dalle prove di
// prima: il crivello della prova ne fa di nuovi, con le loro pagine grandi
// da mmap, e quello dopo riprende proprio i suoi. Nessun processo ne lascia
// 64.
class DepositoVuoto {
public:
    DepositoVuoto() {
        for (auto& s : secchi) s = deposito::Prendi(0, 0);
        for (auto& t : tenuti) t = deposito::PrendiTenuti(0);
    }
    ~DepositoVuoto() {
        for (auto& s : secchi) deposito::Rendi(std::move(s));
        for (auto& t : tenuti) deposito::Rendi(std::move(t));
    }

private:
    std::unique_ptr<Secchi> secchi[64];
    std::unique_ptr<Setaccio::Tenuti> tenuti[64];
};

// Un mmap su `k` fallisce (memoria::Prendi: i tenuti, i secchi, la scorta)
// mentre un crivello lavora; il crivello seguente prende dal deposito i
// tenuti e i secchi lasciati dal primo, e le sue pagine devono essere
// giuste. Con i secchi rimessi nel deposito a meta', vi passavano dei
// composti.
TEST(MemoriaNegata, IlDepositoNonRendeSecchiAMeta) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sotto ThreadSanitizer mmap non passa dal guastatore";
#endif
    int fallite = 0;
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("mmap numero " + std::to_string(k));
        const int64_t inizio = INIZIO + int64_t(k) * 100000000;
        DepositoVuoto vuoto;
        {
            int chiamate = 0;
            interposte::Con regola([&chiamate, k](const interposte::Chiamata& c) {
                return std::string_view(c.funzione) == "mmap" && ++chiamate == k ? ENOMEM : 0;
            });
            Crivello c({2});
            try {
                for (int p = 0; p < PAGINE; ++p) Pagina(c, inizio + 1000 * p);
            } catch (const std::bad_alloc&) {
                ++fallite;
            }
        }
        Crivello c({2});
        for (int p = 0; p < PAGINE; ++p) {
            const int64_t a = inizio + 1000 * p;
            ASSERT_EQ(Pagina(c, a), riferimento::PrimiTraCertificati(uint64_t(a), uint64_t(a) + 999)) << a;
        }
    }
    EXPECT_GT(fallite, 0) << "nessun mmap e' fallito a meta' di un crivello";
}

// La riparazione passa dalla stessa prova delle corse: con un mmap negato
// a meta' di una riparazione, quella dopo (che riprende i secchi dal
// deposito) da' al file il testo esatto, o non gli da' nulla e lo dice.
TEST(MemoriaNegata, LaRiparazioneNonNominaUnTestoSbagliato) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sotto ThreadSanitizer mmap non passa dal guastatore";
#endif
    riferimento::CartellaTemporanea cartella;
    int fallite = 0;
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("mmap numero " + std::to_string(k));
        const int64_t indice = (INIZIO - 1) / 1000000 + k * 100;
        const uint64_t inizio = uint64_t(intervalli::Inizio(indice));
        DepositoVuoto vuoto;
        int errore = 0;
        std::optional<controllo::Difetto> d;
        {
            int chiamate = 0;
            interposte::Con regola([&chiamate, k](const interposte::Chiamata& c) {
                return std::string_view(c.funzione) == "mmap" && ++chiamate == k ? ENOMEM : 0;
            });
            try {
                d = esame::Verifica(indice, true, errore);
            } catch (const std::bad_alloc&) {
                ++fallite;
            }
        }
        if (!std::filesystem::exists(atteso::Nome(inizio))) d = esame::Verifica(indice, true, errore);
        // Rifatto, e allora esatto; o non giudicato, e allora non toccato.
        if (std::filesystem::exists(atteso::Nome(inizio))) {
            EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", inizio));
        } else {
            EXPECT_FALSE(d.has_value()) << errore;
        }
    }
    EXPECT_GT(fallite, 0) << "nessun mmap e' fallito a meta' di una riparazione";
}

// La prova prima del nome, su un testo giusto e su testi guastati: a ogni
// riga un guasto che una corsa a meta' potrebbe lasciare.
TEST(MemoriaNegata, LaProvaRifiutaUnTestoSbagliato) {
    const uint64_t inizio = 1000001;
    const std::string giusto = atteso::File(inizio);
    const uint64_t ultimo = atteso::Primi(inizio).back();
    const uint64_t fine = atteso::FineUltimaPagina(inizio - 1);
    const auto conUno = [&giusto](uint64_t vecchio, const std::string& nuovo) {
        std::string t = giusto;
        const std::string v = std::to_string(vecchio);
        return t.replace(t.find(v), v.size(), nuovo);
    };
    // Composti in ogni posto: tutti i dispari dell'intervallo.
    std::string dispari;
    for (uint64_t n = inizio; n < inizio + 4000; n += 2) dispari += std::to_string(n) + "\t";
    const struct {
        const char* caso;
        std::string testo;
        uint64_t divisoriFino;
        bool passa;
    } casi[] = {
        {"giusto", giusto, 1414, true},
        {"divisori sotto la radice dell'ultimo", giusto, 1413, false},
        {"il primo composto (101 * 9901)", conUno(1000003, "1000001"), 1414, false},
        {"l'ultimo pari", conUno(ultimo, std::to_string(ultimo - 1)), 1414, false},
        {"composti dappertutto", dispari, 1414, false},
        {"un numero prima dell'intervallo", conUno(1000003, "999983"), 1414, false},
        {"un primo dopo l'ultima pagina", giusto + "2001037\t", 1415, false},
        {"vuoto", "", 1414, false},
        {"un numero che non si legge", conUno(1000003, "1x00003"), 1414, false},
    };
    ASSERT_EQ(fine, 2001001u);
    for (const auto& c : casi)
        EXPECT_EQ(prova::Passa(c.testo, inizio, fine, c.divisoriFino), c.passa) << c.caso;
}

}  // namespace
