// Nessun file rovinato o perso in silenzio: lo stato si legge esatto o si
// rifiuta, una corsa non allunga mai un file, e ogni file che non e' giusto
// si trova (controllo veloce) e si rifa'.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Esame.h"
#include "Frasi.h"
#include "AiutiCorsa.h"
#include "Controllo.h"
#include "Motore.h"
#include "Interposte.h"
#include "Intervalli.h"
#include "Limite.h"
#include "NumeriPrimi.h"
#include "Saltati.h"
#include "Stato.h"

namespace {

namespace fs = std::filesystem;
using aiuti::Registratore;
using controllo::Difetto;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

// Ogni file della cartella corrente, nascosti compresi, con il contenuto.
std::map<std::string, std::string> Istantanea() {
    std::map<std::string, std::string> tutto;
    for (const auto& nome : atteso::Nomi()) tutto[nome] = fs::is_regular_file(nome) ? LeggiFile(nome) : "<altro>";
    return tutto;
}

std::shared_ptr<Registratore> Corsa() {
    auto r = std::make_shared<Registratore>();
    CalcolaIntervallo(r);
    return r;
}

TEST(Stato, AccettatiERifiutati) {
    struct Caso {
        const char* testo;
        stato::Tipo tipo;
        int64_t valore;
        const char* motivo;  // una parte del motivo, per i rifiutati
    };
    const Caso casi[] = {
        {"0", stato::Tipo::Valore, 0, ""},
        {"2000000", stato::Tipo::Valore, 2000000, ""},
        {"2000000\n", stato::Tipo::Valore, 2000000, ""},
        {"2000000\r\n", stato::Tipo::Valore, 2000000, ""},
        {"0002000000", stato::Tipo::Valore, 2000000, ""},
        {"214748364700000000", stato::Tipo::Valore, 214748364700000000, ""},
        {"214748364800000000", stato::Tipo::Oltre, 0, ""},
        {"99999999999999999999000000", stato::Tipo::Oltre, 0, ""},
        {"", stato::Tipo::NonValido, 0, "vuoto"},
        {"\n", stato::Tipo::NonValido, 0, "a capo"},
        {"abc", stato::Tipo::NonValido, 0, "\"a\""},
        {"2000000 ", stato::Tipo::NonValido, 0, "spazio"},
        {" 2000000", stato::Tipo::NonValido, 0, "spazio"},
        {"2 000 000", stato::Tipo::NonValido, 0, "spazio"},
        {"2.000.000", stato::Tipo::NonValido, 0, "\".\""},
        {"2000000.0", stato::Tipo::NonValido, 0, "\".\""},
        {"0x1E8480", stato::Tipo::NonValido, 0, "\"x\""},
        {"2000000\r", stato::Tipo::NonValido, 0, "CR"},
        {"2000000\n\n", stato::Tipo::NonValido, 0, "altro"},
        {"2000000\n3000000", stato::Tipo::NonValido, 0, "altro"},
        {"2000000\t5", stato::Tipo::NonValido, 0, "TAB"},
        {"-1000000", stato::Tipo::NonValido, 0, "\"-\""},
        {"1234567", stato::Tipo::NonValido, 0, "multiplo"},
        {"5", stato::Tipo::NonValido, 0, "multiplo"},
        {"214748364799999999", stato::Tipo::NonValido, 0, "multiplo"},
        {"2000000\x01", stato::Tipo::NonValido, 0, "0x01"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(atteso::Visibile(c.testo));
        const stato::Lettura l = stato::Interpreta(c.testo);
        EXPECT_EQ(l.tipo, c.tipo);
        EXPECT_EQ(l.valore, c.valore);
        EXPECT_NE(frasi::Spiega(l.motivo).find(c.motivo), std::string::npos) << frasi::Spiega(l.motivo);
    }
}

// Uno stato rifiutato: nessuna rivendicazione, nessun resoconto, nessun
// file scritto o creato (nemmeno i blocchi), e l'esito dice perche'.
TEST(Stato, RifiutatoNienteCambia) {
    struct Caso {
        const char* testo;
        Esito esito;
    };
    const Caso casi[] = {
        {"", Esito::StatoNonValido},          {"\n", Esito::StatoNonValido},
        {"letters", Esito::StatoNonValido},   {"2000000 ", Esito::StatoNonValido},
        {"2.000.000", Esito::StatoNonValido}, {"0x1E8480", Esito::StatoNonValido},
        {"2000000\r", Esito::StatoNonValido}, {"1234567", Esito::StatoNonValido},
        {"5", Esito::StatoNonValido},         {"214748364800000000", Esito::FuoriIntervallo},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(atteso::Visibile(c.testo));
        riferimento::CartellaTemporanea cartella;
        ScriviFile("numeriPrimi0.txt", atteso::File(0));
        ScriviFile(atteso::Nome(1000001), atteso::File(1000001));
        ScriviFile("ultimo.txt", c.testo);
        const auto prima = Istantanea();
        auto r = Corsa();
        ASSERT_EQ(r->Fini().size(), 1u);
        EXPECT_EQ(r->Fini()[0].esito, c.esito);
        if (c.esito == Esito::StatoNonValido) {
            EXPECT_FALSE(r->Fini()[0].motivo.empty());
        }
        EXPECT_TRUE(r->Resoconti().empty());
        EXPECT_EQ(Istantanea(), prima);

        NumeriPrimi motore;
        EXPECT_EQ(motore.Ricalcola(numeroGrande::Da64(1000001)), c.esito);
        EXPECT_EQ(Istantanea(), prima);
    }
}

TEST(Stato, AccettatiConAcapoRivendicanoLIntervalloGiusto) {
    for (const char* testo : {"2000000\n", "2000000\r\n", "002000000"}) {
        SCOPED_TRACE(atteso::Visibile(testo));
        riferimento::CartellaTemporanea cartella;
        ScriviFile("numeriPrimi0.txt", atteso::File(0));
        ScriviFile("ultimo.txt", testo);
        auto r = Corsa();
        EXPECT_EQ(r->Fini()[0].esito, Esito::Fatto);
        EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000");
        EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 2000001));
        EXPECT_EQ(atteso::FileVisibili(),
                  (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt", atteso::Nome(2000001)}));
    }
}

// Un file gia' sulla strada di una corsa: uguale resta, diverso si
// sostituisce intero; mai un secondo elenco in coda al primo.
TEST(MaiAccodare, FileSullaStradaDellaCorsa) {
    struct Caso {
        const char* nome;
        const char* stato;  // nullptr: ultimo.txt perso
        int64_t inizio;     // il file che la corsa scrive
        std::string contenuto;
        bool sostituito;
    };
    const std::string giusto = atteso::File(2000001);
    const Caso casi[] = {
        {"stato perso, primi base uguali", nullptr, 0, atteso::File(0), false},
        {"stato perso, primi base troncati", nullptr, 0, atteso::File(0).substr(0, 1000), true},
        {"stato zero, primi base doppi", "0", 0, atteso::File(0) + atteso::File(0), true},
        {"stato tornato indietro, file uguale", "2000000", 2000001, giusto, false},
        {"file vuoto", "2000000", 2000001, "", true},
        {"file troncato", "2000000", 2000001, giusto.substr(0, 300000), true},
        {"file con coda estranea", "2000000", 2000001, giusto + "12345\t", true},
        {"file doppio", "2000000", 2000001, giusto + giusto, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        riferimento::CartellaTemporanea cartella;
        if (c.inizio != 0) ScriviFile("numeriPrimi0.txt", atteso::File(0));
        ScriviFile(atteso::Nome(c.inizio), c.contenuto);
        if (c.stato) ScriviFile("ultimo.txt", c.stato);
        NumeriPrimi motore;
        motore.Esegui();
        EXPECT_EQ(motore.OttieniEsito(), Esito::Fatto);
        EXPECT_EQ(motore.Sostituito(), c.sostituito);
        EXPECT_TRUE(LeggiFile(atteso::Nome(c.inizio)) == (c.inizio == 0 ? atteso::File(0) : giusto));
        EXPECT_FALSE(atteso::CiSonoTemporanei());
    }
}

// Lo stato perso dopo tre corse: si riparte dai primi base, e ogni file
// ritrovato resta com'era, uguale byte per byte.
TEST(MaiAccodare, StatoPersoSiRifaUgualeSenzaRaddoppiare) {
    riferimento::CartellaTemporanea cartella;
    for (int i = 0; i < 3; ++i) NumeriPrimi().Esegui();
    const auto prima = Istantanea();
    fs::remove("ultimo.txt");
    for (int i = 0; i < 4; ++i) {
        NumeriPrimi motore;
        motore.Esegui();
        EXPECT_FALSE(motore.Sostituito()) << i;
    }
    EXPECT_EQ(LeggiFile("ultimo.txt"), "4000000");
    for (int64_t inizio : {0, 1000001, 2000001})
        EXPECT_EQ(LeggiFile(atteso::Nome(inizio)), prima.at(atteso::Nome(inizio)));
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 3000001));
}

TEST(Controllo, DifettiDelTesto) {
    const std::string giusto = atteso::File(1000001);
    const std::string base = atteso::File(0);
    const size_t primoAcapo = giusto.find('\n');
    struct Caso {
        const char* nome;
        int64_t inizio;
        std::string testo;
        Difetto atteso;
    };
    std::string cifraCambiata = giusto;
    cifraCambiata[3] = cifraCambiata[3] == '9' ? '8' : '9';  // resta crescente?
    std::string crlf = giusto;
    crlf.insert(primoAcapo, "\r");
    std::string senzaUnNumero = giusto;
    senzaUnNumero.erase(0, giusto.find('\t') + 1);  // toglie il primo: le righe si spostano
    const Caso casi[] = {
        {"giusto", 1000001, giusto, Difetto::Nessuno},
        {"base giusta", 0, base, Difetto::Nessuno},
        {"vuoto", 1000001, "", Difetto::Vuoto},
        {"a meta' di un numero", 1000001, giusto.substr(0, giusto.size() - 3), Difetto::Troncato},
        {"troncato a 1000 byte", 1000001, giusto.substr(0, 1000), Difetto::Troncato},
        {"troncato a 300000 byte", 1000001, giusto.substr(0, 300000), Difetto::Troncato},
        {"senza l'ultimo a capo", 1000001, giusto.substr(0, primoAcapo), Difetto::Troncato},
        {"troncato prima della fine", 1000001, giusto.substr(0, giusto.rfind('\n') + 1), Difetto::Troncato},
        {"coda di byte nulli", 1000001, giusto + std::string(100, '\0'), Difetto::Malformato},
        {"tutto nulli", 1000001, std::string(4096, '\0'), Difetto::Malformato},
        {"coda estranea", 1000001, giusto + "12345\t", Difetto::Malformato},
        {"coda oltre l'ultima pagina", 1000001, giusto + "2999999\t", Difetto::Malformato},
        {"doppio", 1000001, giusto + giusto, Difetto::Malformato},
        {"CR LF", 1000001, crlf, Difetto::Malformato},
        {"righe spostate", 1000001, senzaUnNumero, Difetto::Malformato},
        {"sotto l'inizio", 2000001, giusto, Difetto::Malformato},
        {"zero davanti", 1000001, "0" + giusto, Difetto::Malformato},
        {"campo vuoto", 1000001, "\t" + giusto, Difetto::Malformato},
        {"base senza il 2", 0, base.substr(2), Difetto::Malformato},
        {"base troncata", 0, base.substr(0, base.size() / 2), Difetto::Troncato},
        {"base al posto di un intervallo", 1000001, base, Difetto::Malformato},
        {"oltre i numeri", 214748364799000001, "214748364799000003\t", Difetto::Malformato},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(controllotesto::Controlla(c.inizio, c.testo), c.atteso);
    }
    // Solo il confronto con il calcolo vede una cifra cambiata che lascia il
    // file in ordine.
    std::string diverso = giusto;
    const size_t p = diverso.find('\t', 100) - 1;  // l'ultima cifra di un numero
    diverso[p] = diverso[p] == '1' ? '3' : '1';
    EXPECT_EQ(controllotesto::Controlla(1000001, diverso), Difetto::Nessuno);
    EXPECT_EQ(controllotesto::Confronta(1000001, diverso, giusto), Difetto::Diverso);
    EXPECT_EQ(controllotesto::Confronta(1000001, giusto.substr(0, 5000), giusto), Difetto::Troncato);
    EXPECT_EQ(controllotesto::Confronta(1000001, "", giusto), Difetto::Vuoto);
    EXPECT_EQ(controllotesto::Confronta(1000001, giusto + "x", giusto), Difetto::Malformato);
    EXPECT_EQ(controllotesto::Confronta(1000001, giusto, giusto), Difetto::Nessuno);
}

// Le lacune a tratti dall'elenco della cartella: mancanti e guasti insieme,
// la lista base da sola, i file oltre lo stato solo se guasti.
TEST(Esame, LacuneATratti) {
    riferimento::CartellaTemporanea cartella;
    const auto k = [](int64_t indice) { return intervalli::Inizio(indice); };
    ScriviFile("numeriPrimi0.txt", "");  // guasta
    for (int64_t i : {1, 4, 5, 7}) ScriviFile(atteso::Nome(k(i)), atteso::File(k(i)));
    ScriviFile(atteso::Nome(k(5)), atteso::File(k(5)).substr(0, 100));  // troncato
    ScriviFile(atteso::Nome(k(12)), "x");                                // oltre lo stato, guasto
    ScriviFile(atteso::Nome(k(13)), atteso::File(k(13)));                // oltre lo stato, giusto
    ScriviFile("numeriPrimi1234568.txt", "");                            // estraneo
    ScriviFile("numeriPrimi01000001.txt", "");                           // estraneo
    const esame::Inventario c = *esameinterno::Scorri(10000000).inventario;
    EXPECT_EQ(c.rivendicati, 10);
    EXPECT_EQ(c.file, c.presenti);
    EXPECT_EQ(c.fileOltre, 2);
    EXPECT_EQ(c.mancanti, 5);  // 2, 3, 6, 8, 9
    EXPECT_EQ(c.estranei, (std::vector<std::string>{"numeriPrimi01000001.txt", "numeriPrimi1234568.txt"}));
    std::vector<std::pair<int64_t, int64_t>> tratti;
    std::map<int64_t, Difetto> guasti;
    esame::Lacune(
        c,
        [&](esame::Lacuna t) {
            tratti.push_back({t.primo, t.ultimo});
            return true;
        },
        [&](int64_t i, Difetto d) { guasti[i] = d; });
    EXPECT_EQ(tratti, (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {2, 3}, {5, 6}, {8, 9}, {12, 12}}));
    EXPECT_EQ(guasti, (std::map<int64_t, Difetto>{{0, Difetto::Vuoto}, {5, Difetto::Troncato}, {12, Difetto::Malformato}}));

