// La cornice: il menu collegato ai gestori, i comandi, le corse su thread
// loro e le finestre di messaggio.
#include "DMDIFrame.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "BarraStato.h"
#include "CorseAperte.h"
#include "DMDIClient.h"
#include "EtichettaBarra.h"
#include "Frasi.h"
#include "FrasiBarra.h"
#include "Impostazioni.h"
#include "Messaggi.h"
#include "Recapito.h"
#include "Riparazione.h"
#include "Risorse.h"

const DMDIFrame::Risposta DMDIFrame::tabellaRisposte[] = {
    {CM_NUOVOINTERVALLO1, &DMDIFrame::CmNuovoIntervallo1},
    {CM_NUOVOINTERVALLO2, &DMDIFrame::CmNuovoIntervallo2},
    {CM_NUOVOINTERVALLO3, &DMDIFrame::CmNuovoIntervallo3},
    {CM_AVANZAMENTO, &DMDIFrame::CmAvanzamento},
    {CM_ESCI, &DMDIFrame::CmEsci},
    {CM_AIUTO, &DMDIFrame::CmAiuto},
    {CM_ABOUT, &DMDIFrame::CmAbout},
};

DMDIFrame::DMDIFrame(stringa titolo, DMDIClient* cliente)
    : cliente(cliente),
      registro(std::make_shared<RegistroAvanzamento>()),
      recapito(std::make_shared<Recapito>(this)),
      aperte(std::make_shared<CorseAperte>()) {
    setWindowTitle(QString::fromUtf8(titolo.Puntatore()));
    impostazioni::RipristinaGeometria(*this);
    setCentralWidget(cliente);
    std::error_code errore;
    cartella = std::filesystem::current_path(errore).string();
    PreparaBarraStato();
    CercaLacune();

    // Gli agganci girano sui thread delle corse; Chiudi() garantisce che
    // nessuno sia in corso quando cornice e cliente se ne vanno.
    registro->ImpostaInoltro([this](int numero, numeroGrande inizio, numeroGrande fine, numeroGrande avanzamento) {
        ImpostaAvanzamento(numero, inizio, fine, avanzamento);
    });
    registro->ImpostaAvvisoFine([this](const FineCorsa& fine) {
        QMetaObject::invokeMethod(
            this, [this, fine] { AvvisaFine(fine); }, Qt::QueuedConnection);
    });
}

DMDIFrame::~DMDIFrame() {
    FermaRiparazione();
    // Prima di distruggere il cliente e la finestra dell'avanzamento.
    registro->Chiudi();
    recapito->Chiudi();
}

// Una corsa che ha preso il suo intervallo lo finisce prima che il
// programma esca, o il file mancherebbe; una che non l'ha ancora preso non
// lo prende piu'. Senza corse con un intervallo si esce subito.
void DMDIFrame::closeEvent(QCloseEvent* evento) {
    const bool prima = !aperte->Chiuse();
    aperte->Chiudi();
    FermaRiparazione();
    if (!subito && QuanteFiniscono() > 0) {
        evento->ignore();
        if (prima) QTimer::singleShot(500, this, &DMDIFrame::MostraAttesa);
        return;
    }
    if (attesa) attesa->hide();
    impostazioni::RicordaGeometria(*this);
    registro->Chiudi();
    recapito->Chiudi();
    evento->accept();
}

void DMDIFrame::MostraAttesa() {
    const int restano = QuanteFiniscono();
    if (restano == 0 || subito || attesa) return;
    attesa = new QMessageBox(QMessageBox::NoIcon, QString(),
                             QString::fromStdString(frasi::CorseCheFiniscono(restano)), QMessageBox::NoButton,
                             this);
    attesa->setObjectName(QStringLiteral("attesa"));
    attesa->setTextFormat(Qt::PlainText);
    attesa->setDefaultButton(attesa->addButton(QString::fromUtf8(frasi::ESCI_SUBITO), QMessageBox::AcceptRole));
    // In coda: la finestra d'attesa si chiude prima del messaggio che segue.
    connect(attesa, &QMessageBox::buttonClicked, this, &DMDIFrame::EsciSubito, Qt::QueuedConnection);
    attesa->open();
}

void DMDIFrame::EsciSubito() {
    subito = true;
    const std::vector<int64_t> restano = aperte->InCorso();
    if (!restano.empty()) Messaggio(frasi::RestanoSenzaFile(restano, CartellaPerIlComando()).c_str());
    close();
}

// Il terminale da cui si e' partiti sta gia' nella cartella delle corse: li'
// il comando va com'e'. Dal desktop, o con -C, la nomina.
std::string DMDIFrame::CartellaPerIlComando() const {
    const char* pwd = std::getenv("PWD");
    std::error_code errore;
    if (pwd && std::filesystem::equivalent(pwd, cartella, errore)) return "";
    return frasi::PerLaShell(cartella);
}

