// L'etichetta della barra che si accorcia con "…" e si copia.
#include "EtichettaBarra.h"

#include <QAction>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QStyle>

#include "FrasiBarra.h"

namespace {

// Fits a text to the width at hand and paints the fitted form while the label keeps the full one.
// Imposta stores the full text and the part to shorten, then Ricalcola passes both to Accorcia and
// keeps the outcome in mostrato, which paintEvent draws. A resize repeats only the Ricalcola step,
// so the tooltip and the copy action still give the full text.
const QString PUNTINI = QStringLiteral("…");

bool CiSta(const QString& testo, const QFontMetrics& metrica, int larghezza) {
    return metrica.horizontalAdvance(testo) <= larghezza;
}

}  // namespace

QString Accorcia(const QString& intero, const QString& cartella, const QFontMetrics& metrica, int larghezza) {
    if (CiSta(intero, metrica, larghezza)) return intero;
    QString testo = intero;
    // The empty case is kept out because indexOf finds an empty string at 0; otherwise the first
    // occurrence is the one shortened.
    const qsizetype dove = cartella.isEmpty() ? -1 : intero.indexOf(cartella);
    if (dove >= 0) {
        const QString prima = intero.left(dove), dopo = intero.mid(dove + cartella.size());
        // With 200 pixels and 150 taken by the surrounding text, 50 remain for the folder; the
        // result goes negative when that text alone is too wide, hence the clamp to 0 below.
        const int resta = larghezza - metrica.horizontalAdvance(prima + dopo);
        const QString corta = metrica.elidedText(cartella, Qt::ElideMiddle, std::max(resta, 0));
        // The joined string is measured again, since elidedText may return nothing and separately
        // measured pieces need not add up exactly.
        if (!corta.isEmpty() && CiSta(prima + corta + dopo, metrica, larghezza)) return prima + corta + dopo;
        testo = prima + PUNTINI + dopo;
    }
    // Parole intere dalla fine: un numero o un nome non resta mai a meta'.
    for (qsizetype spazio = testo.lastIndexOf(' '); spazio > 0; spazio = testo.lastIndexOf(' ', spazio - 1)) {
        // Each round drops one more trailing word: "a b c" gives "a b…", then "a…".
        const QString taglio = testo.left(spazio) + PUNTINI;
        if (CiSta(taglio, metrica, larghezza)) return taglio;
    }
    // Last resort, returned even when it is wider than larghezza.
    return PUNTINI;
}

EtichettaBarra::EtichettaBarra(const char* nome) {
    setObjectName(QString::fromUtf8(nome));
    setTextFormat(Qt::PlainText);
    setContentsMargins(4, 0, 12, 0);  // la barra non le separa
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copiaMessaggio = new QAction(QString::fromUtf8(frasi::barra::COPIA_MESSAGGIO), this);
    connect(copiaMessaggio, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(text()); });
    addAction(copiaMessaggio);
    copiaComando = new QAction(QString::fromUtf8(frasi::barra::COPIA_COMANDO), this);
    connect(copiaComando, &QAction::triggered, this, [this] { QGuiApplication::clipboard()->setText(comando); });
    copiaComando->setVisible(false);
    addAction(copiaComando);
}

void EtichettaBarra::Imposta(const std::string& testo, const std::string& parte) {
    cartella = QString::fromStdString(parte);
    setText(QString::fromStdString(testo));
    setToolTip(text());
    updateGeometry();
    // Needed here because a new text may leave the size unchanged, and then no resizeEvent would
    // refresh mostrato.
    Ricalcola();
}

void EtichettaBarra::ImpostaComando(const std::string& testo) {
    comando = QString::fromStdString(testo);
    copiaComando->setVisible(!comando.isEmpty());
}

// Poco: la barra puo' stringerla, e allora si accorcia.
QSize EtichettaBarra::minimumSizeHint() const {
    const QMargins margini = contentsMargins();
    // Room for the margins and one ellipsis is enough, so a long text does not force the window to
    // stay wide.
    return {margini.left() + margini.right() + fontMetrics().horizontalAdvance(PUNTINI), QLabel::minimumSizeHint().height()};
}

void EtichettaBarra::Ricalcola() {
    mostrato = Accorcia(text(), cartella, fontMetrics(), contentsRect().width());
    update();
}

void EtichettaBarra::resizeEvent(QResizeEvent* evento) {
    QLabel::resizeEvent(evento);
    Ricalcola();
}

void EtichettaBarra::paintEvent(QPaintEvent*) {
    QPainter pittore(this);
    // Drawn directly because QLabel::paintEvent would paint the full text.
    style()->drawItemText(&pittore, contentsRect(), int(alignment()), palette(), isEnabled(), mostrato,
                          foregroundRole());
}