    // Senza la lista base, il suo tratto resta da solo.
    fs::remove("numeriPrimi0.txt");
    tratti.clear();
    esame::Lacune(
        *esameinterno::Scorri(3000000).inventario,
        [&](esame::Lacuna t) {
            tratti.push_back({t.primo, t.ultimo});
            return tratti.size() < 2;  // e ci si ferma quando si vuole
        },
        [](int64_t, Difetto) {});
    EXPECT_EQ(tratti, (std::vector<std::pair<int64_t, int64_t>>{{0, 0}, {2, 2}}));
}

// Uno stato lontano scritto a mano: un tratto solo, senza una ricerca per
// intervallo.
TEST(Esame, StatoLontanoUnTratto) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile(atteso::Nome(1000001), atteso::File(1000001));
    std::vector<std::pair<int64_t, int64_t>> tratti;
    esame::Lacune(
        *esameinterno::Scorri(214748364700000000).inventario,
        [&](esame::Lacuna t) {
            tratti.push_back({t.primo, t.ultimo});
            return true;
        },
        [](int64_t, Difetto) {});
    EXPECT_EQ(tratti, (std::vector<std::pair<int64_t, int64_t>>{{2, 214748364699}}));
}

// La verifica confronta con il calcolo e dice il motivo; la riparazione
// rifa' intero solo cio' che non e' giusto.
TEST(Esame, VerificaERipara) {
    riferimento::CartellaTemporanea cartella;
    const std::string giusto = atteso::File(2000001);
    std::string diverso = giusto;
    const size_t p = diverso.find('\t', 100) - 1;
    diverso[p] = diverso[p] == '1' ? '3' : '1';
    struct Caso {
        const char* nome;
        const char* contenuto;  // nullptr: manca
        std::string testo;
        Difetto atteso;
    };
    const Caso casi[] = {
        {"giusto", "", giusto, Difetto::Nessuno},
        {"manca", nullptr, "", Difetto::Manca},
        {"vuoto", "", "", Difetto::Vuoto},
        {"troncato", "", giusto.substr(0, 4321), Difetto::Troncato},
        {"malformato", "", giusto + std::string(10, '\0'), Difetto::Malformato},
        {"diverso", "", diverso, Difetto::Diverso},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::remove(atteso::Nome(2000001));
        if (c.contenuto) ScriviFile(atteso::Nome(2000001), c.testo);
        int errore = -1;
        EXPECT_EQ(esame::Verifica(2, false, errore), c.atteso);
        EXPECT_EQ(errore, 0);
        EXPECT_EQ(fs::exists(atteso::Nome(2000001)), c.contenuto != nullptr);
        if (c.contenuto) {
            EXPECT_EQ(LeggiFile(atteso::Nome(2000001)), c.testo);
        }
        EXPECT_EQ(esame::Verifica(2, true, errore), c.atteso);
        EXPECT_TRUE(LeggiFile(atteso::Nome(2000001)) == giusto);
        EXPECT_EQ(esame::Verifica(2, false, errore), Difetto::Nessuno);
    }
    ScriviFile("numeriPrimi0.txt", atteso::File(0).substr(10));
    int errore = -1;
    EXPECT_EQ(esame::Verifica(0, true, errore), Difetto::Malformato);
    EXPECT_TRUE(LeggiFile("numeriPrimi0.txt") == atteso::File(0));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// La prova di scrittura dice l'errno della creazione (un file system di sola
// lettura, un disco pieno) e non lascia nulla nella cartella.
TEST(Esame, ProvaScritturaDiceLErrno) {
    riferimento::CartellaTemporanea cartella;
    EXPECT_EQ(esame::ProvaScrittura(), 0);
    for (int e : {EROFS, ENOSPC}) {
        interposte::Con guasto(
            [e](const interposte::Chiamata& c) { return c.funzione == std::string("mkstemp") ? e : 0; });
        EXPECT_EQ(esame::ProvaScrittura(), e);
    }
    EXPECT_TRUE(fs::is_empty("."));
}

// Cio' che non si legge non passa per malformato ne' per mancante, un nome
// che non e' un file normale resta com'e' e non e' una lacuna, e un file
// oltre l'ultimo intervallo calcolabile non si "ripara" con un pezzo.
TEST(Esame, IlleggibiliEOltreLaFine) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    const std::string nome = atteso::Nome(1000001);
    std::vector<int64_t> lacune;
    auto guasti = [&lacune] {
        lacune.clear();
        std::map<int64_t, Difetto> visti;
        esame::Lacune(
            *esameinterno::Scorri(2000000).inventario,
            [&](esame::Lacuna t) {
                for (int64_t k = t.primo; k <= t.ultimo; ++k) lacune.push_back(k);
                return true;
            },
            [&](int64_t i, Difetto d) { visti[i] = d; });
        return visti;
    };
    fs::create_directory(nome);
    int errore = -1;
    EXPECT_EQ(esame::Verifica(1, true, errore), Difetto::NonFile);
    EXPECT_EQ(errore, 0);
    EXPECT_TRUE(fs::is_directory(nome));
    EXPECT_EQ(guasti(), (std::map<int64_t, Difetto>{{1, Difetto::NonFile}}));
    EXPECT_TRUE(lacune.empty()) << "nessuno la rifa'";
    EXPECT_EQ(esameinterno::Scorri(2000000).inventario->nonFile, std::vector<int64_t>{1});
    fs::remove(nome);
    ScriviFile(nome, atteso::File(1000001));
    {
        interposte::Con eio([&](const interposte::Chiamata& c) { return nome == c.percorso ? EIO : 0; });
        EXPECT_EQ(esame::Verifica(1, false, errore), Difetto::Illeggibile);
        EXPECT_EQ(guasti(), (std::map<int64_t, Difetto>{{1, Difetto::Illeggibile}}));
        EXPECT_EQ(lacune, std::vector<int64_t>{1});
    }
    EXPECT_TRUE(esameinterno::Scorri(2000000).inventario->nonFile.empty());
    fs::remove(nome);
    ScriviFile(nome, "x");

    const int64_t ultimo = limite::UltimoIndice();
    EXPECT_GE(limite::FineUltimaPagina(intervalli::StatoPrima(ultimo)), 0);
    EXPECT_LT(limite::FineUltimaPagina(intervalli::StatoPrima(ultimo + 1)), 0);
    const std::string oltre = atteso::Nome(intervalli::Inizio(ultimo + 1));
    ScriviFile(oltre, "214748364799000003\t");
    ScriviFile(atteso::Nome(intervalli::Inizio(ultimo)), "x");
    const esame::Inventario c = *esameinterno::Scorri(2000000).inventario;
    EXPECT_EQ(c.estranei, std::vector<std::string>{oltre});
    EXPECT_EQ(c.presenti, (std::vector<int64_t>{0, 1, ultimo}));
    EXPECT_EQ(LeggiFile(oltre), "214748364799000003\t");

    // Senza elenco (qui senza descrittori liberi) nulla sembra mancare.
    rlimit prima{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &prima), 0);
    rlimit poche = prima;
    poche.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &poche), 0);
    std::vector<int> occupati;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;) occupati.push_back(fd);
    const esame::Apertura senza = esameinterno::Scorri(5000000);
    for (int fd : occupati) ::close(fd);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &prima), 0);
    EXPECT_EQ(senza.motivo, Motivo(motivi::ElencoNegato{EMFILE}));
    EXPECT_FALSE(senza.inventario);
}

}  // namespace