// Le corse con un intervallo, e la riparazione che finisce il suo file.
int DMDIFrame::QuanteFiniscono() const { return int(aperte->InCorso().size()) + (fermaRiparazione ? 1 : 0); }

// La chiusura aspettava: era l'ultima a finire?
void DMDIFrame::ForseChiudi() {
    if (!aperte->Chiuse() || subito) return;
    if (const int restano = QuanteFiniscono(); restano == 0) close();
    else if (attesa) attesa->setText(QString::fromStdString(frasi::CorseCheFiniscono(restano)));
}

// Sotto l'area MDI: la cartella, le corse in corso, le lacune (se ce ne
// sono) con il bottone che le ripara, e com'e' finita l'ultima corsa.
void DMDIFrame::PreparaBarraStato() {
    QStatusBar* barra = statusBar();
    auto* etichettaCartella = new EtichettaBarra("cartella");
    etichettaCartella->Imposta(TestoCartella(cartella, esame::ProvaScrittura()), frasi::Mostrabile(cartella));
    etichettaCorse = new EtichettaBarra("corse");
    etichettaLacune = new EtichettaBarra("lacune");
    etichettaLacune->hide();
    bottoneRipara = new QPushButton(QString::fromUtf8(frasi::barra::RIPARA));
    bottoneRipara->setObjectName(QStringLiteral("ripara"));
    bottoneRipara->setToolTip(QString::fromUtf8(frasi::barra::RIPARA_SPIEGATO));
    bottoneRipara->hide();
    connect(bottoneRipara, &QPushButton::clicked, this, &DMDIFrame::AvviaRiparazione);
    etichettaFine = new EtichettaBarra("fineCorsa");
    barra->addWidget(etichettaCartella, 1);
    barra->addWidget(etichettaCorse);
    barra->addWidget(etichettaLacune, 2);
    barra->addWidget(bottoneRipara);
    barra->addWidget(etichettaFine, 2);
    ContaCorse(0);
    // Un'altra macchina che ripara o calcola nella stessa cartella condivisa
    // non manda avvisi: si guarda di nuovo a intervalli.
    orologioLacune = new QTimer(this);
    orologioLacune->setInterval(1000);
    // Un giro lento non ne accoda un altro: solo la fine di una corsa lo fa.
    connect(orologioLacune, &QTimer::timeout, this, [this] {
        if (!lacuneInCerca) CercaLacune();
    });
    orologioLacune->start();
}

// Le lacune si cercano leggendo ogni file: fuori dal thread principale,
// che riceve il risultato in coda, se la cornice c'e' ancora.
void DMDIFrame::CercaLacune() {
    if (lacuneInCerca) {
        lacuneDaRifare = true;
        return;
    }
    try {
        std::thread([recapito = recapito, cartella = cartella, this] {
            auto trovate = std::make_shared<Lacune>(TrovaLacune(cartella));
            recapito->Invia([this, trovate] { MostraLacune(*trovate); });
        }).detach();
        lacuneInCerca = true;
    } catch (const std::system_error&) {
        // Senza thread la barra resta com'era; primi --lacune le trova.
    }
}

void DMDIFrame::MostraLacune(const Lacune& lacune) {
    lacuneInCerca = false;
    if (lacuneDaRifare) {  // questa e' gia' vecchia
        lacuneDaRifare = false;
        CercaLacune();
        return;
    }
    etichettaLacune->Imposta(lacune.testo, frasi::PerLaShell(cartella));
    etichettaLacune->ImpostaComando(lacune.DaRiparare() ? frasi::barra::ComandoRipara(cartella) : std::string());
    etichettaLacune->setVisible(!lacune.testo.empty());
    bottoneRipara->setVisible(lacune.DaRiparare() && !fermaRiparazione);
}

void DMDIFrame::AvviaRiparazione() {
    if (fermaRiparazione || aperte->Chiuse()) return;
    auto ferma = std::make_shared<std::atomic<bool>>(false);
    try {
        std::thread([recapito = recapito, ferma, this] {
            const auto avanza = [&](int64_t fatti, int64_t totali, int64_t k) {
                const std::string riga =
                    frasi::barra::RiparazioneInCorso(fatti, totali, nomi::Primi(intervalli::Inizio(k)));
                recapito->Invia([this, riga] { etichettaFine->Imposta(riga); });
            };
            auto fatta = std::make_shared<Riparazione>(Ripara(*ferma, avanza));
            recapito->Invia([this, fatta] { FineRiparazione(*fatta); });
        }).detach();
    } catch (const std::system_error&) {
        return;  // come una corsa che non parte
    }
    fermaRiparazione = ferma;
    bottoneRipara->hide();
    ContaCorse(+1);
}

void DMDIFrame::FermaRiparazione() {
    if (fermaRiparazione) *fermaRiparazione = true;
}

