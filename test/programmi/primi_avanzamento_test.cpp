// La riga di avanzamento di primi: la corsa mostrata e la sua pagina dai
// valori riferiti, anche fra due corse; i conti detti come si dicono; gli
// intervalli rimasti senza file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "primi_avanzamento.h"

namespace {

// Una corsa nel posto `posto` che riferisce come il motore: le pagine di un
// intervallo dallo stato `ultimo` fino alla `pagine`-esima (la prima non si
// riferisce).
void Corsa(Indicatore& indicatore, int posto, int64_t ultimo, int pagine) {
    auto p = indicatore.PerCorsa(posto);
    const int64_t inizio = ultimo == 0 ? 0 : ultimo + 1;
    p->IntervalloRivendicato(0, numeroGrande::Da64(inizio));
    for (int k = inizio == 0 ? 1 : 2; k <= pagine; ++k) {
        const int64_t finePagina = inizio == 0 ? 1000 * k : inizio + 1000 * k;
        p->ImpostaAvanzamento(0, numeroGrande::Da64(inizio), numeroGrande::Da64(ultimo + 1000000),
                              numeroGrande::Da64(finePagina % 1000000));
    }
}

TEST(RigaDiAvanzamento, IntervalloEPaginaDaiValoriRiferiti) {
    struct Caso {
        int64_t ultimo;
        int pagine;
        const char* atteso;
    };
    // Le ultime pagine ripetono i resti delle prime: la pagina non torna indietro.
    const Caso casi[] = {
        {1000000, 2, "intervallo 1000001-2000000, pagina 2 |"},
        {1000000, 512, "intervallo 1000001-2000000, pagina 512 |"},
        {1000000, 1000, "intervallo 1000001-2000000, pagina 1000 |"},
        {1000000, 1001, "intervallo 1000001-2000000, pagina 1001 |"},
        {0, 1, "primi base, pagina 1 |"},
        {0, 1000, "primi base, pagina 1000 |"},
        {0, 1001, "primi base, pagina 1001 |"},
    };
    for (const Caso& c : casi) {
        Indicatore indicatore(3, 1, false);
        Corsa(indicatore, 0, c.ultimo, c.pagine);
        const std::string riga = indicatore.Riga(200);
        EXPECT_NE(riga.find(c.atteso), std::string::npos) << riga;
        EXPECT_EQ(riga.find("primi: 0 corse finite su 3 |"), 0u) << riga;
    }
}

// Fra due corse la riga resta sull'ultima partita, e i conti si leggono bene.
TEST(RigaDiAvanzamento, FraDueCorseEConti) {
    Indicatore indicatore(2, 2, false);
    Corsa(indicatore, 0, 1000000, 1001);
    FineCorsa f;
    f.esito = Esito::Fatto;
    f.fileScritto = true;
    f.primiScritti = 70504;
    indicatore.CorsaFinita(0, f);
    std::string riga = indicatore.Riga(200);
    EXPECT_NE(riga.find("primi: 1 corsa finita su 2 | intervallo 1000001-2000000, pagina 1001 |"),
              std::string::npos)
        << riga;
    Corsa(indicatore, 1, 2000000, 7);
    riga = indicatore.Riga(200);
    EXPECT_NE(riga.find("intervallo 2000001-3000000, pagina 7 |"), std::string::npos) << riga;
    EXPECT_EQ(indicatore.SenzaFile(), (std::vector<int64_t>{2000001}));
    f.primiScritti = 67946;
    indicatore.CorsaFinita(1, f);
    EXPECT_TRUE(indicatore.SenzaFile().empty());
    EXPECT_EQ(indicatore.Riassunto().find("2 corse, 138450 primi scritti in "), 0u) << indicatore.Riassunto();
    // Su un terminale stretto la forma corta, e mai oltre le colonne.
    riga = indicatore.Riga(40);
    EXPECT_LE(riga.size(), 40u);
    EXPECT_EQ(riga.find("2/2 | da 2000001 pag. 7 |"), 0u) << riga;
}

// Una corsa fermata o fallita lascia il suo intervallo senza file; una
// rifiutata prima di rivendicare no, anche nel posto di una che l'ha scritto.
TEST(RigaDiAvanzamento, SenzaFileAncheDopoLaFine) {
    Indicatore indicatore(5, 2, false);
    FineCorsa scritta, fermata, rifiutata, senzaBase;
    scritta.esito = Esito::Fatto;
    scritta.fileScritto = true;
    senzaBase.esito = Esito::ErroreFile;  // il file c'e', i primi base no
    senzaBase.fileScritto = true;
    fermata.esito = Esito::Interrotta;
    fermata.rivendicato = true;
    rifiutata.esito = Esito::StatoNonValido;
    Corsa(indicatore, 0, 4000000, 1001);
    indicatore.CorsaFinita(0, scritta);
    indicatore.PerCorsa(0);
    indicatore.CorsaFinita(0, rifiutata);
    Corsa(indicatore, 1, 3000000, 1001);
    indicatore.CorsaFinita(1, senzaBase);
    EXPECT_TRUE(indicatore.SenzaFile().empty());
    Corsa(indicatore, 0, 5000000, 10);
    Corsa(indicatore, 1, 6000000, 10);
    indicatore.CorsaFinita(0, fermata);
    EXPECT_EQ(indicatore.SenzaFile(), (std::vector<int64_t>{5000001, 6000001}));
    // Il riassunto conta le corse che hanno scritto il loro file; la riga
    // quelle finite, comunque.
    EXPECT_NE(indicatore.Riassunto().find("2 corse,"), std::string::npos) << indicatore.Riassunto();
    EXPECT_NE(indicatore.Riga(200).find("primi: 4 corse finite su 5 | intervallo 6000001-7000000"),
              std::string::npos)
        << indicatore.Riga(200);
}

// La memoria va con i posti, non con le corse: -n 1000000000 non chiede
// nulla in piu' di -n 1.
TEST(RigaDiAvanzamento, TanteCorsePochiPosti) {
    Indicatore indicatore(1000000000, 2, false);
    for (int k = 0; k < 3; ++k) {
        Corsa(indicatore, k % 2, 1000000 * (k + 1), 1001);
        FineCorsa f;
        f.esito = Esito::Fatto;
        f.fileScritto = true;
        indicatore.CorsaFinita(k % 2, f);
    }
    EXPECT_EQ(indicatore.Riga(200).find("primi: 3 corse finite su 1000000000 | intervallo 3000001-4000000"), 0u)
        << indicatore.Riga(200);
}

}  // namespace
