// Le impostazioni con i nomi dati a QSettings e non all'applicazione: un
// nome dell'applicazione comparirebbe nelle didascalie delle finestre di
// messaggio, che restano vuote.
#include "Impostazioni.h"

#include <QSettings>
#include <QWidget>

namespace {

constexpr const char* GEOMETRIA = "finestra/geometria";
constexpr const char* CARTELLA = "scelta/cartella";

QSettings Apri() { return QSettings(QStringLiteral("generatore-numeri-primi"), QStringLiteral("generatore")); }

}  // namespace

namespace impostazioni {

bool RipristinaGeometria(QWidget& finestra) {
    const QByteArray geometria = Apri().value(GEOMETRIA).toByteArray();
    return !geometria.isEmpty() && finestra.restoreGeometry(geometria);
}

void RicordaGeometria(const QWidget& finestra) { Apri().setValue(GEOMETRIA, finestra.saveGeometry()); }

QString UltimaCartella(const QString& altrimenti) { return Apri().value(CARTELLA, altrimenti).toString(); }

void RicordaCartella(const QString& cartella) { Apri().setValue(CARTELLA, cartella); }

}  // namespace impostazioni
