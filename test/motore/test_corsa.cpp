// Le corse intere: rivendicazione, primi base, pagine, resoconti, file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Frasi.h"
#include "AiutiCorsa.h"
#include "Attese.h"
#include "Fermata.h"
#include "Limite.h"
#include "NumeriPrimi.h"
#include "Resoconti.h"
#include "Riferimento.h"

namespace {

using aiuti::Registratore;
using aiuti::Resoconto;
using aiuti::ResocontiIntervallo;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

// Una corsa come la fa partire il menu, con un registratore come proprietario.
std::shared_ptr<Registratore> Corsa() {
    auto r = std::make_shared<Registratore>();
    CalcolaIntervallo(r);
    return r;
}

Esito EsitoDi(const std::shared_ptr<Registratore>& r) {
    auto fini = r->Fini();
    return fini.size() == 1 ? fini[0].esito : Esito::InCorso;
}

std::vector<uint64_t> NumeriDelFile(const std::string& nome) {
    std::vector<uint64_t> v;
    std::string testo = LeggiFile(nome), campo;
    for (char c : testo) {
        if (c == '\t') {
            v.push_back(std::stoull(campo));
            campo.clear();
        } else if (c != '\n') {
            campo += c;
        }
    }
    return v;
}

std::vector<Resoconto> ResocontiBase(int numero, int64_t ultimo) {
    std::vector<Resoconto> r;
    for (int64_t fine = 1000; fine <= 1001000; fine += 1000) r.push_back({numero, 0, ultimo + 1000000, fine % 1000000});
    return r;
}

// In memoria (tmpfs) la rivendicazione finisce senza thread d'aiuto: le
// stesse corse, gli stessi resoconti dopo il nome, gli stessi file.
TEST(Corsa, InMemoriaComeSulDisco) {
    if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "niente /dev/shm";
    riferimento::CartellaTemporanea cartella("/dev/shm");
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    std::vector<std::thread> corse;
    std::vector<std::shared_ptr<Registratore>> registri(4);
    for (auto& r : registri) {
        r = std::make_shared<Registratore>();
        r->prima = [](const Resoconto& x) {
            // Nessun resoconto prima che lo stato mostri la rivendicazione.
            EXPECT_GE(std::stoll(LeggiFile("ultimo.txt")), x.fine);
        };
        corse.emplace_back([r] { CalcolaIntervallo(r); });
    }
    for (auto& t : corse) t.join();
    EXPECT_EQ(LeggiFile("ultimo.txt"), "5000000");
    for (uint64_t u = 1000000; u < 5000000; u += 1000000) EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", u + 1)) << u;
    for (const auto& r : registri) {
        ASSERT_EQ(r->Fini().size(), 1u);
        EXPECT_EQ(r->Fini()[0].esito, Esito::Fatto);
        const int64_t ultimo = r->Fini()[0].inizio - 1;
        EXPECT_TRUE(r->Resoconti() ==
                    ResocontiIntervallo(0, ultimo, int64_t(atteso::FineUltimaPagina(uint64_t(ultimo)))));
    }
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// Le prime tre corse in una cartella vuota.
TEST(Corsa, TrePrimeCorse) {
    riferimento::CartellaTemporanea cartella;
    std::string statoAlPrimoResoconto;
    auto osserva = [&](std::shared_ptr<Registratore> r) {
        statoAlPrimoResoconto.clear();
        r->prima = [&](const Resoconto&) {
            if (statoAlPrimoResoconto.empty()) statoAlPrimoResoconto = LeggiFile("ultimo.txt");
        };
        CalcolaIntervallo(r);
        return r;
    };

    // 1: i primi base.
    auto r1 = osserva(std::make_shared<Registratore>());
    EXPECT_EQ(EsitoDi(r1), Esito::Fatto);
    EXPECT_EQ(statoAlPrimoResoconto, "1000000");
    EXPECT_EQ(LeggiFile("ultimo.txt"), "1000000");
    EXPECT_EQ(atteso::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt"}));
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == atteso::File(0)) << "primi base diversi";
    auto base = NumeriDelFile("numeriPrimi0.txt");
    EXPECT_EQ(base.size(), 78573u);
    EXPECT_EQ(base.front(), 2u);
    EXPECT_EQ(base.back(), 1000999u);
    EXPECT_TRUE(r1->Resoconti() == ResocontiBase(0, 0)) << r1->Resoconti().size() << " resoconti";

    // 2: da 1000001, con i primi base letti.
    auto r2 = osserva(std::make_shared<Registratore>());
    EXPECT_EQ(EsitoDi(r2), Esito::Fatto);
    EXPECT_EQ(r2->Fini()[0].inizio, 1000001);
    EXPECT_EQ(statoAlPrimoResoconto, "2000000");
    EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
    auto secondo = NumeriDelFile(atteso::Nome(1000001));
    EXPECT_EQ(secondo.size(), 70504u);
    EXPECT_EQ(secondo.front(), 1000003u);
    EXPECT_EQ(secondo.back(), 2000989u);
    EXPECT_EQ(std::count_if(secondo.begin(), secondo.end(), [](uint64_t p) { return p > 2000000; }), 69);
    auto attesi2 = ResocontiIntervallo(0, 1000000, 2001001);
    ASSERT_EQ(attesi2.size(), 1000u);
    EXPECT_EQ(attesi2[997].avanzamento, 999001);
    EXPECT_EQ(attesi2[998].avanzamento, 1);
    EXPECT_EQ(attesi2[999].avanzamento, 1001);
    EXPECT_TRUE(r2->Resoconti() == attesi2) << r2->Resoconti().size() << " resoconti";

    // 3: da 2000001; i suoi primi 69 sono gli ultimi 69 del file prima.
    auto r3 = osserva(std::make_shared<Registratore>());
    EXPECT_EQ(EsitoDi(r3), Esito::Fatto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 2000001));
    auto terzo = NumeriDelFile(atteso::Nome(2000001));
    EXPECT_EQ(terzo.size(), 67946u);
    EXPECT_EQ(terzo.front(), 2000003u);
    EXPECT_EQ(terzo.back(), 3001001u);
    EXPECT_TRUE(std::equal(terzo.begin(), terzo.begin() + 69, secondo.end() - 69));
    EXPECT_EQ(r3->Resoconti().size(), 1000u);

    EXPECT_EQ(atteso::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt", atteso::Nome(1000001),
                                                             atteso::Nome(2000001)}));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
    EXPECT_TRUE(aiuti::Lacune().empty());
}

