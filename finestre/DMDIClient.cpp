// Il cliente MDI: la finestra dell'avanzamento cercata fra le figlie, e le
// richieste di ridisegno dei thread delle corse servite dal thread principale.
#include "DMDIClient.h"

#include <QMdiSubWindow>

#include "FAvanzamento.h"

void DMDIClient::ApriFinestra(stringa titolo, int tipo, const RegistroAvanzamento& avanzamento) {
    if (tipo != 1) return;
    ChiudiFinestra(1);
    auto* finestra = new FAvanzamento(*this, titolo, avanzamento);
    ++vive;
    connect(finestra, &QObject::destroyed, &sorveglianza, [this] { --vive; });
    finestra->show();
    setActiveSubWindow(finestra);
}

void DMDIClient::ChiudiFinestra(int tipo) {
    if (tipo == 1) delete FinestraAvanzamento();
}

void DMDIClient::RidisegnaFinestra() {
    if (vive == 0 || ridisegnoInAttesa.exchange(true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            ridisegnoInAttesa = false;
            if (FAvanzamento* finestra = FinestraAvanzamento()) finestra->Ridisegna();
        },
        Qt::QueuedConnection);
}

FAvanzamento* DMDIClient::FinestraAvanzamento() const {
    for (QMdiSubWindow* figlia : subWindowList())
        if (auto* finestra = dynamic_cast<FAvanzamento*>(figlia)) return finestra;
    return nullptr;
}
