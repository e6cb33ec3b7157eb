// Il recapito di un thread di lavoro alla cornice: accoda una chiamata al
// thread principale finche' la cornice c'e'. Condiviso (shared_ptr) fra la
// cornice e i thread, che possono sopravviverle.
#pragma once

#include <functional>
#include <mutex>
#include <utility>

#include <QObject>

class Recapito {
public:
    explicit Recapito(QObject* destinatario) : destinatario(destinatario) {}

    // Da qualunque thread: `azione` girera' nel thread di `destinatario`,
    // se intanto non e' stato distrutto.
    void Invia(std::function<void()> azione) {
        std::lock_guard blocco(lucchetto);
        if (destinatario)
            QMetaObject::invokeMethod(destinatario, std::move(azione), Qt::QueuedConnection);
    }

    // Dal thread principale, prima di distruggere il destinatario: Qt scarta
    // le chiamate gia' in coda per un oggetto distrutto.
    void Chiudi() {
        std::lock_guard blocco(lucchetto);
        destinatario = nullptr;
    }

private:
    std::mutex lucchetto;
    QObject* destinatario;
};
