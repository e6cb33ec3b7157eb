// La base delle finestre figlie: stili, barre, i quattro font fatti con le
// misure chieste in pixel, e il testo a sfondo opaco.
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

namespace {

// La larghezza media dei caratteri come la intendono i font TrueType
// classici: le minuscole e lo spazio, pesati con la loro frequenza.
double LarghezzaMedia(const QFont& font) {
    static const int pesi[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                 56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2, 166};
    const QFontMetricsF m(font);
    double somma = pesi[26] * m.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 26; ++i) somma += pesi[i] * m.horizontalAdvance(QLatin1Char(char('a' + i)));
    return somma / 1000;
}

}  // namespace

QFont Finestra::CreaFont(int altezza, int larghezza) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(altezza);
    // L'altezza chiesta e' quella della cella (ascesa + discesa), non del corpo.
    const int cella = QFontMetrics(font).height();
    if (cella > altezza) {
        int corpo = qMax(1, qRound(double(altezza) * altezza / cella));
        font.setPixelSize(corpo);
        while (corpo > 1 && QFontMetrics(font).height() > altezza) font.setPixelSize(--corpo);
    }
    // La larghezza media chiesta si ottiene allargando o stringendo la faccia.
    const double media = LarghezzaMedia(font);
    if (media > 0) font.setStretch(qBound(1, qRound(100 * larghezza / media), 4000));
    return font;
}
