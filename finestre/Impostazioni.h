// Quel che il programma ricorda fra un avvio e l'altro, con QSettings nella
// cartella di configurazione dell'utente ($XDG_CONFIG_HOME, di solito
// ~/.config): la finestra e l'ultima cartella scelta.
#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace impostazioni {

// Posto e misura della finestra; false se non ce n'erano.
bool RipristinaGeometria(QWidget& finestra);
void RicordaGeometria(const QWidget& finestra);

// L'ultima cartella scelta nella finestra di scelta, o `altrimenti`.
QString UltimaCartella(const QString& altrimenti);
void RicordaCartella(const QString& cartella);

}  // namespace impostazioni