namespace {

// "saltati.txt" si legge solo nella forma che si scrive; un file che non si
// capisce non si prende per vuoto, che nasconderebbe lacune.
TEST(Saltati, LettiSoloEsatti) {
    struct Caso {
        const char* testo;  // nullptr: nessun file
        bool buono;
        std::vector<std::pair<int64_t, int64_t>> tratti;
    };
    const Caso casi[] = {
        {nullptr, true, {}},
        {"", true, {}},
        {"1000001\n", true, {{1, 1}}},
        {"1000001-4000001\n8000001-9000001\n", true, {{1, 4}, {8, 9}}},
        {"1000001-4000001", false, {}},    // senza a capo
        {"1000001-1000000\n", false, {}},  // non un inizio
        {"4000001-1000001\n", false, {}},  // al contrario
        {"0\n", false, {}},                // i primi base non si saltano
        {"01000001\n", false, {}},
        {"1000001 \n", false, {}},
        {"\n", false, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo ? atteso::Visibile(c.testo) : "nessuno");
        riferimento::CartellaTemporanea cartella;
        if (c.testo) ScriviFile("saltati.txt", c.testo);
        std::vector<saltati::Scavalcati> tratti;
        const auto motivo = filesaltati::Leggi(tratti);
        EXPECT_EQ(!motivo, c.buono) << (motivo ? frasi::Spiega(*motivo) : "");
        std::vector<std::pair<int64_t, int64_t>> letti;
        for (const auto& t : tratti) letti.push_back({t.primo, t.ultimo});
        if (c.buono) {
            EXPECT_EQ(letti, c.tratti);
        }
    }
}

// Le lacune non contano i saltati senza file, ma un loro file guasto si vede.
TEST(Saltati, NonSonoLacune) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("saltati.txt", "2000001-4000001\n");
    ScriviFile(atteso::Nome(3000001), "rotto");
    std::vector<std::pair<int64_t, int64_t>> tratti;
    const esame::Inventario c = *esameinterno::Scorri(7000000).inventario;
    EXPECT_EQ(c.mancanti, 3);  // 1, 5, 6: i saltati senza file non mancano
    esame::Lacune(
        c,
        [&](esame::Lacuna t) {
            tratti.push_back({t.primo, t.ultimo});
            return true;
        },
        [](int64_t, Difetto) {});
    EXPECT_EQ(tratti, (std::vector<std::pair<int64_t, int64_t>>{{1, 1}, {3, 3}, {5, 6}}));
}