TEST(Corsa, NumeroDellaCorsaNeiResoconti) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    auto r = std::make_shared<Registratore>();
    NumeriPrimi motore(7);
    motore.ImpostaProprietario(r);
    motore.Esegui();
    EXPECT_EQ(motore.OttieniEsito(), Esito::Fatto);
    EXPECT_EQ(motore.OttieniNumeroIntervallo(), 7);
    EXPECT_EQ(motore.OttieniInizioIntervallo().Intero64(), 1000001);
    EXPECT_EQ(motore.OttieniFineIntervallo().Intero64(), 2000000);
    EXPECT_EQ(motore.OttieniAvanzamento().Intero64(), 1001);
    EXPECT_TRUE(r->Resoconti() == ResocontiIntervallo(7, 1000000, 2001001));
    EXPECT_EQ(motore.testa, nullptr);
    EXPECT_EQ(motore.coda, nullptr);
}

// Due corse in due thread, dallo stato 1000000 con i primi base gia' scritti:
// ciascuna rivendica uno dei due intervalli seguenti, ne scrive il file
// esatto e riferisce solo del suo.
TEST(Corsa, DueCorseInsiemeIntervalliConsecutivi) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    std::shared_ptr<Registratore> a, b;
    std::thread ta([&] { a = Corsa(); });
    std::thread tb([&] { b = Corsa(); });
    ta.join();
    tb.join();
    EXPECT_EQ(EsitoDi(a), Esito::Fatto);
    EXPECT_EQ(EsitoDi(b), Esito::Fatto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 2000001));
    std::set<int64_t> inizi;
    for (auto& r : {a, b}) {
        auto res = r->Resoconti();
        ASSERT_EQ(res.size(), 1000u);
        EXPECT_TRUE(res == ResocontiIntervallo(0, res[0].inizio - 1, res[0].inizio - 1 + 1001001));
        inizi.insert(res[0].inizio);
    }
    EXPECT_EQ(inizi, (std::set<int64_t>{1000001, 2000001}));
}

