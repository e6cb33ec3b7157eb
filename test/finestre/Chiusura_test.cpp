// Esci con delle corse in corso: chi ha rivendicato finisce il suo file,
// chi non l'ha ancora fatto non rivendica, e chi esce subito sa che cosa
// resta senza file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <QAbstractButton>

#include "../motore/AiutiCorsa.h"
#include "Ambiente.h"
#include "Atteso.h"
#include "BarraStato.h"
#include "CorseAperte.h"
#include "Frasi.h"
#include "Riferimento.h"
#include "Risorse.h"

using ambiente::Applicazione;
using ambiente::Attendi;
using ambiente::Scegli;
using ambiente::Svuota;
using ambiente::Ultimo;
using aiuti::Lacune;

namespace {

// Il blocco di un file della cartella, preso qui come da un altro processo.
class Blocco {
public:
    explicit Blocco(const char* nome) : fd(::open(nome, O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~Blocco() { Libera(); }
    void Libera() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

private:
    int fd;
};

// Una cartella di cinque corse a cui e' stato tolto numeriPrimi0.txt, e la
// cornice aperta li': due corse del menu rivendicano 5000001 e 6000001, poi
// aspettano i primi base che un altro processo tiene bloccati.
class Chiusura : public ::testing::Test {
protected:
    void SetUp() override {
        for (int64_t inizio = 1000001; inizio < 5000000; inizio += 1000000)
            riferimento::ScriviFile(atteso::Nome(inizio), atteso::File(inizio));
        riferimento::ScriviFile("ultimo.txt", "5000000");
        Applicazione()->PreparaFinestraPrincipale();
        cornice = Applicazione()->FinestraPrincipale();
        cornice->show();
        Svuota();
        registro = cornice->Registro();
        senzaCorse = registro.use_count();
    }
    void TearDown() override {
        primiBase.Libera();
        // Le corse finiscono anche senza cornice: il test le aspetta prima di
        // lasciare la cartella.
        Applicazione()->ImpostaFinestraPrincipale(nullptr);
        EXPECT_TRUE(Attendi([&] { return registro.use_count() == senzaCorse - 1; }));
        Svuota();
    }

    void DueCorseInAttesaPoiEsci() {
        Scegli(cornice, CM_NUOVOINTERVALLO1);
        Scegli(cornice, CM_NUOVOINTERVALLO2);
        ASSERT_TRUE(Attendi([] { return Ultimo() == "7000000"; }));
        Scegli(cornice, CM_ESCI);
        // Le corse hanno un intervallo: la cornice resta e ascolta.
        EXPECT_TRUE(cornice->isVisible());
        EXPECT_FALSE(registro->Chiuso());
        EXPECT_EQ(cornice->Attesa(), nullptr);  // non prima di mezzo secondo
        ASSERT_TRUE(Attendi([&] { return cornice->Attesa() && cornice->Attesa()->isVisible(); }));
        QMessageBox* attesa = cornice->Attesa();
        EXPECT_EQ(attesa->text().toStdString(), frasi::CorseCheFiniscono(2));
        EXPECT_TRUE(attesa->windowTitle().isEmpty());
        ASSERT_EQ(attesa->buttons().size(), 1);
        EXPECT_EQ(attesa->buttons()[0]->text().toStdString(), frasi::ESCI_SUBITO);
    }

    riferimento::CartellaTemporanea cartella;
    Blocco primiBase{nomi::BLOCCO_PRIMI_BASE};
    DMDIFrame* cornice = nullptr;
    std::shared_ptr<RegistroAvanzamento> registro;
    long senzaCorse = 0;
};

}  // namespace

TEST_F(Chiusura, LeCorseCheHannoRivendicatoFinisconoIlLoroFile) {
    DueCorseInAttesaPoiEsci();
    primiBase.Libera();
    ASSERT_TRUE(Attendi([&] { return !cornice->isVisible(); }));
    EXPECT_TRUE(registro->Chiuso());
    EXPECT_FALSE(cornice->Attesa()->isVisible());
    // Fino all'ultima, i resoconti arrivavano alla cornice.
    const ValoriAvanzamento v = registro->Leggi();
    EXPECT_TRUE(v.inizioIntervallo == 5000001 || v.inizioIntervallo == 6000001) << v.inizioIntervallo.Intero64();
    EXPECT_GT(v.avanzamento, 0);
    EXPECT_EQ(Ultimo(), "7000000");
    EXPECT_TRUE(Lacune().empty());
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 5000001));
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 6000001));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

TEST_F(Chiusura, EsciSubitoDiceGliIntervalliRimastiEIlComando) {
    DueCorseInAttesaPoiEsci();
    // Il terminale di partenza e' altrove: il comando nomina la cartella.
    const QByteArray pwd = qgetenv("PWD");
    qputenv("PWD", "/");
    QString detto;
    QTimer leggi;
    leggi.setInterval(10);
    QObject::connect(&leggi, &QTimer::timeout, [&] {
        auto* scatola = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!scatola || scatola == cornice->Attesa()) return;
        detto = scatola->text();
        scatola->button(QMessageBox::Ok)->click();
    });
    leggi.start();
    cornice->Attesa()->buttons()[0]->click();
    ASSERT_TRUE(Attendi([&] { return !cornice->isVisible(); }));
    qputenv("PWD", pwd);
    EXPECT_EQ(detto.toStdString(), frasi::RestanoSenzaFile({5000001, 6000001}, frasi::PerLaShell(cartella.percorso)));
    EXPECT_TRUE(registro->Chiuso());
}

// Corse ferme davanti a .ultimo.lock, di un altro processo: non hanno
// rivendicato, e Esci chiude subito senza domande. Quando il blocco si
// libera non rivendicano piu'.
TEST_F(Chiusura, ChiNonHaRivendicatoNonRivendicaPiu) {
    Blocco ultimo{nomi::BLOCCO_ULTIMO};
    for (int i = 0; i < 3; ++i) Scegli(cornice, CM_NUOVOINTERVALLO1);
    EXPECT_GT(registro.use_count(), senzaCorse);
    Scegli(cornice, CM_ESCI);
    EXPECT_FALSE(cornice->isVisible());
    EXPECT_TRUE(registro->Chiuso());
    EXPECT_EQ(cornice->Attesa(), nullptr);
    ultimo.Libera();
    ASSERT_TRUE(Attendi([&] { return registro.use_count() == senzaCorse; }));
    EXPECT_EQ(Ultimo(), "5000000");
    EXPECT_TRUE(cornice->Aperte()->InCorso().empty());
}

// Senza corse si esce subito, e una corsa finita non trattiene nulla.
TEST_F(Chiusura, SenzaCorseSiEsceSubito) {
    primiBase.Libera();
    Scegli(cornice, CM_NUOVOINTERVALLO1);
    ASSERT_TRUE(Attendi([&] { return registro.use_count() == senzaCorse; }));
    Svuota();
    Scegli(cornice, CM_ESCI);
    EXPECT_FALSE(cornice->isVisible());
    EXPECT_EQ(cornice->Attesa(), nullptr);
    EXPECT_EQ(Ultimo(), "6000000");
}
