// La barra di stato sotto l'area MDI: la cartella, le corse in corso, com'e'
// finita ogni corsa e le lacune trovate all'avvio, con corse vere del motore.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>

#include "Ambiente.h"
#include "BarraStato.h"
#include "Costanti.h"
#include "EtichettaBarra.h"
#include "Frasi.h"
#include "FrasiBarra.h"
#include "Messaggi.h"
#include "Riferimento.h"
#include "Riparazione.h"
#include "Risorse.h"

using ambiente::Attendi;
using ambiente::Scegli;
using ambiente::Svuota;
namespace fs = std::filesystem;

namespace {

// `quante` corse del motore nella cartella corrente, senza finestre.
void Corse(int quante) {
    for (int i = 0; i < quante; ++i) ASSERT_TRUE(Riuscito(CalcolaIntervallo(nullptr).esito));
}

size_t NumeriNelFile(const std::string& nome) {
    std::istringstream testo(riferimento::LeggiFile(nome));
    size_t n = 0;
    for (std::string parola; testo >> parola;) ++n;
    return n;
}

// La cornice preparata dentro una cartella temporanea, che diventa la sua.
class Barra : public ::testing::Test {
protected:
    // Senza misura la cornice resta grande come la fa il programma.
    void Prepara(QSize misura = {1000, 600}) {
        ambiente::Applicazione()->PreparaFinestraPrincipale();
        cornice = ambiente::Applicazione()->FinestraPrincipale();
        if (misura.isValid()) cornice->resize(misura);
        cornice->show();
        Svuota();
    }
    void TearDown() override {
        ambiente::Applicazione()->ImpostaFinestraPrincipale(nullptr);
        Svuota();
    }
    QLabel* Etichetta(const char* nome) {
        auto* etichetta = cornice->statusBar()->findChild<QLabel*>(nome);
        EXPECT_NE(etichetta, nullptr) << nome;
        return etichetta;
    }
    std::string Testo(const char* nome) { return Etichetta(nome)->text().toStdString(); }

    riferimento::CartellaTemporanea cartella;
    const std::string percorso = cartella.percorso.string();
    DMDIFrame* cornice = nullptr;
};

}  // namespace