// La seconda corsa rivendica mentre la prima calcola i primi base: li
// aspetta e li legge, senza scriverne una seconda copia.
TEST(Corsa, AspettaIPrimiBaseCheUnAltraCalcola) {
    riferimento::CartellaTemporanea cartella;
    auto prima = std::make_shared<Registratore>();
    std::thread seconda;
    std::atomic<pid_t> threadSeconda{0};
    std::shared_ptr<Registratore> b;
    bool partita = false;
    prima->prima = [&](const Resoconto&) {
        if (partita) return;
        partita = true;
        seconda = std::thread([&] {
            threadSeconda = gettid();
            b = Corsa();
        });
        EXPECT_TRUE(attese::Entro([] { return LeggiFile("ultimo.txt") == "2000000"; }))
            << "la seconda corsa non rivendica";
        // Rivendicato, la seconda cerca i primi base e si ferma ad aspettarli.
        EXPECT_TRUE(attese::Entro([&] { return attese::ThreadInAttesa(threadSeconda); }))
            << "la seconda corsa non aspetta i primi base";
    };
    CalcolaIntervallo(prima);
    seconda.join();
    EXPECT_EQ(EsitoDi(prima), Esito::Fatto);
    EXPECT_EQ(EsitoDi(b), Esito::Fatto);
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == atteso::File(0)) << "primi base scritti due volte?";
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
    EXPECT_TRUE(b->Resoconti() == ResocontiIntervallo(0, 1000000, 2001001));
}

// Una lista base assente o non intera: la corsa calcola i primi da se'; se
// il file manca lo scrive, se c'e' non lo tocca.
TEST(Corsa, ListaBaseAssenteONonIntera) {
    std::string composto = atteso::File(0);
    composto.replace(composto.find("\t997\t"), 5, "\t999\t");
    const struct {
        const char* nome;
        bool presente;
        std::string testo;
    } casi[] = {
        {"assente", false, ""},
        {"vuota", true, ""},
        {"a meta'", true, atteso::File(0).substr(0, atteso::File(0).size() / 2)},
        {"doppia", true, atteso::File(0) + atteso::File(0)},
        {"un composto al posto di un primo", true, composto},
    };
    for (const auto& c : casi) {
        riferimento::CartellaTemporanea cartella;
        if (c.presente) ScriviFile("numeriPrimi0.txt", c.testo);
        ScriviFile("ultimo.txt", "1000000");
        auto r = Corsa();
        EXPECT_EQ(EsitoDi(r), Esito::Fatto) << c.nome;
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001)) << c.nome;
        EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == (c.presente ? c.testo : atteso::File(0))) << c.nome;
        EXPECT_TRUE(r->Resoconti() == ResocontiIntervallo(0, 1000000, 2001001)) << c.nome;
        EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");
    }
}

// Una corsa legge del file dei primi base solo l'inizio che le serve. Un file
// guasto piu' avanti, o a qualunque punto dove servirebbe, non deve mai
// togliere divisori: il file dell'intervallo resta esatto e la lista base
// intatta, a ogni altezza (fino alla radice 1414, 316229, oltre i primi base).
TEST(Corsa, ListaBaseGuastaAQualunqueAltezza) {
    auto senza = [](uint64_t da, uint64_t a) {
        std::vector<uint64_t> primi = riferimento::PrimiTra(2, 1000999), tenuti;
        for (uint64_t p : primi)
            if (p < da || p > a) tenuti.push_back(p);
        return riferimento::FormatoFile(tenuti);
    };
    std::string compostoInFondo = atteso::File(0);
    compostoInFondo.replace(compostoInFondo.rfind("\t1000999\t"), 9, "\t1000997\t");
    const struct {
        const char* nome;
        std::string testo;
    } guasti[] = {
        {"esatta", atteso::File(0)},
        {"un composto in fondo", compostoInFondo},
        {"tagliata a tre quarti", atteso::File(0).substr(0, atteso::File(0).size() * 3 / 4)},
        {"senza i primi fra 1000 e 1414", senza(1000, 1414)},
        {"senza i primi fra 70000 e 80000", senza(70000, 80000)},
        {"senza i primi fra 300000 e 316300", senza(300000, 316300)},
        {"doppia", atteso::File(0) + atteso::File(0)},
    };
    for (uint64_t stato : {uint64_t(1000000), uint64_t(100000000000), uint64_t(1002000000000)}) {
        for (const auto& g : guasti) {
            riferimento::CartellaTemporanea cartella;
            ScriviFile("numeriPrimi0.txt", g.testo);
            ScriviFile("ultimo.txt", std::to_string(stato));
            EXPECT_EQ(EsitoDi(Corsa()), Esito::Fatto) << g.nome << " da " << stato;
            EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", stato + 1)) << g.nome << " da " << stato;
            EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == g.testo) << g.nome << " da " << stato;
        }
    }
}

