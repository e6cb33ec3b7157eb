// Finestra: la base delle finestre figlie MDI del programma. Bordo, le due
// barre di scorrimento (mostrate, senza effetto), il bordo incassato e i
// quattro font.
#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QMdiSubWindow>

#include "stringa.h"

class QMdiArea;
class QPainter;
class Finestra;

// L'area cliente della finestra: disegna quel che la finestra le dice.
class AreaFinestra : public QAbstractScrollArea {
public:
    explicit AreaFinestra(Finestra& finestra);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void scrollContentsBy(int, int) override {}

private:
    Finestra& finestra;
};

class Finestra : public QMdiSubWindow {
public:
    Finestra(QMdiArea& genitore, stringa titolo);
    ~Finestra() override;

    // Disegna l'area cliente: origine in alto a sinistra, in pixel.
    virtual void Disegna(QPainter& dc);

    // Richiede il ridisegno di tutta l'area cliente, sfondo compreso.
    void Ridisegna();

    AreaFinestra* Area() const { return area; }

    // Il testo con l'angolo in alto a sinistra in (x, y), sfondo opaco.
    static void ScriviTesto(QPainter& dc, int x, int y, stringa testo);

    // Un font dati altezza della cella e larghezza media dei caratteri, in pixel.
    static QFont CreaFont(int altezza, int larghezza);

    QFont fontPiccolo;
    QFont fontNormale;
    QFont fontGrande;
    QFont fontEnorme;

private:
    AreaFinestra* area;
};
