#include "DMDIClient.h"

#include "FAvanzamento.h"

DMDIClient::DMDIClient() = default;

DMDIClient::~DMDIClient() {
    // Le finestre figlie avvisano il cliente mentre muoiono: che trovino
    // ancora il lucchetto.
    const auto figlie = subWindowList();
    for (QMdiSubWindow* figlia : figlie) delete figlia;
}

void DMDIClient::ApriFinestra(stringa titolo, int tipo, DMDIFrame* principale) {
    if (tipo != 1) return;
    ChiudiFinestra(1);
    auto* finestra = new FAvanzamento(*this, titolo, principale);
    finestra->show();
    {
        std::lock_guard guardia(lucchetto);
        finestraAvanzamento = finestra;
    }
    setActiveSubWindow(finestra);
}

void DMDIClient::ChiudiFinestra(int tipo) {
    if (tipo != 1) return;
    FAvanzamento* finestra;
    {
        std::lock_guard guardia(lucchetto);
        finestra = finestraAvanzamento;
        finestraAvanzamento = nullptr;
    }
    delete finestra;
}

void DMDIClient::RidisegnaFinestra() {
    std::lock_guard guardia(lucchetto);
    if (!finestraAvanzamento) return;
    // Una sola richiesta in coda basta per tutti i resoconti fino al disegno.
    if (ridisegnoInAttesa.exchange(true)) return;
    QMetaObject::invokeMethod(this, [this] { ServiRidisegno(); }, Qt::QueuedConnection);
}

void DMDIClient::ServiRidisegno() {
    ridisegnoInAttesa = false;
    FAvanzamento* finestra = FinestraAvanzamento();
    if (finestra) finestra->Ridisegna();
}

FAvanzamento* DMDIClient::FinestraAvanzamento() const {
    std::lock_guard guardia(lucchetto);
    return finestraAvanzamento;
}

void DMDIClient::FinestraDistrutta(FAvanzamento* finestra) {
    std::lock_guard guardia(lucchetto);
    if (finestraAvanzamento == finestra) finestraAvanzamento = nullptr;
}