// Le corse dello stesso processo prendono i primi base da una copia: la
// copia non deve nascondere un file tolto (va riscritto) ne' far toccare un
// file cambiato.
TEST(Corsa, CopiaDeiPrimiBaseNelProcesso) {
    std::string composto = atteso::File(0);
    composto.replace(composto.find("\t997\t"), 5, "\t999\t");
    riferimento::CartellaTemporanea cartella;
    ASSERT_EQ(EsitoDi(Corsa()), Esito::Fatto);
    ASSERT_EQ(EsitoDi(Corsa()), Esito::Fatto);  // qui nasce la copia

    std::filesystem::remove("numeriPrimi0.txt");
    EXPECT_EQ(EsitoDi(Corsa()), Esito::Fatto);
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == atteso::File(0));

    ScriviFile("numeriPrimi0.txt", composto);
    EXPECT_EQ(EsitoDi(Corsa()), Esito::Fatto);
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == composto);

    for (uint64_t ultimo : {1000000, 2000000, 3000000})
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", ultimo + 1)) << ultimo;
    EXPECT_EQ(LeggiFile("ultimo.txt"), "4000000");
}

// Nella stessa cartella e nello stesso processo le corse salgono: la copia
// controllata per le prime non basta alle seguenti, che ricontrollano il
// file piu' avanti e trovano il guasto dove comincia a servire.
TEST(Corsa, CopiaDeiPrimiBaseCheNonBastaPiu) {
    std::vector<uint64_t> tenuti;
    for (uint64_t p : riferimento::PrimiTra(2, 1000999))
        if (p < 9000 || p > 9100) tenuti.push_back(p);
    const std::string guasta = riferimento::FormatoFile(tenuti);
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", guasta);
    for (uint64_t stato : {uint64_t(1000000), uint64_t(100000000), uint64_t(3000000), uint64_t(1000000000000)}) {
        ScriviFile("ultimo.txt", std::to_string(stato));
        EXPECT_EQ(EsitoDi(Corsa()), Esito::Fatto) << stato;
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", stato + 1)) << stato;
    }
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == guasta);
}

// Oltre 1001998998001 i primi base non bastano piu': il crivello estende i
// divisori e il file resta esatto.
TEST(Corsa, InizioAltoOltreIPrimiBase) {
    for (uint64_t stato : {uint64_t(1002000000000), uint64_t(1000000000000000)}) {
        riferimento::CartellaTemporanea cartella;
        ScriviFile("numeriPrimi0.txt", atteso::File(0));
        ScriviFile("ultimo.txt", std::to_string(stato));
        auto r = Corsa();
        EXPECT_EQ(EsitoDi(r), Esito::Fatto) << stato;
        EXPECT_EQ(LeggiFile("ultimo.txt"), std::to_string(stato + 1000000));
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", stato + 1)) << stato;
    }
}

// La corsa piu' alta che si puo' fare: dallo stato 214748364798000000.
// Riferimento: Miller-Rabin su ogni numero.
TEST(Corsa, InCimaAllIntervallo) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    const int64_t stato = 214748364798000000;
    ScriviFile("ultimo.txt", std::to_string(stato));
    auto r = Corsa();
    ASSERT_EQ(EsitoDi(r), Esito::Fatto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "214748364799000000");
    std::vector<uint64_t> attesi;
    for (int64_t n = stato + 1; n <= limite::FineUltimaPagina(stato); ++n)
        if (limite::Primo(uint64_t(n))) attesi.push_back(uint64_t(n));
    EXPECT_GE(attesi.back(), uint64_t(stato) + 1000000);
    EXPECT_TRUE(LeggiFile(atteso::Nome(stato + 1)) == riferimento::FormatoFile(attesi));
    EXPECT_TRUE(r->Resoconti() == ResocontiIntervallo(0, stato, limite::FineUltimaPagina(stato)));
}