TEST_F(Barra, CartellaCorseEFineDiOgniCorsa) {
    Prepara();
    EXPECT_EQ(cornice->Cartella(), percorso);
    EXPECT_EQ(Testo("cartella"), "Cartella: " + percorso);
    EXPECT_EQ(Testo("corse"), "Nessuna corsa in corso");
    EXPECT_EQ(Testo("fineCorsa"), "");
    // La barra sta sotto l'area MDI, dentro la cornice.
    EXPECT_TRUE(cornice->statusBar()->isVisible());
    EXPECT_GE(cornice->statusBar()->geometry().top(), cornice->Cliente()->geometry().bottom());

    // Le corse restano ferme sul blocco della rivendicazione: due in corso.
    const int blocco = ::open(nomi::BLOCCO_ULTIMO, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(blocco, 0);
    ASSERT_EQ(::flock(blocco, LOCK_EX), 0);
    Scegli(cornice, CM_NUOVOINTERVALLO1);
    Scegli(cornice, CM_NUOVOINTERVALLO3);
    EXPECT_EQ(Testo("corse"), "2 corse in corso");
    ::close(blocco);
    ASSERT_TRUE(Attendi([&] { return Testo("corse") == "Nessuna corsa in corso"; }));
    const std::string fine = Testo("fineCorsa");
    // L'ultima a finire dice il suo intervallo, i primi contati e il file.
    const std::string secondo = "Corsa finita: intervallo 1000001 - 2000000, " +
                                std::to_string(NumeriNelFile("numeriPrimi1000001.txt")) +
                                " primi in numeriPrimi1000001.txt.";
    const std::string primo = "Corsa finita: i primi base, intervallo 0 - 1000000, " +
                              std::to_string(NumeriNelFile("numeriPrimi0.txt")) + " primi in numeriPrimi0.txt.";
    EXPECT_TRUE(fine == primo || fine == secondo) << fine;

    Scegli(cornice, CM_NUOVOINTERVALLO2);
    EXPECT_EQ(Testo("corse"), "1 corsa in corso");
    ASSERT_TRUE(Attendi([&] { return Testo("corse") == "Nessuna corsa in corso"; }));
    EXPECT_EQ(Testo("fineCorsa"), "Corsa finita: intervallo 2000001 - 3000000, " +
                                      std::to_string(NumeriNelFile("numeriPrimi2000001.txt")) +
                                      " primi in numeriPrimi2000001.txt.");
}

// Una corsa che non puo' scrivere il suo file: la barra e la finestra di
// messaggio dicono la cartella e il perche', anche da root.
TEST_F(Barra, CorsaFallitaDiceCartellaEMotivo) {
    fs::create_directory("numeriPrimi0.txt");
    Prepara();
    ambiente::ScatoleChiuse scatole;
    const QString& scatola = scatole.testo;
    Scegli(cornice, CM_NUOVOINTERVALLO1);
    ASSERT_TRUE(Attendi([&] { return !scatola.isEmpty(); }, std::chrono::seconds(60)));
    const std::string testo = Testo("fineCorsa");
    EXPECT_EQ(testo.rfind("Nella cartella \"" + percorso + "\" una corsa non ha scritto i primi base: ", 0), 0u) << testo;
    EXPECT_NE(testo.find("numeriPrimi0.txt"), std::string::npos) << testo;
    EXPECT_NE(testo.find(frasi::DescriviErrore(EISDIR)), std::string::npos) << testo;
    EXPECT_TRUE(scatola.startsWith(QString::fromStdString(testo.substr(0, testo.size() - 1) + ".\n")))
        << scatola.toStdString();
    EXPECT_TRUE(scatola.contains(QString::fromStdString(frasi::DescriviErrore(EISDIR)))) << scatola.toStdString();
    EXPECT_EQ(Testo("corse"), "Nessuna corsa in corso");
}

// Una cartella con un a capo e un ESC nel nome: la barra la mostra su una
// riga, e il comando suggerito la scrive come $'...', che la shell rilegge.
TEST_F(Barra, CartellaConCaratteriDiControllo) {
    const std::string nome = percorso + "/a\nb\x1b]0;x\a";
    fs::create_directory(nome);
    fs::current_path(nome);
    Corse(3);
    fs::remove("numeriPrimi1000001.txt");
    Prepara();
    EXPECT_EQ(Testo("cartella"), "Cartella: " + percorso + "/a\\x0ab\\x1b]0;x\\x07");
    QLabel* lacune = Etichetta("lacune");
    ASSERT_TRUE(Attendi([&] { return lacune->isVisible(); }));
    EXPECT_EQ(lacune->text().toStdString(), "1 intervallo senza un file giusto (1000001): \"primi -C $'" + percorso +
                                                "/a\\x0ab\\x1b]0;x\\x07' --ripara\" lo rifà.");
    EXPECT_EQ(TestoCorsaFinita({1, Esito::StatoNonValido, numeroGrande(0), motivi::Stato{motivi::Stato::Vizio::Vuoto}},
                               nome),
              "Nella cartella \"" + percorso + "/a\\x0ab\\x1b]0;x\\x07\" ultimo.txt non è valido (il file è vuoto).");
}

// Prima di rivendicare la finestra prova la cartella come primi, e ne dice
// il perche' con le sue parole: una cartella tolta, in sola lettura (un
// bind mount, da root), senza permesso (chmod, da utente). Nessuna corsa
// resta in corso e nessun file compare.
TEST_F(Barra, CartellaGuastaDettaComePrimi) {
    const std::string sotto = percorso + "/dati";
    struct Caso {
        const char* nome;
        int errore;
        std::function<bool()> guasta;  // false: qui non si puo' provare
    };
    const Caso casi[] = {
        {"tolta", ENOENT, [&] { return fs::remove(sotto); }},
        {"sola lettura", EROFS,
         [&] {
             if (::mount(sotto.c_str(), sotto.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
             if (::mount(nullptr, sotto.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
                 ::umount2(sotto.c_str(), MNT_DETACH);
                 return false;
             }
             fs::current_path(sotto);  // dentro il montaggio, non sotto
             return true;
         }},
        {"senza permesso", EACCES, [&] { return ::geteuid() != 0 && ::chmod(sotto.c_str(), 0555) == 0; }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        fs::create_directory(sotto);
        fs::current_path(sotto);
        Prepara();
        if (!c.guasta()) {
            std::cerr << "[ SALTATO  ] " << c.nome << ": serve " << (::geteuid() ? "root" : "un utente") << "\n";
            fs::current_path(percorso);
            fs::remove(sotto);
            continue;
        }
        ambiente::ScatoleChiuse scatole;
        Scegli(cornice, CM_NUOVOINTERVALLO1);
        ASSERT_TRUE(Attendi([&] { return !scatole.testo.isEmpty(); }));
        EXPECT_EQ(scatole.testo.toStdString(), TestoCartellaNonScrivibile(sotto, c.errore).Puntatore());
        EXPECT_EQ(scatole.testo.toStdString(),
                  "Nella cartella \"" + sotto + "\" non si può scrivere: " + frasi::DescriviErrore(c.errore) + ".");
        EXPECT_EQ(Testo("fineCorsa"), scatole.testo.toStdString());
        EXPECT_EQ(Testo("corse"), "Nessuna corsa in corso");
        fs::current_path(percorso);
        ::umount2(sotto.c_str(), MNT_DETACH);
        ::chmod(sotto.c_str(), 0755);
        std::error_code e;
        EXPECT_TRUE(!fs::exists(sotto) || fs::is_empty(sotto)) << c.nome;
        fs::remove_all(sotto, e);
    }
}

TEST_F(Barra, LeLacuneArrivanoDalThreadDiLavoro) {
    Corse(5);
    fs::remove("numeriPrimi2000001.txt");
    fs::remove("numeriPrimi3000001.txt");
    Prepara();
    QLabel* lacune = Etichetta("lacune");
    ASSERT_TRUE(Attendi([&] { return lacune->isVisible(); }));
    EXPECT_EQ(lacune->text().toStdString(), "2 intervalli senza un file giusto (2000001-3000001): \"primi -C " +
                                                percorso + " --ripara\" li rifà.");
}

TEST_F(Barra, SenzaLacuneNienteEtichetta) {
    Corse(2);
    EXPECT_EQ(TestoLacune(percorso), "");
    riferimento::ScriviFile("ultimo.txt", "3000000\n");
    EXPECT_EQ(TestoLacune(percorso), "1 intervallo senza un file giusto (2000001): \"primi -C " + percorso +
                                         " --ripara\" lo rifà.");
}

// Le lacune come le elenca primi --lacune: tratti, file guasti, i primi base
// da soli, e le cartelle dove non si cercano.
TEST_F(Barra, TestoDelleLacune) {
    Corse(8);
    const std::string rifa = "\"primi -C " + percorso + " --ripara\" li rifà.";
    fs::remove("numeriPrimi0.txt");
    fs::remove("numeriPrimi1000001.txt");
    riferimento::ScriviFile("numeriPrimi3000001.txt", "");  // vuoto: guasto
    fs::remove("numeriPrimi5000001.txt");
    fs::remove("numeriPrimi7000001.txt");
    EXPECT_EQ(TestoLacune(percorso),
              "5 intervalli senza un file giusto (0, 1000001, 3000001, 5000001, ...): " + rifa);

    // Oltre mille, lo stesso limite di primi --lacune.
    riferimento::ScriviFile("ultimo.txt", "1003000000");
    EXPECT_EQ(TestoLacune(percorso), "1000 intervalli senza un file giusto (0, 1000001, 3000001, 5000001, ...): " + rifa);
    riferimento::ScriviFile("ultimo.txt", "1004000000");
    EXPECT_EQ(TestoLacune(percorso), "1001 intervalli senza un file giusto (0, 1000001, 3000001, 5000001, ...): "
                                     "troppi da rifare tutti; \"primi -C " + percorso +
                                         " --ricalcola INIZIO\" rifà quelli che servono.");

    riferimento::ScriviFile("ultimo.txt", "21474836000000000");
    // Uno stato lontano scritto a mano: rifarli tutti non e' un consiglio.
    EXPECT_EQ(TestoLacune(percorso), "21474835997 intervalli senza un file giusto (0, 1000001, 3000001, 5000001, "
                                     "...): troppi da rifare tutti; \"primi -C " + percorso +
                                         " --ricalcola INIZIO\" rifà quelli che servono.");

    riferimento::ScriviFile("ultimo.txt", "1234");
    const std::string rifiutato = TestoLacune(percorso);
    EXPECT_EQ(rifiutato.rfind("Lacune non cercate: ultimo.txt non è valido (", 0), 0u) << rifiutato;
}

TEST(TestiBarra, CorseInCorsoCartellaEShell) {
    EXPECT_EQ(TestoCorseInCorso(0), "Nessuna corsa in corso");
    EXPECT_EQ(TestoCorseInCorso(1), "1 corsa in corso");
    EXPECT_EQ(TestoCorseInCorso(12), "12 corse in corso");
    EXPECT_EQ(TestoCartella("/home/anna/NumeriPrimi", 0), "Cartella: /home/anna/NumeriPrimi");
    EXPECT_EQ(TestoCartella("/sola", EACCES),
              "Cartella: /sola (non ci si può scrivere: " + frasi::DescriviErrore(EACCES) + ")");
    // Una riga sola, e nessuna sequenza per il terminale o per Qt.
    EXPECT_EQ(TestoCartella("/x/a\nb\x1b", EROFS),
              "Cartella: /x/a\\x0ab\\x1b (non ci si può scrivere: " + frasi::DescriviErrore(EROFS) + ")");
}

TEST(TestiBarra, FineDiUnaCorsa) {
    const std::string qui = "/dati";
    const struct {
        FineCorsa fine;
        std::string testo;
    } casi[] = {
        {{1, Esito::Fatto, numeroGrande::Da64(5000001), {}, false, true, 1},
         "Corsa finita: intervallo 5000001 - 6000000, 1 primo in numeriPrimi5000001.txt."},
        {{1, Esito::Fatto, numeroGrande::Da64(5000001), {}, true, true, 70000},
         "Corsa finita: intervallo 5000001 - 6000000, 70000 primi in numeriPrimi5000001.txt. Il file c'era già, "
         "diverso dal calcolo: ora è giusto."},
        {{1, Esito::ErroreFile, numeroGrande(0), motivi::File{Azione::Bloccare, ".ultimo.lock", EACCES}},
         "Nella cartella \"/dati\" una corsa non è partita: impossibile bloccare .ultimo.lock: permesso negato."},
        {{1, Esito::ErroreFile, numeroGrande::Da64(3000001),
          motivi::File{Azione::Scrivere, "numeriPrimi3000001.txt", ENOSPC}, false, false, 0, true},
         "Nella cartella \"/dati\" la corsa dell'intervallo 3000001 non ha scritto il suo file: impossibile scrivere "
         "numeriPrimi3000001.txt: spazio esaurito sul disco."},
        {{1, Esito::StatoNonValido, numeroGrande(0), motivi::Stato{motivi::Stato::Vizio::Vuoto}},
         "Nella cartella \"/dati\" ultimo.txt non è valido (il file è vuoto)."},
        {{1, Esito::FuoriIntervallo, numeroGrande(0), {}},
         std::string("Nella cartella \"/dati\" ") + frasi::Spiega(Esito::FuoriIntervallo) + "."},
    };
    for (const auto& c : casi) EXPECT_EQ(TestoCorsaFinita(c.fine, qui), c.testo);
}

namespace {

const QString PUNTINI = QStringLiteral("…");

// Quel che si disegna in `larghezza` non inganna: ci sta, e' il messaggio
// intero o ha il suo "…", e ogni numero e nome di file che mostra c'e'
// intero nel messaggio.
void NonInganna(const QString& mostrato, const QString& intero, const QFontMetrics& metrica, int larghezza) {
    SCOPED_TRACE(intero.toStdString() + " in " + std::to_string(larghezza) + " -> " + mostrato.toStdString());
    EXPECT_LE(metrica.horizontalAdvance(mostrato), std::max(larghezza, metrica.horizontalAdvance(PUNTINI)));
    if (mostrato != intero) {
        EXPECT_TRUE(mostrato.contains(PUNTINI));
    }
    static const QRegularExpression pezzo(QStringLiteral("numeriPrimi[0-9]*(\\.txt)?|[0-9]+"));
    QSet<QString> interi;
    for (const auto& m : pezzo.globalMatch(intero)) interi.insert(m.captured());
    for (const auto& m : pezzo.globalMatch(mostrato)) EXPECT_TRUE(interi.contains(m.captured())) << m.captured().toStdString();
}

// Una cartella senza cifre nel percorso, che diventa quella corrente: la
// parte accorciata nel mezzo non spezza un numero che la prova cerca.
class CartellaSenzaCifre {
public:
    CartellaSenzaCifre() {
        std::string nome = "/tmp/gnp-barra-";
        for (unsigned v = std::random_device{}(), i = 0; i < 6; ++i, v /= 26) nome += char('a' + v % 26);
        percorso = nome + "/Numeri primi condivisi fra le macchine del laboratorio";
        fs::create_directories(percorso);
        precedente = fs::current_path();
        fs::current_path(percorso);
        radice = nome;
    }
    ~CartellaSenzaCifre() {
        std::error_code e;
        fs::current_path(precedente, e);
        fs::remove_all(radice, e);
    }
    std::string percorso;

private:
    std::string radice;
    fs::path precedente;
};

}  // namespace

// Ogni messaggio a ogni larghezza, da nulla a intero: la cartella si
// accorcia nel mezzo, poi si tolgono parole intere dalla fine.
TEST(TestiBarra, AccorciaSenzaTagliareNumeriONomi) {
    const std::string cartella = "/home/anna/Documenti/Numeri primi condivisi fra le macchine del laboratorio";
    const struct {
        std::string testo, parte;
    } casi[] = {
        {"Corsa finita: intervallo 2147483640000001 - 2147483641000000, 65431 primi in "
         "numeriPrimi2147483640000001.txt.",
         ""},
        {"4 intervalli senza un file giusto (1000001-4000001): \"" + frasi::barra::ComandoRipara(cartella) +
             "\" li rifà.",
         frasi::PerLaShell(cartella)},
        {TestoCorsaFinita({1, Esito::ErroreFile, numeroGrande::Da64(3000001),
                           motivi::File{Azione::Scrivere, "numeriPrimi3000001.txt", ENOSPC}},
                          cartella),
         cartella},
        {TestoCartella(cartella, 0), cartella},
    };
    QLabel etichetta;
    const QFontMetrics metrica = etichetta.fontMetrics();
    for (const auto& c : casi) {
        const QString intero = QString::fromStdString(c.testo), parte = QString::fromStdString(c.parte);
        const int tutta = metrica.horizontalAdvance(intero);
        for (int larghezza = 0; larghezza <= tutta + 10; larghezza += 3)
            NonInganna(Accorcia(intero, parte, metrica, larghezza), intero, metrica, larghezza);
        EXPECT_EQ(Accorcia(intero, parte, metrica, tutta), intero);
        if (parte.isEmpty()) continue;
        // Con poco meno posto si accorcia solo la cartella, come la accorcia Qt.
        const int meno = tutta - metrica.horizontalAdvance(parte) / 2;
        const qsizetype dove = intero.indexOf(parte);
        const QString prima = intero.left(dove), dopo = intero.mid(dove + parte.size());
        EXPECT_EQ(Accorcia(intero, parte, metrica, meno),
                  prima + metrica.elidedText(parte, Qt::ElideMiddle, meno - metrica.horizontalAdvance(prima + dopo)) +
                      dopo);
    }
}

// La cornice com'e', poi stretta e larga: ogni etichetta della barra
// disegna il suo messaggio intero o accorciato senza inganni, e lo tiene
// intero nel suggerimento.
TEST_F(Barra, OgniMessaggioCiStaOFinisceConIPuntini) {
    CartellaSenzaCifre lunga;
    Corse(3);
    fs::remove("numeriPrimi1000001.txt");
    Prepara(QSize());
    ambiente::ScatoleChiuse scatole;
    Scegli(cornice, CM_NUOVOINTERVALLO1);
    ASSERT_TRUE(Attendi([&] { return Testo("fineCorsa") != "" && Etichetta("lacune")->isVisible(); }));
    const auto etichette = cornice->statusBar()->findChildren<EtichettaBarra*>();
    ASSERT_EQ(etichette.size(), 4);
    for (const QSize misura : {cornice->size(), QSize(1000, 600), QSize(640, 480), QSize(320, 480)}) {
        cornice->resize(misura);
        Svuota();
        for (EtichettaBarra* e : etichette) {
            SCOPED_TRACE(e->objectName().toStdString() + " a " + std::to_string(cornice->width()));
            EXPECT_EQ(e->toolTip(), e->text());
            if (e->isVisible()) NonInganna(e->Mostrato(), e->text(), e->fontMetrics(), e->contentsRect().width());
        }
    }
}

// "primi --ripara" in un altro processo, che la cornice non sente: l'avviso
// delle lacune e il bottone se ne vanno da soli. Prima il comando si copia
// dal menu contestuale dell'avviso.
TEST_F(Barra, LacunaRiparataDaFuoriSparisce) {
    Corse(3);
    fs::remove("numeriPrimi2000001.txt");
    Prepara();
    QLabel* lacune = Etichetta("lacune");
    auto* ripara = cornice->statusBar()->findChild<QPushButton*>("ripara");
    ASSERT_NE(ripara, nullptr);
    ASSERT_TRUE(Attendi([&] { return lacune->isVisible() && ripara->isVisible(); }));
    EXPECT_EQ(ripara->text().toStdString(), frasi::barra::RIPARA);
    EXPECT_EQ(lacune->toolTip(), lacune->text());
    for (QAction* azione : lacune->actions())
        if (azione->text().toStdString() == frasi::barra::COPIA_COMANDO) azione->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), frasi::barra::ComandoRipara(percorso));

    ASSERT_EQ(std::system((std::string(PRIMI_ESEGUIBILE) + " -q --ripara >/dev/null").c_str()), 0);
    ASSERT_TRUE(fs::exists("numeriPrimi2000001.txt"));
    ASSERT_TRUE(Attendi([&] { return !lacune->isVisible() && !ripara->isVisible(); }, std::chrono::seconds(30)));
}

// Il bottone rifa' un file tolto e uno vuoto, conta come una corsa, e
// l'avviso se ne va.
TEST_F(Barra, RiparaRifaIFileETogliLAvviso) {
    Corse(4);
    const std::string giusto = riferimento::LeggiFile("numeriPrimi1000001.txt");
    fs::remove("numeriPrimi1000001.txt");
    riferimento::ScriviFile("numeriPrimi3000001.txt", "");
    Prepara();
    QLabel* lacune = Etichetta("lacune");
    auto* ripara = cornice->statusBar()->findChild<QPushButton*>("ripara");
    ASSERT_TRUE(Attendi([&] { return ripara->isVisible(); }));
    ripara->click();
    EXPECT_FALSE(ripara->isVisible());
    EXPECT_EQ(Testo("corse"), "1 corsa in corso");
    ASSERT_TRUE(Attendi([&] { return Testo("corse") == "Nessuna corsa in corso" && !lacune->isVisible(); }));
    EXPECT_EQ(Testo("fineCorsa"), frasi::barra::RiparazioneFinita(2, 0, "", false));
    EXPECT_FALSE(ripara->isVisible());
    EXPECT_EQ(riferimento::LeggiFile("numeriPrimi1000001.txt"), giusto);
    EXPECT_EQ(TestoLacune(percorso), "");
}

// Chi chiude ferma la riparazione dopo il file che sta rifacendo: qui
// mentre rifa' il primo dei tre che mancano. Gli altri restano lacune.
TEST_F(Barra, RiparazioneFermataDopoIlSuoFile) {
    Corse(5);
    for (const char* nome : {"numeriPrimi1000001.txt", "numeriPrimi2000001.txt", "numeriPrimi3000001.txt"})
        fs::remove(nome);
    std::atomic<bool> ferma{false};
    std::vector<int64_t> guardati;
    const Riparazione fatta = Ripara(ferma, [&](int64_t fatti, int64_t totali, int64_t indice) {
        EXPECT_EQ(totali, 5);
        EXPECT_EQ(fatti, int64_t(guardati.size()));
        guardati.push_back(indice);
        if (indice == 1) ferma = true;
    });
    EXPECT_EQ(guardati, (std::vector<int64_t>{0, 1}));
    EXPECT_TRUE(fatta.fermata);
    EXPECT_EQ(fatta.rifatti, 1);
    EXPECT_TRUE(fs::exists("numeriPrimi1000001.txt"));
    EXPECT_EQ(TestoLacune(percorso), "2 intervalli senza un file giusto (2000001-3000001): \"primi -C " + percorso +
                                         " --ripara\" li rifà.");
}