void DMDIFrame::FineRiparazione(const Riparazione& fatta) {
    fermaRiparazione.reset();
    ContaCorse(-1);
    etichettaFine->Imposta(
        fatta.nonPartita.empty()
            ? frasi::barra::RiparazioneFinita(fatta.rifatti, fatta.nonRifatti, fatta.perche, fatta.fermata)
            : frasi::barra::RiparazioneNonPartita(fatta.nonPartita),
        frasi::Mostrabile(cartella));
    CercaLacune();
    ForseChiudi();
}

void DMDIFrame::ContaCorse(int differenza) {
    // Un avviso senza la sua partenza (i test lo fanno) non va sotto zero.
    corseInCorso = std::max(0, corseInCorso + differenza);
    etichettaCorse->Imposta(TestoCorseInCorso(corseInCorso));
}

void DMDIFrame::AssegnaMenu(int risorsa) {
    QMenuBar* barra = menuBar();
    barra->clear();
    QMenu* tendina = nullptr;
    const char* popupCorrente = nullptr;
    for (const VoceMenu& voce : Menu(risorsa)) {
        if (!tendina || qstrcmp(voce.popup, popupCorrente) != 0) {
            tendina = barra->addMenu(QString::fromUtf8(voce.popup));
            popupCorrente = voce.popup;
        }
        if (!voce.testo) {
            tendina->addSeparator();
            continue;
        }
        QAction* azione = tendina->addAction(QString::fromUtf8(voce.testo));
        azione->setObjectName(QString::fromUtf8(voce.nome));
        azione->setData(voce.id);
        connect(azione, &QAction::triggered, this, [this, id = voce.id] { Comando(id); });
    }
}

void DMDIFrame::AssegnaIcona(int risorsa) {
    setWindowIcon(QIcon(Icona(risorsa)));
}

bool DMDIFrame::Comando(int id) {
    for (const Risposta& risposta : tabellaRisposte) {
        if (risposta.id == id) {
            (this->*risposta.gestore)();
            return true;
        }
    }
    return false;
}

void DMDIFrame::AvviaCorsa() {
    try {
        // La stessa prova di primi prima di rivendicare, con le sue parole:
        // il blocco che non si crea direbbe meno.
        std::shared_ptr<Proprietario> corsa = std::make_shared<CorsaDellaCornice>(registro, aperte);
        std::thread([corsa = std::move(corsa), recapito = recapito, cartella = cartella, this] {
            if (const int errore = esame::ProvaScrittura()) {
                recapito->Invia([this, cartella, errore] { NonPartita(cartella, errore); });
                return;
            }
            CalcolaIntervallo(corsa);
        }).detach();
        ContaCorse(+1);
    } catch (const std::system_error&) {
        // Un thread che non parte: il comando non ha effetto.
    }
}

void DMDIFrame::CmNuovoIntervallo1() { AvviaCorsa(); }
void DMDIFrame::CmNuovoIntervallo2() { AvviaCorsa(); }
void DMDIFrame::CmNuovoIntervallo3() { AvviaCorsa(); }

void DMDIFrame::CmAvanzamento() { cliente->ApriFinestra("Avanzamento", 1, *registro); }

void DMDIFrame::CmEsci() { close(); }

void DMDIFrame::Messaggio(stringa testo) {
    // L'applicazione non ha nome: la didascalia resta vuota.
    QMessageBox scatola(QMessageBox::NoIcon, QString(), QString::fromUtf8(testo.Puntatore()),
                        QMessageBox::Ok, this);
    scatola.setTextFormat(Qt::PlainText);
    scatola.exec();
}

void DMDIFrame::CmAiuto() { Messaggio(TestoAiuto()); }

void DMDIFrame::CmAbout() { Messaggio(TestoAbout()); }

void DMDIFrame::AvvisaFine(const FineCorsa& fine) {
    if (registro->Chiuso()) return;  // la cornice si sta chiudendo
    ContaCorse(-1);
    etichettaFine->Imposta(TestoCorsaFinita(fine, cartella), frasi::Mostrabile(cartella));
    CercaLacune();
    stringa testo = TestoFineCorsa(fine, cartella);
    if (testo.Puntatore()[0] != '\0') Messaggio(testo);
    ForseChiudi();
}

void DMDIFrame::NonPartita(const std::string& dove, int errore) {
    ContaCorse(-1);
    etichettaFine->Imposta(frasi::CorsaNonPartita(dove, errore), frasi::Mostrabile(dove));
    Messaggio(TestoCartellaNonScrivibile(dove, errore));
}

void DMDIFrame::ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                                   numeroGrande fineIntervallo, numeroGrande avanzamento) {
    registro->Memorizza({numeroIntervallo, inizioIntervallo, fineIntervallo, avanzamento});
    cliente->RidisegnaFinestra();
}
