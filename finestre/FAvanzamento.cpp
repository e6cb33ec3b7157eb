// Le due righe della finestra "Avanzamento", copiate dal registro e
// disegnate fuori dal suo lucchetto.
#include "FAvanzamento.h"

#include <QMdiArea>
#include <QPainter>

RigheAvanzamento CreaRighe(const ValoriAvanzamento& valori) {
    return {stringa("   Avanzamento: ") + valori.avanzamento.Testo(),
            stringa("Intervallo: ") + valori.inizioIntervallo.Testo() + "  -  " +
                valori.fineIntervallo.Testo()};
}

FAvanzamento::FAvanzamento(QMdiArea& genitore, stringa titolo, const RegistroAvanzamento& registro)
    : Finestra(genitore, titolo), registro(registro) {
    // L'icona del programma, non quella predefinita di Qt.
    setWindowIcon(genitore.window()->windowIcon());
}

void FAvanzamento::Disegna(QPainter& dc) {
    Finestra::Disegna(dc);
    // Copia sotto il lucchetto del registro, poi formatta e disegna senza.
    const RigheAvanzamento righe = CreaRighe(registro.Leggi());
    dc.setFont(fontNormale);
    ScriviTesto(dc, 20, 20, righe.prima);
    ScriviTesto(dc, 20, 60, righe.seconda);
}
