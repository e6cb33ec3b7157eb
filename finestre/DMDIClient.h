// Il cliente MDI della cornice: tiene traccia dell'unica finestra
// dell'avanzamento, la apre, la chiude e la fa ridisegnare.
#pragma once

#include <atomic>
#include <mutex>

#include <QMdiArea>

#include "stringa.h"

class DMDIFrame;
class FAvanzamento;

class DMDIClient : public QMdiArea {
public:
    DMDIClient();
    ~DMDIClient() override;

    // Solo il tipo 1 (la finestra dell'avanzamento) esiste; gli altri non fanno nulla.
    void ApriFinestra(stringa titolo, int tipo, DMDIFrame* principale);
    void ChiudiFinestra(int tipo);

    // Da qualunque thread: accoda una richiesta al thread principale e torna.
    void RidisegnaFinestra();

    FAvanzamento* FinestraAvanzamento() const;

    // Dal distruttore della finestra, in qualunque modo se ne vada.
    void FinestraDistrutta(FAvanzamento* finestra);

private:
    void ServiRidisegno();

    mutable std::mutex lucchetto;  // solo attorno a finestraAvanzamento
    FAvanzamento* finestraAvanzamento = nullptr;
    std::atomic<bool> ridisegnoInAttesa{false};
};