// Un salto da una cartella nuova calcola prima i primi base, con una corsa
// che il proprietario vede come le altre; un salto rifiutato non calcola
// nulla.
TEST(Saltati, DaUnaCartellaNuovaPrimaIPrimiBase) {
    riferimento::CartellaTemporanea cartella;
    EXPECT_EQ(SaltaA(5000001).rifiuto, SaltoRifiutato::NonMultiplo);
    EXPECT_FALSE(fs::exists("numeriPrimi0.txt"));
    EXPECT_FALSE(fs::exists("ultimo.txt"));

    auto guarda = std::make_shared<Registratore>();
    const Salto s = SaltaA(5000000, guarda);
    EXPECT_EQ(s.esito, Esito::Fatto) << frasi::Spiega(s.motivo);
    ASSERT_TRUE(s.primiBase);
    EXPECT_TRUE(Riuscito(s.primiBase->esito));
    EXPECT_EQ(s.ultimo, 1000000);
    ASSERT_EQ(guarda->Fini().size(), 1u);
    EXPECT_EQ(guarda->Fini()[0].inizio, 0);
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 0));
    EXPECT_EQ(LeggiFile("ultimo.txt"), "5000000");
    EXPECT_EQ(LeggiFile("saltati.txt"), "1000001-4000001\n");

    // Con i primi base gia' fatti, nessuna corsa.
    const Salto poi = SaltaA(7000000);
    EXPECT_EQ(poi.esito, Esito::Fatto);
    EXPECT_FALSE(poi.primiBase);
}

