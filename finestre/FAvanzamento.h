// La finestra "Avanzamento": due righe con i valori dell'ultimo resoconto.
#pragma once

#include "Avanzamento.h"
#include "Finestra.h"

class DMDIClient;
class DMDIFrame;

struct RigheAvanzamento {
    stringa prima;
    stringa seconda;
};

RigheAvanzamento CreaRighe(const ValoriAvanzamento& valori);

class FAvanzamento : public Finestra {
public:
    FAvanzamento(DMDIClient& genitore, stringa titolo, DMDIFrame* principale);
    ~FAvanzamento() override;

    void Disegna(QPainter& dc) override;

private:
    DMDIClient& cliente;
    DMDIFrame* principale;
};