// ---- La fine dell'intervallo ----

TEST(Limite, PrimoUgualeAlCrivelloDiRiferimento) {
    for (uint64_t inizio : {uint64_t(0), uint64_t(1000000000000), uint64_t(4294967296) - 5000}) {
        auto primi = riferimento::PrimiTra(inizio, inizio + 5000);
        std::set<uint64_t> attesi(primi.begin(), primi.end());
        for (uint64_t n = inizio; n <= inizio + 5000; ++n) ASSERT_EQ(limite::Primo(n), attesi.count(n) == 1) << n;
    }
    EXPECT_TRUE(limite::Primo(2305843009213693951ULL));   // 2^61 - 1
    EXPECT_FALSE(limite::Primo(3215031751ULL));           // pseudoprimo forte per 2, 3, 5, 7
    EXPECT_FALSE(limite::Primo(3825123056546413051ULL));  // pseudoprimo forte fino alla base 23
    EXPECT_TRUE(limite::Primo(214748364799999981ULL));    // l'ultimo primo entro il massimo
}

// Le pagine di una corsa finiscono a ultimo+1+1000k; l'ultima e' quella del
// primo >= ultimo+1000000, e non va oltre 214748364799999999. In cima
// all'intervallo l'ultimo primo e' 214748364799999981.
TEST(Limite, FineUltimaPagina) {
    struct Caso {
        int64_t ultimo, atteso;
    } casi[] = {
        {0, 1001001},
        {5, 1001006},
        {1000000, 2001001},
        {2000000, 3001001},
        {1002000000000, 1002001001001},
        {1000000000000000, 1000000001001001},
        {214748364798999981, 214748364799999982},  // la piu' alta che si puo' fare
        {214748364798999980, 214748364799999981},
        {214748364798999982, -1},
        {214748364798999979, -1},  // 1001 pagine: l'ultima passerebbe il massimo
        {214748364799000000, -1},
        {214748364799999999, -1},
    };
    for (const auto& c : casi) EXPECT_EQ(limite::FineUltimaPagina(c.ultimo), c.atteso) << c.ultimo;
}

// Uno stato oltre il massimo, o che non lascia un intervallo intero entro
// il massimo: niente rivendicato, niente scritto.
TEST(Limite, StatoOltreIlMassimoRifiutato) {
    const char* stati[] = {
        "214748364799000000",          // l'intervallo passerebbe il massimo
        "214748364800000000",          // oltre il massimo: in 32 bit diventerebbe negativo
        "999999999999999999000000",    // non sta nemmeno in 64 bit
        "18446744073709551616000000",  // 2^64 * 10^6: avvolto darebbe un valore piccolo
    };
    for (const char* stato : stati) {
        riferimento::CartellaTemporanea cartella;
        ScriviFile("ultimo.txt", stato);
        ScriviFile("numeriPrimi0.txt", atteso::File(0));
        auto r = Corsa();
        EXPECT_EQ(EsitoDi(r), Esito::FuoriIntervallo) << stato;
        EXPECT_EQ(LeggiFile("ultimo.txt"), stato);
        EXPECT_EQ(atteso::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt"})) << stato;
        EXPECT_TRUE(r->Resoconti().empty());
    }
}

// ---- Piu' processi nella stessa cartella ----

// Il blocco consultivo di ".ultimo.lock" ferma la rivendicazione: chi lo
// tiene (un altro processo) la fa aspettare.
TEST(Rivendicazione, AspettaIlBloccoDiUnAltro) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    int fd = open(".ultimo.lock", O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    std::shared_ptr<Registratore> r;
    std::atomic<pid_t> threadCorsa{0};
    std::thread corsa([&] {
        threadCorsa = gettid();
        r = Corsa();
    });
    // La corsa aspetta il blocco quando ha aperto il file anche lei, e dorme.
    EXPECT_TRUE(attese::Entro([&] {
        return attese::Aperture(getpid(), ".ultimo.lock") >= 2 && attese::ThreadInAttesa(threadCorsa);
    })) << "la corsa non si ferma al blocco";
    EXPECT_EQ(LeggiFile("ultimo.txt"), "1000000");
    ScriviFile("ultimo.txt", "4000000");  // come lo lascerebbe l'altro
    close(fd);
    corsa.join();
    EXPECT_EQ(EsitoDi(r), Esito::Fatto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "5000000");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 4000001));
}

