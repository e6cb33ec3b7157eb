// Il file di stato e i file di primi: formato byte per byte, lettura come
// il lettore a righe, scritture intere o nulle.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Frasi.h"
#include "AiutiCorsa.h"
#include "Elemento.h"
#include "FileAtomico.h"
#include "Lettura.h"
#include "Nomi.h"
#include "Temporaneo.h"
#include "NumeriPrimi.h"
#include "Riferimento.h"
#include "ScritturaStato.h"

namespace {

using riferimento::FormatoFile;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

// Una lista di nodi con quei valori; la libera il distruttore.
struct Lista {
    _myElement* testa = nullptr;
    explicit Lista(const std::vector<uint64_t>& valori) {
        _myElement* coda = nullptr;
        for (uint64_t v : valori) {
            auto* e = new _myElement;
            e->valore = numeroGrande::Da64(int64_t(v));
            (coda ? coda->successivo : testa) = e;
            coda = e;
        }
    }
    ~Lista() { NumeriPrimi::LiberaLista(testa); }
};

std::vector<uint64_t> Valori(const _myElement* e) {
    std::vector<uint64_t> v;
    for (; e; e = e->successivo) v.push_back(uint64_t(e->valore.Intero64()));
    return v;
}

std::vector<uint64_t> Primi(size_t quanti) {
    auto p = riferimento::PrimiTra(2, 1000);
    p.resize(quanti);
    return p;
}

// ---- Scrittura ----

TEST(ScriviPrimi, FormatoByteperByte) {
    const std::vector<std::vector<uint64_t>> casi = {
        {},
        {2},
        Primi(10),  // dieci: la riga finisce con TAB e a capo
        Primi(11),  // undici: l'ultimo numero e il suo TAB, senza a capo
        Primi(12),
        Primi(20),
        {99999999, 100000000, 100000005, 4294967296, 214748364799999999},
        // i confini dei gruppi di quattro cifre
        {0, 1, 9, 10, 99, 100, 999, 1000, 9999, 10000, 10001, 99990000, 100010000,
         1000000000000, 9999999999999999, 10000000000000000, 10000000000000001},
    };
    for (const auto& valori : casi) {
        riferimento::CartellaTemporanea cartella;
        Lista lista(valori);
        NumeriPrimi motore;
        motore.ScriviPrimi(numeroGrande::Da64(1000001), lista.testa);
        EXPECT_EQ(LeggiFile("numeriPrimi1000001.txt"), FormatoFile(valori)) << valori.size() << " numeri";
        EXPECT_FALSE(Detto(motore.OttieniMotivo())) << frasi::Spiega(motore.OttieniMotivo());
        EXPECT_FALSE(atteso::CiSonoTemporanei());
    }
}

// Numeri non normalizzati (mai scritti dal motore) in mezzo alla lista: il
// loro testo e' quello dello stream, e i vicini restano al loro posto.
TEST(ScriviPrimi, NonNormalizzatiComeLoStream) {
    const std::vector<numeroGrande> valori = {
        numeroGrande(0, 7),  numeroGrande(0, 11), numeroGrande(1, -5), numeroGrande(0, 123456789),
        numeroGrande(-3, 4), numeroGrande(2, 3),  numeroGrande(0, 13), numeroGrande(0, 17),
        numeroGrande(0, 19), numeroGrande(0, 23), numeroGrande(5, 1),  numeroGrande(-1, -1)};
    _myElement* testa = nullptr;
    _myElement** aggancio = &testa;
    std::string atteso;
    for (std::size_t i = 0; i < valori.size(); ++i) {
        auto* e = new _myElement;
        e->valore.alto = valori[i].alto;
        e->valore.basso = valori[i].basso;
        *aggancio = e;
        aggancio = &e->successivo;
        std::ostringstream s;
        s << valori[i];
        atteso += s.str() + (i % 10 == 9 ? "\t\n" : "\t");
    }
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi().ScriviPrimi(numeroGrande(5), testa);
    NumeriPrimi::LiberaLista(testa);
    EXPECT_EQ(LeggiFile("numeriPrimi5.txt"), atteso);
}

TEST(ScriviPrimi, EsempioDiDodiciPrimi) {
    riferimento::CartellaTemporanea cartella;
    Lista lista(Primi(12));
    NumeriPrimi().ScriviPrimi(numeroGrande(0), lista.testa);
    EXPECT_EQ(LeggiFile("numeriPrimi0.txt"), "2\t3\t5\t7\t11\t13\t17\t19\t23\t29\t\n31\t37\t");
}

TEST(ScriviPrimi, NomeDalTestoDellInizio) {
    riferimento::CartellaTemporanea cartella;
    Lista lista({7});
    for (int64_t inizio : {int64_t(0), int64_t(1000001), int64_t(100000000), int64_t(1000000000000001)})
        NumeriPrimi().ScriviPrimi(numeroGrande::Da64(inizio), lista.testa);
    EXPECT_EQ(atteso::FileVisibili(),
              (std::set<std::string>{"numeriPrimi0.txt", "numeriPrimi1000001.txt", "numeriPrimi100000000.txt",
                                     "numeriPrimi1000000000000001.txt"}));
}

TEST(ScriviPrimi, ListaVuotaCreaFileVuotoONonToccaQuelloCheCe) {
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi().ScriviPrimi(numeroGrande(5), nullptr);
    EXPECT_EQ(LeggiFile("numeriPrimi5.txt"), "");
    ScriviFile("numeriPrimi6.txt", "2\t3\t5");
    NumeriPrimi().ScriviPrimi(numeroGrande(6), nullptr);
    EXPECT_EQ(LeggiFile("numeriPrimi6.txt"), "2\t3\t5");
}

// La seconda scrittura si accoda: continua la riga a meta' e conta i suoi
// a capo dal primo numero nuovo; letta, da' le due liste in fila.
TEST(ScriviPrimi, SecondaScritturaSiAccoda) {
    riferimento::CartellaTemporanea cartella;
    Lista prima(Primi(12)), seconda(Primi(17));
    NumeriPrimi().ScriviPrimi(numeroGrande(9), prima.testa);
    NumeriPrimi().ScriviPrimi(numeroGrande(9), seconda.testa);
    EXPECT_EQ(LeggiFile("numeriPrimi9.txt"), FormatoFile(Primi(12)) + FormatoFile(Primi(17)));
    NumeriPrimi motore;
    motore.LeggiPrimi(numeroGrande(9));
    auto attesi = Primi(12);
    auto altri = Primi(17);
    attesi.insert(attesi.end(), altri.begin(), altri.end());
    EXPECT_EQ(Valori(motore.testa), attesi);
}

TEST(ScriviPrimi, UnaScritturaCheFallisceNonESuccesso) {
    riferimento::CartellaTemporanea cartella;
    std::filesystem::create_directory("numeriPrimi5.txt");
    Lista lista({2, 3});
    NumeriPrimi motore;
    motore.ScriviPrimi(numeroGrande(5), lista.testa);
    EXPECT_NE(frasi::Spiega(motore.OttieniMotivo()).find("numeriPrimi5.txt"), std::string::npos)
        << frasi::Spiega(motore.OttieniMotivo());
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// ---- Stato ----

TEST(Ultimo, ScriviSetteCaratteriERileggi) {
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi motore;
    motore.ScriviUltimo(numeroGrande(1000000));
    EXPECT_EQ(LeggiFile("ultimo.txt"), "1000000");
    motore.ScriviUltimo(numeroGrande::Da64(214748364799999999));
    EXPECT_EQ(LeggiFile("ultimo.txt"), "214748364799999999");
    motore.LeggiUltimo();
    EXPECT_EQ(motore.ultimo.Intero64(), 214748364799999999);
    EXPECT_EQ(atteso::FileVisibili(), std::set<std::string>{"ultimo.txt"});
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

TEST(Ultimo, LetturaDellaPrimaRiga) {
    const std::string lunga = std::string(1998, '0') + "7" + "8";  // la riga si ferma a 1999
    struct Caso {
        const char* nome;
        std::string testo;
        int64_t atteso;
    } casi[] = {
        {"vuoto", "", 0},
        {"lettere", "abc", 0},
        {"12x", "12x", 120},
        {"tab", "1000000\t5", 1000000},
        {"a capo LF", "1000000\n2000000", 1000000},
        {"a capo CR LF", "1000000\r\n2000000\r\n", 1000000},
        {"CR da solo vale 0", "100\r", 1000},
        {"spazi valgono 0", " 5", 5},
        {"NUL chiude il testo", std::string("12\0" "34", 5), 12},
        {"oltre 1999 caratteri", lunga, 7},
        {"massimo", "214748364799999999", 214748364799999999},
    };
    for (const auto& c : casi) {
        riferimento::CartellaTemporanea cartella;
        ScriviFile("ultimo.txt", c.testo);
        NumeriPrimi motore;
        motore.LeggiUltimo();
        EXPECT_EQ(motore.ultimo.Intero64(), c.atteso) << c.nome;
    }
}

TEST(Ultimo, SenzaFileValeZero) {
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi motore;
    motore.ultimo = 5;
    motore.LeggiUltimo();
    EXPECT_EQ(motore.ultimo.Intero64(), 0);
}

// ---- Lettura dei file di primi ----

std::vector<uint64_t> LeggiTesto(const std::string& testo, std::vector<uint64_t> gia = {}) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi3.txt", testo);
    NumeriPrimi motore;
    Lista prima(gia);
    for (_myElement* e = prima.testa; e;) {
        _myElement* dopo = e->successivo;
        motore.AccodaPrimo(e);
        e = dopo;
    }
    prima.testa = nullptr;
    motore.LeggiPrimi(numeroGrande(3));
    return Valori(motore.testa);
}

TEST(LeggiPrimi, CasiDelFormato) {
    struct Caso {
        const char* nome;
        std::string testo;
        std::vector<uint64_t> attesi;
    } casi[] = {
        {"campo vuoto fra due TAB", "2\t\t3\t", {2, 0, 3}},
        {"ultimo numero senza TAB cade", "2\t3", {2}},
        {"dieci", FormatoFile(Primi(10)), Primi(10)},
        {"undici", FormatoFile(Primi(11)), Primi(11)},
        {"righe dove capita", "2\t3\t\n5\t\n7\t11\t\n\n13\t", {2, 3, 5, 7, 11, 13}},
        {"lettere valgono 0", "1a\tx\t", {10, 0}},
        {"NUL chiude la riga", std::string("2\t3\0" "\t5\t\n7\t", 10), {2, 7}},
        {"oltre 10^8", "100000007\t214748364799999999\t", {100000007, 214748364799999999}},
    };
    for (const auto& c : casi) EXPECT_EQ(LeggiTesto(c.testo), c.attesi) << c.nome;
}

TEST(LeggiPrimi, CRLFComeLF) {
    std::string lf = FormatoFile(Primi(35)), crlf;
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(LeggiTesto(crlf), Primi(35));
}

TEST(LeggiPrimi, AccodaAQuelloCheLaListaHaGia) {
    EXPECT_EQ(LeggiTesto("5\t7\t", {2, 3}), (std::vector<uint64_t>{2, 3, 5, 7}));
}

TEST(LeggiPrimi, FileAssenteLasciaLaLista) {
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi motore;
    motore.LeggiPrimi(numeroGrande(1000001));
    EXPECT_EQ(motore.testa, nullptr);
    EXPECT_EQ(motore.coda, nullptr);
}

// Senza file i primi base si scrivono come li scrive una corsa e vanno
// nella lista una volta sola; con il file si leggono da li', anche se
// diverso dal calcolo.
TEST(PreparaPrimiBase, DalCalcoloODalFileUnaVolta) {
    riferimento::CartellaTemporanea cartella;
    const std::vector<uint64_t> attesi = riferimento::PrimiTra(2, 1000999);
    NumeriPrimi motore;
    motore.PreparaPrimiBase();
    EXPECT_EQ(motore.primiCaricati, 1);
    EXPECT_EQ(riferimento::LeggiFile("numeriPrimi0.txt"), atteso::File(0));
    EXPECT_FALSE(std::filesystem::exists("ultimo.txt"));
    EXPECT_EQ(Valori(motore.testa), attesi);
    motore.PreparaPrimiBase();
    EXPECT_EQ(Valori(motore.testa).size(), attesi.size());

    riferimento::ScriviFile("numeriPrimi0.txt", "2\t3\t5\t");
    NumeriPrimi altro;
    altro.PreparaPrimiBase();
    EXPECT_EQ(Valori(altro.testa), (std::vector<uint64_t>{2, 3, 5}));
}

// Una riga piu' lunga di 1999 caratteri prosegue nella successiva: il
// numero tagliato diventa due campi e il primo cade.
TEST(LeggiPrimi, RigheOltre1999Caratteri) {
    std::string riga;
    for (int i = 0; i < 400; ++i) riga += "12345\t";  // 6 caratteri: 1999 = 333*6 + 1
    std::vector<uint64_t> attesi(333, 12345);
    attesi.push_back(2345);
    attesi.insert(attesi.end(), 66, 12345);
    EXPECT_EQ(LeggiTesto(riga), attesi);
    EXPECT_EQ(LeggiTesto(riga + "\n9\t"), [&] { auto a = attesi; a.push_back(9); return a; }());

    // Esattamente 1999 caratteri e poi l'a capo: una riga sola.
    const std::string esatta = std::string(1994, '0') + "1\t2\t3";
    ASSERT_EQ(esatta.size(), 1999u);
    EXPECT_EQ(LeggiTesto(esatta + "\n4\t"), (std::vector<uint64_t>{1, 2, 4}));
    EXPECT_EQ(LeggiTesto(esatta + "\r\n4\t"), (std::vector<uint64_t>{1, 2, 4}));
    // Un carattere in piu': il 3 passa alla riga dopo e si legge.
    EXPECT_EQ(LeggiTesto("0" + esatta + "\t4\t"), (std::vector<uint64_t>{1, 2, 3, 4}));
}

TEST(AccodaPrimo, ListaVuotaEDiUno) {
    NumeriPrimi motore;
    auto* a = new _myElement;
    a->valore = 2;
    a->successivo = a;  // il collegamento si azzera
    motore.AccodaPrimo(a);
    EXPECT_EQ(motore.testa, a);
    EXPECT_EQ(motore.coda, a);
    EXPECT_EQ(a->successivo, nullptr);
    auto* b = new _myElement;
    b->valore = 3;
    motore.AccodaPrimo(b);
    EXPECT_EQ(motore.testa, a);
    EXPECT_EQ(a->successivo, b);
    EXPECT_EQ(motore.coda, b);
    EXPECT_EQ(b->successivo, nullptr);
}

TEST(LeggiNumero, CampiEPosizione) {
    const char* riga = "12\t\tab7\t99";
    int pos = 0;
    numeroGrande n;
    char t = 'x';
    NumeriPrimi::LeggiNumero(riga, pos, n, t);
    EXPECT_EQ(n.Intero64(), 12);
    EXPECT_EQ(t, '\t');
    EXPECT_EQ(pos, 3);
    NumeriPrimi::LeggiNumero(riga, pos, n, t);
    EXPECT_EQ(n.Intero64(), 0);
    EXPECT_EQ(pos, 4);
    NumeriPrimi::LeggiNumero(riga, pos, n, t);
    EXPECT_EQ(n.Intero64(), 7);
    NumeriPrimi::LeggiNumero(riga, pos, n, t);
    EXPECT_EQ(n.Intero64(), 99);
    EXPECT_EQ(t, '\0');
    EXPECT_EQ(pos, 11);
}

// Il lettore di riferimento, riga per riga come un lettore a buffer fisso: le coppie CR LF
// diventano LF, righe di al piu' 1999 caratteri in un buffer con il NUL,
// ogni campo con MoltiplicaPer(10) e l'addizione di un int.
std::vector<numeroGrande> LettoreDiRiferimento(const std::string& file) {
    std::string testo;
    for (size_t i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
        testo += file[i];
    }
    std::vector<numeroGrande> letti;
    size_t i = 0;
    while (i < testo.size()) {
        char riga[2000];
        int n = 0;
        while (n < 1999 && i < testo.size() && testo[i] != '\n') riga[n++] = testo[i++];
        if (i < testo.size() && testo[i] == '\n') ++i;
        riga[n] = '\0';
        for (int p = 0;;) {
            numeroGrande numero(0);
            while (riga[p] != '\t' && riga[p] != '\0') {
                numero.MoltiplicaPer(10);
                numero = numero + (riga[p] >= '0' && riga[p] <= '9' ? riga[p] - '0' : 0);
                ++p;
            }
            if (riga[p] != '\t') break;
            ++p;
            letti.push_back(numero);
        }
    }
    return letti;
}

TEST(LeggiPrimi, UgualeAlLettoreDiRiferimentoSuTestiCasuali) {
    std::mt19937 caso(20240611);
    static const char lettere[] = "0123456789\t\t\t\n\r\nx \0";
    const std::string alfabeto(lettere, sizeof lettere - 1);
    riferimento::CartellaTemporanea cartella;
    for (int giro = 0; giro < 300; ++giro) {
        std::string testo;
        const int lunghezza = int(caso() % 6000);
        // Campi lunghi (oltre 18 cifre) e righe lunghe di tanto in tanto.
        const bool cifreSoltanto = giro % 5 == 0;
        for (int i = 0; i < lunghezza; ++i)
            testo += cifreSoltanto && caso() % 40 ? char('0' + caso() % 10) : alfabeto[caso() % alfabeto.size()];
        ScriviFile("numeriPrimi7.txt", testo);
        NumeriPrimi motore;
        motore.LeggiPrimi(numeroGrande(7));
        auto attesi = LettoreDiRiferimento(testo);
        size_t k = 0;
        bool uguali = true;
        for (const _myElement* e = motore.testa; e; e = e->successivo, ++k)
            if (k >= attesi.size() || e->valore.alto != attesi[k].alto || e->valore.basso != attesi[k].basso)
                uguali = false;
        EXPECT_TRUE(uguali && k == attesi.size()) << "giro " << giro;
    }
}

// ---- Scritture intere o nulle ----

// Chi legge "ultimo.txt" mentre `scrivi` lo riscrive cento volte, ora lungo
// ora corto, vede il valore vecchio o il nuovo, mai un file vuoto o a meta'.
void SempreInteroMentreSiScrive(const std::function<void(const std::string&)>& scrivi) {
    const std::string a = "111111111111111", b = "2";
    scrivi(a);
    std::atomic<bool> fine{false};
    std::thread scrittore([&] {
        for (int i = 0; i < 100; ++i) scrivi(i % 2 ? b : a);
        fine = true;
    });
    int letture = 0, sbagliate = 0;
    while (!fine) {
        std::string t = LeggiFile("ultimo.txt");
        ++letture;
        if (t != a && t != b) ++sbagliate;
    }
    scrittore.join();
    EXPECT_EQ(sbagliate, 0) << letture << " letture";
    EXPECT_EQ(LeggiFile("ultimo.txt"), b);
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

TEST(ScritturaIntera, UltimoSempreIntero) {
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi motore;
    SempreInteroMentreSiScrive([&motore](const std::string& v) { motore.ScriviUltimo(numeroGrande::Da64(std::stoll(v))); });
}

// La rivendicazione sostituisce "ultimo.txt" scambiandolo con il file di
// scambio nascosto, riusato ogni volta.
int SostituisciScambiando(const std::string& valore) {
    fileatomico::Differita d;
    int rilasci = 0;
    stato::Aperto cartellaDiQuestaMacchina;
    int e = stato::Scrivi(cartellaDiQuestaMacchina, valore, &d, [&] { ++rilasci; });
    if (!e) e = d.Attendi();
    EXPECT_EQ(rilasci, 1);
    return e;
}

// Anche quando il valore nuovo e' piu' corto di quello nello scambio.
TEST(ScritturaIntera, ScambioSempreIntero) {
    riferimento::CartellaTemporanea cartella;
    SempreInteroMentreSiScrive([](const std::string& v) { EXPECT_EQ(SostituisciScambiando(v), 0); });
}

// Uno scambio che non e' un file nostro con un solo nome non si scrive mai:
// i file dell'utente a cui porta restano come sono.
TEST(ScritturaIntera, ScambioEstraneoNonSiTocca) {
    const struct {
        const char* nome;
        void (*prepara)();
    } casi[] = {
        {"nessuno scambio", [] {}},
        {"scambio piu' lungo del valore", [] { ScriviFile(".ultimo.txt.scambio", "123456789012345678\n"); }},
        {"collegamento simbolico", [] { ASSERT_EQ(symlink("vittima", ".ultimo.txt.scambio"), 0); }},
        {"secondo nome di un altro file", [] { ASSERT_EQ(link("vittima", ".ultimo.txt.scambio"), 0); }},
        {"secondo nome di ultimo.txt", [] { ASSERT_EQ(link("ultimo.txt", ".ultimo.txt.scambio"), 0); }},
        {"una cartella", [] { ASSERT_EQ(mkdir(".ultimo.txt.scambio", 0755), 0); }},
        {"senza ultimo.txt", [] { std::filesystem::remove("ultimo.txt"); }},
    };
    for (const auto& c : casi) {
        riferimento::CartellaTemporanea cartella;
        ScriviFile("ultimo.txt", "1000000");
        ScriviFile("vittima", "dell'utente");
        c.prepara();
        EXPECT_EQ(SostituisciScambiando("2000000"), 0) << c.nome;
        EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000") << c.nome;
        EXPECT_EQ(SostituisciScambiando("3000000"), 0) << c.nome;
        EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000") << c.nome;
        EXPECT_EQ(LeggiFile("vittima"), "dell'utente") << c.nome;
        EXPECT_EQ(atteso::FileVisibili(), (std::set<std::string>{"ultimo.txt", "vittima"})) << c.nome;
        EXPECT_FALSE(atteso::CiSonoTemporanei()) << c.nome;
    }
}

TEST(ScritturaIntera, FileNuovoAppareIntero) {
    riferimento::CartellaTemporanea cartella;
    auto primi = riferimento::PrimiTra(1000001, 1200000);
    const std::string atteso = FormatoFile(primi);
    Lista lista(primi);
    constexpr int FILE_SCRITTI = 60;
    std::thread scrittore([&] {
        NumeriPrimi motore;
        for (int k = 1; k <= FILE_SCRITTI; ++k) motore.ScriviPrimi(numeroGrande(k), lista.testa);
    });
    int sbagliati = 0;
    for (int k = 1; k <= FILE_SCRITTI; ++k) {
        const std::string nome = atteso::Nome(k);
        while (!std::filesystem::exists(nome)) std::this_thread::yield();
        if (LeggiFile(nome) != atteso) ++sbagliati;
    }
    scrittore.join();
    EXPECT_EQ(sbagliati, 0);
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// ---- Confronto a blocchi ----

// Il confronto che riconosce il file dei primi base: uguale solo se ogni byte
// e la lunghezza coincidono, anche oltre il primo blocco letto; l'inizio
// soltanto, se il file comincia con quei byte, comunque continui.
TEST(Uguale, ByteELunghezza) {
    riferimento::CartellaTemporanea cartella;
    std::string lungo(200000, 'x');
    for (std::size_t i = 0; i < lungo.size(); ++i) lungo[i] = char('0' + i % 10);
    std::string diversoDopo = lungo;
    diversoDopo[150000] = 'y';
    const struct {
        const char* nome;
        std::string contenuto;
        bool uguale;
        bool iniziaCon;
    } casi[] = {
        {"uguale", lungo, true, true},
        {"piu_corto", lungo.substr(0, lungo.size() - 1), false, false},
        {"piu_lungo", lungo + "\n", false, true},
        {"doppio", lungo + lungo, false, true},
        {"diverso_oltre_il_primo_blocco", diversoDopo, false, false},
        {"vuoto", "", false, false},
    };
    for (const auto& c : casi) {
        ScriviFile(c.nome, c.contenuto);
        EXPECT_EQ(fileatomico::Uguale(c.nome, lungo), c.uguale) << c.nome;
        EXPECT_EQ(fileatomico::IniziaCon(c.nome, lungo), c.iniziaCon) << c.nome;
    }
    EXPECT_FALSE(fileatomico::Uguale("assente", lungo));
    EXPECT_FALSE(fileatomico::IniziaCon("assente", lungo));
    EXPECT_TRUE(fileatomico::Uguale("vuoto", ""));
    EXPECT_TRUE(fileatomico::IniziaCon("uguale", ""));
    EXPECT_TRUE(fileatomico::IniziaCon("diverso_oltre_il_primo_blocco", lungo.substr(0, 150000)));
    EXPECT_FALSE(fileatomico::IniziaCon("diverso_oltre_il_primo_blocco", lungo.substr(0, 150001)));
}

// ---- Temporanei ----

// Un temporaneo abbandonato sparisce quando un programma comincia a
// lavorare nella cartella; uno che qualcuno sta ancora scrivendo (bloccato)
// resta, e cosi' i file dell'utente.
TEST(Temporanei, AbbandonatiTolti_InUsoLasciati) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile(".numeriPrimi1000001.txt.99999-3.tmp", "2\t3");
    ScriviFile(".ultimo.txt.99999-4.tmp", "12");
    ScriviFile(".saltati.txt.99999-6.tmp", "1000001\n");
    ScriviFile(".mio.tmp", "dell'utente");
    ScriviFile(".numeriPrimi2000001.txt.99999-5.tmp", "5\t");
    int inUso = open(".numeriPrimi2000001.txt.99999-5.tmp", O_RDONLY);
    ASSERT_GE(inUso, 0);
    ASSERT_EQ(flock(inUso, LOCK_EX), 0);
    esame::PulisciCartella();
    close(inUso);
    auto nomi = atteso::Nomi();
    EXPECT_FALSE(nomi.count(".numeriPrimi1000001.txt.99999-3.tmp"));
    EXPECT_FALSE(nomi.count(".ultimo.txt.99999-4.tmp"));
    EXPECT_FALSE(nomi.count(".saltati.txt.99999-6.tmp"));
    EXPECT_TRUE(nomi.count(".mio.tmp"));
    EXPECT_TRUE(nomi.count(".numeriPrimi2000001.txt.99999-5.tmp"));
}

// Un file in due tempi: il temporaneo scritto, poi il nome solo se chi
// aspetta lo vuole. `prima` si chiama una volta e trova il temporaneo gia'
// scritto per intero, mai il nome nuovo. Un file che c'era non si allunga:
// uguale resta, diverso si sostituisce intero.
TEST(ScritturaIntera, PubblicaDopoUnAttesa) {
    const std::string dati(300000, '7');
    const struct {
        const char* caso;
        const char* vecchio;  // il file che c'e' gia', o nullptr
        bool consenso;        // quel che torna `prima`
        int atteso;
        fileatomico::Pubblicato come;
    } casi[] = {
        {"nome libero", nullptr, true, 0, fileatomico::Pubblicato::Nuovo},
        {"attesa fallita", nullptr, false, ECANCELED, fileatomico::Pubblicato::Nuovo},
        {"nome preso, diverso", "vecchio", true, 0, fileatomico::Pubblicato::Sostituito},
        {"nome preso, uguale", "=", true, 0, fileatomico::Pubblicato::Uguale},
        {"nome preso e attesa fallita", "vecchio", false, ECANCELED, fileatomico::Pubblicato::Nuovo},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        riferimento::CartellaTemporanea cartella;
        const std::string vecchio = c.vecchio ? (std::string(c.vecchio) == "=" ? dati : c.vecchio) : "";
        if (c.vecchio) ScriviFile("numeriPrimi1000001.txt", vecchio);
        int chiamate = 0;
        fileatomico::Pubblicato come = fileatomico::Pubblicato::Nuovo;
        const int e = fileatomico::Pubblica("numeriPrimi1000001.txt", dati, come, [&] {
            ++chiamate;
            EXPECT_EQ(atteso::FileVisibili().count("numeriPrimi1000001.txt"), c.vecchio ? 1u : 0u);
            if (c.vecchio) {
                EXPECT_EQ(LeggiFile("numeriPrimi1000001.txt"), vecchio);
            }
            const auto tutti = atteso::Nomi();
            const bool temporaneoIntero = std::any_of(tutti.begin(), tutti.end(), [&](const std::string& n) {
                return nomi::SembraTemporaneo(n) && LeggiFile(n) == dati;
            });
            EXPECT_TRUE(temporaneoIntero);
            return c.consenso;
        });
        EXPECT_EQ(e, c.atteso);
        EXPECT_EQ(chiamate, 1);
        if (e == 0) {
            EXPECT_EQ(come, c.come);
        }
        // Il file c'e' intero, nuovo o vecchio, o non c'e'.
        const bool presente = atteso::FileVisibili().count("numeriPrimi1000001.txt") == 1;
        EXPECT_EQ(presente, c.vecchio || c.consenso);
        if (presente) {
            EXPECT_EQ(LeggiFile("numeriPrimi1000001.txt"), c.consenso ? dati : vecchio);
        }
        EXPECT_FALSE(atteso::CiSonoTemporanei());
    }
}

}  // namespace