// Apri dice se i file si guardano: con uno stato rifiutato non elenca, se
// non glielo si chiede; un "saltati.txt" che non si capisce lascia l'elenco
// ma ferma i controlli.
TEST(Esame, ApriDiceSeSiGuarda) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile(atteso::Nome(1000001), "x");
    ScriviFile("ultimo.txt", "3000000");
    esame::Apertura a = esame::Apri();
    ASSERT_TRUE(a.Pronta()) << frasi::Spiega(a.motivo);
    EXPECT_EQ(a.inventario->rivendicati, 3);
    EXPECT_EQ(a.inventario->mancanti, 1);

    ScriviFile("saltati.txt", "boh\n");
    a = esame::Apri();
    EXPECT_FALSE(a.Pronta());
    EXPECT_TRUE(std::holds_alternative<motivi::Saltati>(a.motivo)) << frasi::Spiega(a.motivo);
    EXPECT_TRUE(a.inventario);

    ScriviFile("ultimo.txt", "3000001");
    a = esame::Apri();
    EXPECT_EQ(a.stato.esito, Esito::StatoNonValido);
    EXPECT_FALSE(a.inventario);
    a = esame::Apri(true);
    ASSERT_TRUE(a.inventario);
    EXPECT_EQ(a.inventario->rivendicati, 0);
    EXPECT_EQ(a.inventario->file, (std::vector<int64_t>{0, 1}));
}

}  // namespace