// Quattro processi, due corse ciascuno, tutti insieme: otto intervalli
// diversi e consecutivi.
TEST(Rivendicazione, ProcessiInsiemeIntervalliDiversi) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    std::vector<pid_t> figli;
    for (int i = 0; i < 4; ++i) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Tutti partono insieme, quando il padre chiude la pipe.
            close(via[1]);
            char c;
            while (read(via[0], &c, 1) > 0) {
            }
            NumeriPrimi a, b;
            std::thread t([&] { a.Esegui(); });
            b.Esegui();
            t.join();
            _exit(a.OttieniEsito() == Esito::Fatto && b.OttieniEsito() == Esito::Fatto ? 0 : 1);
        }
        figli.push_back(pid);
    }
    close(via[0]);
    close(via[1]);
    for (pid_t pid : figli) {
        int stato = -1;
        waitpid(pid, &stato, 0);
        EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);
    }
    EXPECT_EQ(LeggiFile("ultimo.txt"), "9000000");
    for (uint64_t ultimo = 1000000; ultimo < 9000000; ultimo += 1000000)
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", ultimo + 1)) << ultimo;
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// Lo stesso motore due volte: la fine della seconda corsa, rifiutata, non
// porta l'intervallo della prima.
TEST(Corsa, SecondaCorsaRifiutataSenzaIntervalloVecchio) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    NumeriPrimi n;
    n.Esegui();
    ASSERT_EQ(n.Fine().esito, Esito::Fatto);
    EXPECT_EQ(n.Fine().inizioIntervallo.Intero64(), 1000001);
    ScriviFile("ultimo.txt", "2000000x");
    n.Esegui();
    EXPECT_EQ(n.Fine().esito, Esito::StatoNonValido);
    EXPECT_EQ(n.Fine().inizioIntervallo.Intero64(), 0);
}

// Chi guarda la corsa decide, sotto il blocco, se l'intervallo le tocca: il
// rifiuto non lascia nulla, nemmeno lo stato avanti; la concessione vede
// l'inizio giusto con lo stato ancora quello di prima.
TEST(Rivendicazione, IntervalloConcessoONo) {
    namespace fs = std::filesystem;
    class Concede : public Registratore {
    public:
        explicit Concede(bool si) : si(si) {}
        bool ConcedeIntervallo(int, numeroGrande inizio) override {
            chiesti.push_back(inizio.Intero64());
            statoAllaDomanda = fs::exists("ultimo.txt") ? LeggiFile("ultimo.txt") : "-";
            return si;
        }
        void IntervalloRivendicato(int, numeroGrande) override { rivendicato = true; }
        const bool si;
        std::vector<int64_t> chiesti;
        std::string statoAllaDomanda;
        bool rivendicato = false;
    };
    const struct {
        const char* stato;  // nullptr: la cartella e' nuova
        bool si;
        int64_t inizio;
        Esito esito;
        const char* dopo;
    } casi[] = {
        {nullptr, false, 0, Esito::Interrotta, "-"},
        {"1000000", false, 1000001, Esito::Interrotta, "1000000"},
        {nullptr, true, 0, Esito::Fatto, "1000000"},
        {"1000000", true, 1000001, Esito::Fatto, "2000000"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.stato ? c.stato : "nuova") + (c.si ? " si" : " no"));
        riferimento::CartellaTemporanea cartella;
        if (c.stato) {
            ScriviFile("numeriPrimi0.txt", atteso::File(0));
            ScriviFile("ultimo.txt", c.stato);
        }
        const auto prima = atteso::FileVisibili();
        auto r = std::make_shared<Concede>(c.si);
        CalcolaIntervallo(r);
        EXPECT_EQ(EsitoDi(r), c.esito);
        EXPECT_EQ(r->chiesti, std::vector<int64_t>{c.inizio});
        EXPECT_EQ(r->statoAllaDomanda, c.stato ? c.stato : "-");
        EXPECT_EQ(r->rivendicato, c.si);
        EXPECT_EQ(fs::exists("ultimo.txt") ? LeggiFile("ultimo.txt") : "-", c.dopo);
        if (!c.si) {
            EXPECT_EQ(atteso::FileVisibili(), prima);
        }
        EXPECT_TRUE(aiuti::Lacune().empty());
        EXPECT_FALSE(atteso::CiSonoTemporanei());
    }
}

