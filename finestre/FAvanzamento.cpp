#include "FAvanzamento.h"

#include <QPainter>

#include "DMDIClient.h"
#include "DMDIFrame.h"

RigheAvanzamento CreaRighe(const ValoriAvanzamento& valori) {
    return {stringa("   Avanzamento: ") + valori.avanzamento.Testo(),
            stringa("Intervallo: ") + valori.inizioIntervallo.Testo() + "  -  " +
                valori.fineIntervallo.Testo()};
}

FAvanzamento::FAvanzamento(DMDIClient& genitore, stringa titolo, DMDIFrame* principale)
    : Finestra(genitore, titolo), cliente(genitore), principale(principale) {
    // L'icona del programma, non quella predefinita di Qt.
    if (principale) setWindowIcon(principale->windowIcon());
}

FAvanzamento::~FAvanzamento() { cliente.FinestraDistrutta(this); }

void FAvanzamento::Disegna(QPainter& dc) {
    Finestra::Disegna(dc);
    // Copia sotto il lucchetto del registro, poi formatta e disegna senza.
    const ValoriAvanzamento valori = principale->LeggiAvanzamento();
    RigheAvanzamento righe = CreaRighe(valori);
    dc.setFont(fontNormale);
    ScriviTesto(dc, 20, 20, righe.prima);
    ScriviTesto(dc, 20, 60, righe.seconda);
}
