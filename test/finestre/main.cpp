// I test delle finestre girano sulla piattaforma offscreen di Qt, con una
// sola applicazione per tutto l'eseguibile; con "--su-x" per primo, nel
// server X di DISPLAY. Con "--xwd-png ENTRATA USCITA" converte invece
// un'istantanea di xwd in PNG per lo script nel server X.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include "DApp.h"
#include "Xwd.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--xwd-png") == 0) {
        QFile entrata(QString::fromLocal8Bit(argv[2]));
        if (!entrata.open(QIODevice::ReadOnly)) return 1;
        const QImage immagine = LeggiXwd(entrata.readAll());
        if (immagine.isNull() || !immagine.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
            std::fprintf(stderr, "istantanea non convertita: %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--su-x") == 0) {
        argv[1] = argv[0];
        ++argv;
        --argc;
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Le impostazioni che la finestra ricorda vanno qui, non in ~/.config.
    QTemporaryDir configurazione;
    if (!configurazione.isValid()) return 1;
    qputenv("XDG_CONFIG_HOME", configurazione.path().toLocal8Bit());
    // La piattaforma offscreen avvisa di ogni cosa che non sa fare.
    static const QtMessageHandler predefinito = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext& contesto, const QString& testo) {
        if (testo.startsWith("This plugin does not support")) return;
        predefinito(tipo, contesto, testo);
    });
    ::testing::InitGoogleTest(&argc, argv);
    DApp app(argc, argv);
    return RUN_ALL_TESTS();
}