// Fermata mentre aspetta il blocco di un altro processo, che non lo lascia:
// la corsa smette di aspettare, non rivendica, e nessun intervallo resta
// senza file.
TEST(Rivendicazione, FermataMentreAspettaIlBlocco) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    const int fd = open(".ultimo.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Il segnale lo prende un thread che lo aspetta, come fa primi: un
        // gestore potrebbe toccare a un thread fermo in un futex, e sotto
        // ThreadSanitizer girerebbe solo quando quel thread si sveglia.
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &s, nullptr);
        std::thread([s] {
            int arrivato = 0;
            if (sigwait(&s, &arrivato) == 0) FermaLeCorse();
        }).detach();
        NumeriPrimi n;
        n.Esegui();
        _exit(n.OttieniEsito() == Esito::Interrotta ? 0 : 1);
    }
    // Il figlio aspetta il blocco quando ha aperto ".ultimo.lock" per conto
    // suo (gia' con il suo gestore del segnale): una volta oltre a quella
    // ereditata dal padre.
    EXPECT_TRUE(attese::Entro([pid] { return attese::Aperture(pid, ".ultimo.lock") >= 2; }))
        << "il figlio non arriva al blocco";
    kill(pid, SIGUSR1);
    // Il blocco resta tenuto: il figlio deve finire lo stesso, entro poco.
    int stato = -1;
    const bool finito =
        attese::Entro([&] { return waitpid(pid, &stato, WNOHANG) == pid; }, std::chrono::seconds(2));
    flock(fd, LOCK_UN);
    close(fd);
    if (!finito) waitpid(pid, &stato, 0);
    EXPECT_TRUE(finito) << "ancora in attesa del blocco due secondi dopo il segnale";
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0) << stato;
    EXPECT_EQ(LeggiFile("ultimo.txt"), "1000000");
    EXPECT_FALSE(std::filesystem::exists(atteso::Nome(1000001)));
}

// Un processo che fa una corsa dopo l'altra, ucciso con SIGKILL in un
// istante qualunque, molte volte: lo stato resta intero, ogni file presente
// e' esatto, i primi base non cambiano, e le lacune sono esattamente gli
// intervalli rivendicati senza file, che Ricalcola riempie.
TEST(Rivendicazione, UccisoInUnIstanteQualunque) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    std::mt19937 caso(7);
    for (int giro = 0; giro < 12; ++giro) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;) {
                NumeriPrimi a, b;
                std::thread t([&] { a.Esegui(); });
                b.Esegui();
                t.join();
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(caso() % 40000));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    const std::string stato = LeggiFile("ultimo.txt");
    ASSERT_FALSE(stato.empty());
    ASSERT_EQ(stato.find_first_not_of("0123456789"), std::string::npos) << stato;
    const uint64_t ultimo = std::stoull(stato);
    ASSERT_EQ(ultimo % 1000000, 0u);
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == atteso::File(0));

    std::vector<int64_t> mancanti;
    for (uint64_t u = 1000000; u < ultimo; u += 1000000) {
        if (!std::filesystem::exists(atteso::Nome(u + 1))) {
            mancanti.push_back(int64_t(u + 1));
            continue;
        }
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", u + 1)) << u + 1;
    }
    const std::vector<int64_t> lacune = aiuti::Lacune();
    EXPECT_EQ(lacune, mancanti);
    for (int64_t inizio : lacune) {
        EXPECT_EQ(NumeriPrimi().Ricalcola(numeroGrande::Da64(inizio)), Esito::Fatto);
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", inizio)) << inizio;
    }
    EXPECT_TRUE(aiuti::Lacune().empty());
    EXPECT_EQ(LeggiFile("ultimo.txt"), stato);
    esame::PulisciCartella();  // i temporanei degli uccisi, come all'avvio dei programmi
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// ---- Errori dei file ----

