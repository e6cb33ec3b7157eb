// La riga di avanzamento di primi con due corse che riferiscono insieme: la
// corsa mostrata, e i numeri fatti che danno la velocita' della riga finale.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

#include "primi_avanzamento.h"

namespace {

// Lo stderr del processo in un file, finche' vive.
class StderrSuFile {
public:
    StderrSuFile() : file(std::tmpfile()), vecchio(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        ::dup2(::fileno(file), STDERR_FILENO);
    }
    ~StderrSuFile() {
        ::dup2(vecchio, STDERR_FILENO);
        ::close(vecchio);
        std::fclose(file);
    }
    std::string Testo() {
        std::string t;
        std::rewind(file);
        for (int c; (c = std::fgetc(file)) != EOF;) t += char(c);
        return t;
    }

private:
    std::FILE* file;
    int vecchio;
};

void Riferisci(Indicatore& indicatore, int corsa, int64_t inizio, int volte) {
    auto p = indicatore.PerCorsa(corsa);
    const numeroGrande a = numeroGrande::Da64(inizio), b = numeroGrande::Da64(inizio + 999999);
    for (int i = 0; i < volte; ++i) p->ImpostaAvanzamento(corsa, a, b, numeroGrande(0));
}

TEST(RigaDiAvanzamento, DueCorseInsieme) {
    StderrSuFile err;
    const auto inizio = std::chrono::steady_clock::now();
    {
        Indicatore indicatore(3, true);
        indicatore.CorsaIniziata(0);
        indicatore.CorsaIniziata(1);
        std::thread a([&] { Riferisci(indicatore, 0, 1000001, 300); });
        std::thread b([&] { Riferisci(indicatore, 1, 2000001, 500); });
        a.join();
        b.join();
        // Almeno un ridisegno con le due corse in corso, poi una finisce.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        indicatore.CorsaFinita(1);
        indicatore.Termina();
    }
    const double secondi =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    const std::string testo = err.Testo();

    // Senza terminale la riga e' di 80 colonne: la forma corta. Si mostra
    // la corsa con piu' resoconti (500: pagina 501, la prima non ne ha).
    EXPECT_NE(testo.find("corse 0/3 | da 2000001 pag. 501 |"), std::string::npos) << testo;

    // Gli 800 resoconti sono 800.000 numeri, anche dopo la fine di una corsa.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(testo, m,
                                  std::regex(R"(primi: 1 corse finite su 3 in (\d+),(\d) s, (\d+),(\d) milioni)")))
        << testo;
    const double s = std::stod(m[1].str() + "." + m[2].str());
    const double velocita = std::stod(m[3].str() + "." + m[4].str());
    ASSERT_GE(s, 1.0);
    EXPECT_LE(s, secondi + 0.05);
    // Ogni valore stampato e' arrotondato a un decimale.
    EXPECT_NEAR(velocita * s, 0.8, 0.05 * s + 0.05 * velocita + 0.01) << testo;
}

}  // namespace
