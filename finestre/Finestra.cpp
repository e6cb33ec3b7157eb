#include "Finestra.h"

#include <QFontMetrics>
#include <QMdiArea>
#include <QPainter>
#include <QScrollBar>

AreaFinestra::AreaFinestra(Finestra& finestra) : finestra(finestra) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    horizontalScrollBar()->setRange(0, 0);
    verticalScrollBar()->setRange(0, 0);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

QSize AreaFinestra::sizeHint() const { return {420, 180}; }

void AreaFinestra::paintEvent(QPaintEvent*) {
    QPainter dc(viewport());
    finestra.Disegna(dc);
}

Finestra::Finestra(QMdiArea& genitore, stringa titolo) : area(new AreaFinestra(*this)) {
    setWindowTitle(QString::fromUtf8(titolo.Puntatore()));
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(area);

    fontNormale = CreaFont(20, 8);
    fontPiccolo = CreaFont(18, 6);
    fontEnorme = CreaFont(90, 35);
    fontGrande = CreaFont(50, 15);

    genitore.addSubWindow(this);
}

Finestra::~Finestra() = default;

void Finestra::Disegna(QPainter&) {}

void Finestra::Ridisegna() { area->viewport()->update(); }

void Finestra::ScriviTesto(QPainter& dc, int x, int y, stringa testo) {
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.drawText(x, y + QFontMetrics(dc.font()).ascent(), QString::fromUtf8(testo.Puntatore()));
}

QFont Finestra::CreaFont(int altezza, int larghezza) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(altezza);
    // L'altezza chiesta e' quella della cella (ascesa + discesa), non del corpo.
    const int cella = QFontMetrics(font).height();
    if (cella > altezza) font.setPixelSize(qMax(1, qRound(double(altezza) * altezza / cella)));
    // La larghezza media si ottiene allargando o stringendo la faccia.
    const int media = QFontMetrics(font).averageCharWidth();
    if (media > 0 && media != larghezza)
        font.setStretch(qBound(1, qRound(100.0 * larghezza / media), 4000));
    return font;
}