TEST(ErroreFile, StatoNonScrivibileNonRivendicaNulla) {
    riferimento::CartellaTemporanea cartella;
    std::filesystem::create_directory("ultimo.txt");
    NumeriPrimi motore;
    motore.Esegui();
    EXPECT_EQ(motore.OttieniEsito(), Esito::ErroreFile);
    EXPECT_NE(frasi::Spiega(motore.OttieniMotivo()).find("ultimo.txt"), std::string::npos)
        << frasi::Spiega(motore.OttieniMotivo());
    EXPECT_EQ(atteso::FileVisibili(), std::set<std::string>{"ultimo.txt"});
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

TEST(ErroreFile, FileDellIntervalloNonScrivibile) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "1000000");
    std::filesystem::create_directory(atteso::Nome(1000001));
    auto r = Corsa();
    EXPECT_EQ(EsitoDi(r), Esito::ErroreFile);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// ---- Lacune e Ricalcola ----

TEST(Ricalcola, RiempieLaLacunaSenzaToccareLoStato) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("ultimo.txt", "3000000");
    ScriviFile(atteso::Nome(1000001), atteso::File(1000001));
    {
        NumeriPrimi motore;
        auto r = std::make_shared<Registratore>();
        motore.ImpostaProprietario(r);
        EXPECT_EQ(motore.Ricalcola(numeroGrande::Da64(2000001)), Esito::Fatto);
        EXPECT_EQ(motore.OttieniEsito(), Esito::Fatto);
        EXPECT_TRUE(r->Resoconti() == ResocontiIntervallo(0, 2000000, 3001001));
    }
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 2000001));
    EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000");
    // I primi base mancavano: calcolati, e il file scritto.
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == atteso::File(0));
    EXPECT_TRUE(aiuti::Lacune().empty());
    EXPECT_FALSE(atteso::CiSonoTemporanei());

    // Un file gia' giusto resta com'e', e non e' un errore.
    const std::string prima = LeggiFile(atteso::Nome(2000001));
    struct Caso {
        int64_t inizio;
        Esito atteso;
    } casi[] = {
        {2000001, Esito::Fatto},
        {1000001, Esito::Fatto},
        {0, Esito::Fatto},
        {3000001, Esito::NonRivendicato},
        {1, Esito::InizioNonValido},
        {2000002, Esito::InizioNonValido},
        {2000000, Esito::InizioNonValido},
        {214748364799000001, Esito::FuoriIntervallo},
    };
    for (const auto& c : casi) {
        NumeriPrimi motore;
        EXPECT_EQ(motore.Ricalcola(numeroGrande::Da64(c.inizio)), c.atteso) << c.inizio;
        EXPECT_FALSE(motore.Sostituito()) << c.inizio;
    }
    EXPECT_EQ(NumeriPrimi().Ricalcola(numeroGrande(-1)), Esito::InizioNonValido);
    EXPECT_EQ(LeggiFile(atteso::Nome(2000001)), prima);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000");
}

TEST(Ricalcola, PrimiBaseMancanti) {
    riferimento::CartellaTemporanea cartella;
    EXPECT_EQ(NumeriPrimi().Ricalcola(numeroGrande(0)), Esito::NonRivendicato);
    ScriviFile("ultimo.txt", "1000000");
    ASSERT_EQ(aiuti::Lacune().size(), 1u);
    auto r = std::make_shared<Registratore>();
    NumeriPrimi motore;
    motore.ImpostaProprietario(r);
    EXPECT_EQ(motore.Ricalcola(numeroGrande(0)), Esito::Fatto);
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == atteso::File(0));
    EXPECT_TRUE(r->Resoconti() == ResocontiBase(0, 0));
    EXPECT_TRUE(aiuti::Lacune().empty());
    EXPECT_EQ(LeggiFile("ultimo.txt"), "1000000");
}

}  // namespace
