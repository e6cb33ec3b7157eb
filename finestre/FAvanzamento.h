// La finestra "Avanzamento": due righe con i valori dell'ultimo resoconto,
// letti dal registro che le corse aggiornano.
#pragma once

#include "Finestra.h"
#include "RegistroAvanzamento.h"

struct RigheAvanzamento {
    stringa prima;
    stringa seconda;
};

RigheAvanzamento CreaRighe(const ValoriAvanzamento& valori);

class FAvanzamento : public Finestra {
public:
    // Il registro e' della cornice, che vive piu' a lungo della finestra.
    FAvanzamento(QMdiArea& genitore, stringa titolo, const RegistroAvanzamento& registro);

    void Disegna(QPainter& dc) override;

private:
    const RegistroAvanzamento& registro;
};
