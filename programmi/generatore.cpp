// Generatore Numeri Primi: la cornice MDI con il suo menu.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QtGlobal>

#include "DApp.h"
#include "Motore.h"
#include "versione.h"

namespace {

constexpr int USCITA_SENZA_SCHERMO = 1;
constexpr int USCITA_USO = 2;

const char* const AIUTO =
    "Uso: generatore [OPZIONI]\n"
    "\n"
    "Apre la finestra del Generatore Numeri Primi. Ogni voce NuovoIntervallo del\n"
    "menu File avvia una corsa: rivendica l'intervallo di un milione di numeri che\n"
    "segue quello scritto in ultimo.txt e ne scrive i primi in\n"
    "numeriPrimi<inizio>.txt, nella cartella corrente; la prima corsa calcola i\n"
    "primi base (numeriPrimi0.txt). Serve uno schermo grafico: senza, le stesse\n"
    "corse le fa primi.\n"
    "\n"
    "Opzioni:\n"
    "  -h, --help     Mostra questo aiuto ed esce\n"
    "  -V, --version  Mostra la versione ed esce\n";

const char* const SUGGERIMENTO_PRIMI =
    "Senza schermo le stesse corse le fa primi, dalla riga di comando (\"primi --help\").\n";

std::string Variabile(const char* nome) {
    const char* valore = std::getenv(nome);
    return valore ? valore : "";
}

// Le variabili con cui Qt sceglie lo schermo, quelle impostate.
std::string SchermoRichiesto() {
    std::string testo;
    for (const char* nome : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const std::string valore = Variabile(nome);
        if (valore.empty()) continue;
        testo += (testo.empty() ? "" : ", ") + std::string(nome) + "=" + valore;
    }
    return testo;
}

[[noreturn]] void SchermoNonAperto() {
    const std::string messaggio = "generatore: lo schermo grafico non si apre (" +
                                  SchermoRichiesto() + ").\n" + SUGGERIMENTO_PRIMI;
    std::fputs(messaggio.c_str(), stderr);
    std::_Exit(USCITA_SENZA_SCHERMO);
}

// Mentre QApplication cerca lo schermo i messaggi di Qt restano qui: se non
// lo trova, qFatal abortirebbe con un testo inglese e il codice 134.
struct Trattenuto {
    QtMsgType tipo;
    const char* file;  // letterali e nomi di categorie statiche: durano
    int riga;
    const char* funzione;
    const char* categoria;
    QString testo;
};
std::mutex lucchettoTrattenuti;
std::vector<Trattenuto> trattenuti;

void Trattieni(QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
    if (tipo == QtFatalMsg) SchermoNonAperto();
    std::lock_guard blocco(lucchettoTrattenuti);
    trattenuti.push_back(
        {tipo, contesto.file, contesto.line, contesto.function, contesto.category, testo});
}

void Rilascia(QtMessageHandler precedente) {
    qInstallMessageHandler(precedente);
    std::lock_guard blocco(lucchettoTrattenuti);
    for (const Trattenuto& t : trattenuti)
        precedente(t.tipo, QMessageLogContext(t.file, t.riga, t.funzione, t.categoria), t.testo);
    trattenuti.clear();
}

}  // namespace

int main(int argc, char** argv) {
    // Aiuto, versione e errori d'uso prima di QApplication: funzionano
    // anche senza schermo.
    bool aiuto = false, versione = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-h" || a == "--help") {
            aiuto = true;
        } else if (a == "-V" || a == "--version") {
            versione = true;
        } else {
            std::cerr << "generatore: opzione o argomento non previsto: " << a
                      << "\nUsa \"generatore --help\" per le opzioni.\n";
            return USCITA_USO;
        }
    }
    if (aiuto) {
        std::cout << AIUTO;
        return 0;
    }
    if (versione) {
        std::cout << "generatore " << VERSIONE << '\n';
        return 0;
    }
    if (SchermoRichiesto().empty()) {
        std::cerr << "generatore: serve uno schermo grafico (X11 o Wayland), e DISPLAY e "
                     "WAYLAND_DISPLAY sono vuote.\n"
                  << SUGGERIMENTO_PRIMI;
        return USCITA_SENZA_SCHERMO;
    }

    // Cosi' il desktop lega la finestra alla voce generatore.desktop e alla
    // sua icona.
    QGuiApplication::setDesktopFileName(QStringLiteral("generatore"));
    int codice;
    {
        const QtMessageHandler precedente = qInstallMessageHandler(Trattieni);
        DApp app(argc, argv);
        Rilascia(precedente);
        // I temporanei di processi interrotti nella cartella dove lavorera'.
        esame::PulisciCartella();
        codice = app.Esegui();
    }
    // Le corse ancora in calcolo finiscono con il processo: niente
    // distruttori statici che girino mentre loro lavorano.
    std::cout.flush();
    std::fflush(nullptr);
    std::quick_exit(codice);
}
