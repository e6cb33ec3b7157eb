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
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <QLabel>
#include <QStatusBar>

#include "Ambiente.h"
#include "BarraStato.h"
#include "Costanti.h"
#include "Frasi.h"
#include "Messaggi.h"
#include "Riferimento.h"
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
    void Prepara() {
        ambiente::Applicazione()->PreparaFinestraPrincipale();
        cornice = ambiente::Applicazione()->FinestraPrincipale();
        cornice->resize(1000, 600);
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
    EXPECT_EQ(testo.rfind("Corsa fallita nella cartella \"" + percorso + "\": ", 0), 0u) << testo;
    EXPECT_NE(testo.find("numeriPrimi0.txt"), std::string::npos) << testo;
    EXPECT_NE(testo.find(frasi::DescriviErrore(EISDIR)), std::string::npos) << testo;
    EXPECT_TRUE(scatola.startsWith(QString::fromStdString("Errore nella cartella \"" + percorso + "\": ")))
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
    EXPECT_EQ(TestoCorsaFinita({1, Esito::StatoNonValido, numeroGrande(0), motivo::Stato{motivo::Stato::Difetto::Vuoto}},
                               nome),
              "Corsa non partita: ultimo.txt nella cartella \"" + percorso +
                  "/a\\x0ab\\x1b]0;x\\x07\" non è valido (il file è vuoto).");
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
                  "Nella cartella \"" + sotto + "\" non si può scrivere: " + frasi::DescriviErrore(c.errore) +
                      ".\nNessun intervallo è stato rivendicato.");
        EXPECT_EQ(Testo("fineCorsa"), "Corsa non partita: " + frasi::CartellaNonScrivibile(sotto, c.errore) + ".");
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
        {{1, Esito::Scritto, numeroGrande::Da64(5000001), {}, false, true, 1},
         "Corsa finita: intervallo 5000001 - 6000000, 1 primo in numeriPrimi5000001.txt."},
        {{1, Esito::Scritto, numeroGrande::Da64(5000001), {}, true, true, 70000},
         "Corsa finita: intervallo 5000001 - 6000000, 70000 primi in numeriPrimi5000001.txt. Il file c'era già, "
         "diverso dal calcolo: ora è giusto."},
        {{1, Esito::ErroreFile, numeroGrande(0), motivo::File{Azione::Bloccare, ".ultimo.lock", EACCES}},
         "Corsa fallita nella cartella \"/dati\": impossibile bloccare .ultimo.lock: permesso negato."},
        {{1, Esito::ErroreFile, numeroGrande::Da64(3000001),
          motivo::File{Azione::Scrivere, "numeriPrimi3000001.txt", ENOSPC}},
         "Corsa fallita nella cartella \"/dati\" (intervallo da 3000001): impossibile scrivere "
         "numeriPrimi3000001.txt: spazio esaurito sul disco."},
        {{1, Esito::StatoNonValido, numeroGrande(0), motivo::Stato{motivo::Stato::Difetto::Vuoto}},
         "Corsa non partita: ultimo.txt nella cartella \"/dati\" non è valido (il file è vuoto)."},
        {{1, Esito::FuoriIntervallo, numeroGrande(0), {}},
         std::string("Corsa non partita nella cartella \"/dati\": ") + frasi::Esito(Esito::FuoriIntervallo) + "."},
    };
    for (const auto& c : casi) EXPECT_EQ(TestoCorsaFinita(c.fine, qui), c.testo);
}
