// Il cliente MDI della cornice: apre, chiude e fa ridisegnare l'unica
// finestra dell'avanzamento. Non la tiene a mano: la cerca fra le sue
// finestre figlie, sempre dal thread principale, cosi' che nessuna
// richiesta trovi una finestra che se ne sta andando.
#pragma once

#include <atomic>

#include <QMdiArea>

#include "stringa.h"

class FAvanzamento;
class RegistroAvanzamento;

class DMDIClient : public QMdiArea {
public:
    // Solo il tipo 1 (la finestra dell'avanzamento) esiste; gli altri non
    // fanno nulla. La finestra mostra `avanzamento`, della cornice.
    void ApriFinestra(stringa titolo, int tipo, const RegistroAvanzamento& avanzamento);
    void ChiudiFinestra(int tipo);

    // Da qualunque thread: accoda una richiesta al thread principale e torna.
    void RidisegnaFinestra();

    // La finestra dell'avanzamento aperta, o nessuna. Dal thread principale.
    FAvanzamento* FinestraAvanzamento() const;

private:
    // Scritti dal thread principale, letti da qualunque: una richiesta senza
    // finestre vive non accoda nulla, e una sola ne serve molte.
    std::atomic<int> vive{0};
    std::atomic<bool> ridisegnoInAttesa{false};
    // Il contesto del conto delle finestre vive: non l'area, che scollega da
    // se' le finestre che chiude; e distrutto prima di `vive`.
    QObject sorveglianza;
};
