// L'applicazione: la finestra principale preparata in cinque passi, poi il
// ciclo dei messaggi.
#include "DApp.h"

#include <QLibraryInfo>
#include <QLocale>

#include "DMDIClient.h"
#include "DMDIFrame.h"
#include "Risorse.h"

DApp::DApp(int& argc, char** argv) : QApplication(argc, argv) {
    // La scelta della cartella e gli altri dialoghi di Qt nella lingua dell'utente.
    if (CaricaTraduzioniQt(traduzioniQt, QLocale())) installTranslator(&traduzioniQt);
}

bool DApp::CaricaTraduzioniQt(QTranslator& traduzioni, const QLocale& lingua) {
    return traduzioni.load(lingua, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

DApp::~DApp() = default;

int DApp::Esegui() {
    PreparaFinestraPrincipale();
    principale->show();
    const int codice = exec();
    principale.reset();
    return codice;
}

void DApp::PreparaFinestraPrincipale() {
    auto* cliente = new DMDIClient;
    auto cornice = std::make_unique<DMDIFrame>("GENERATORE NUMERI PRIMI", cliente);
    ImpostaFinestraPrincipale(std::move(cornice));
    principale->AssegnaMenu(RISORSA_MENU);
    principale->AssegnaIcona(RISORSA_ICONA);
}

void DApp::ImpostaFinestraPrincipale(std::unique_ptr<DMDIFrame> finestra) {
    principale = std::move(finestra);
}
