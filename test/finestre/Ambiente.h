// Quel che serve a piu' test delle finestre: la cornice preparata come la
// prepara il programma, lo svuotamento della coda degli eventi, e il
// riconoscimento dell'inchiostro in un'immagine.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <QAbstractButton>
#include <QMenuBar>
#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "DApp.h"
#include "DMDIClient.h"
#include "DMDIFrame.h"
#include "Riferimento.h"

namespace ambiente {

inline DApp* Applicazione() { return static_cast<DApp*>(qApp); }

// Sceglie la voce di menu con quell'id, come un clic.
inline void Scegli(DMDIFrame* cornice, int id) {
    for (QAction* titolo : cornice->menuBar()->actions())
        for (QAction* a : titolo->menu()->actions())
            if (a->data().toInt() == id) return a->trigger();
    FAIL() << "voce " << id << " assente";
}

// Il testo di ultimo.txt nella cartella corrente, vuoto se non c'e'.
inline std::string Ultimo() {
    try {
        return riferimento::LeggiFile("ultimo.txt");
    } catch (...) {
        return "";
    }
}

// Esegue tutto quel che e' in coda, cancellazioni differite comprese.
inline void Svuota() {
    for (int giro = 0; giro < 5; ++giro) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Aspetta una condizione servendo la coda degli eventi; il limite e' largo e
// serve solo a non restare appesi.
inline bool Attendi(const std::function<bool()>& fatto,
                    std::chrono::seconds limite = std::chrono::seconds(600)) {
    const auto fine = std::chrono::steady_clock::now() + limite;
    while (!fatto()) {
        if (std::chrono::steady_clock::now() > fine) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Finche' vive, chiude ogni finestra di messaggio che si apre e ne tiene il
// testo: per le scatole aperte dai resoconti delle corse.
class ScatoleChiuse {
public:
    ScatoleChiuse() {
        controllo.setInterval(10);
        QObject::connect(&controllo, &QTimer::timeout, [this] {
            if (auto* scatola = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                testo = scatola->text();
                scatola->accept();
            }
        });
        controllo.start();
    }
    QString testo;  // dell'ultima chiusa

private:
    QTimer controllo;
};

// La cornice come la prepara il programma, mostrata.
class Cornice : public ::testing::Test {
protected:
    void SetUp() override {
        Applicazione()->PreparaFinestraPrincipale();
        cornice = Applicazione()->FinestraPrincipale();
        ASSERT_NE(cornice, nullptr);
        cliente = cornice->Cliente();
        cornice->resize(800, 600);
        cornice->show();
        Svuota();
    }
    void TearDown() override {
        Applicazione()->ImpostaFinestraPrincipale(nullptr);
        Svuota();
    }

    DMDIFrame* cornice = nullptr;
    DMDIClient* cliente = nullptr;
};

// Conta gli eventi di un tipo che arrivano a un oggetto.
class ContaEventi : public QObject {
public:
    ContaEventi(QObject* bersaglio, QEvent::Type tipo) : bersaglio(bersaglio), tipo(tipo) {
        bersaglio->installEventFilter(this);
    }
    ~ContaEventi() override {
        if (bersaglio) bersaglio->removeEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == tipo) ++conteggio;
        return false;
    }
    int conteggio = 0;

private:
    QPointer<QObject> bersaglio;
    QEvent::Type tipo;
};

// Cosa si e' visto di una finestra di messaggio.
struct Scatola {
    bool vista = false;
    QString testo;
    QString titolo;
    QMessageBox::Icon icona = QMessageBox::NoIcon;
    QMessageBox::StandardButtons pulsanti;
    int quantiPulsanti = 0;
    Qt::TextFormat formato = Qt::AutoText;
    QWidget* proprietario = nullptr;
};

// Esegue `azione`; la prima finestra modale che essa apre viene letta e chiusa.
inline Scatola LeggiScatola(const std::function<void()>& azione) {
    Scatola s;
    QTimer::singleShot(0, [&s] {
        auto* scatola = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!scatola) return;
        s.vista = true;
        s.testo = scatola->text();
        s.titolo = scatola->windowTitle();
        s.icona = scatola->icon();
        s.pulsanti = scatola->standardButtons();
        s.quantiPulsanti = int(scatola->buttons().size());
        s.formato = scatola->textFormat();
        s.proprietario = scatola->parentWidget();
        if (QAbstractButton* ok = scatola->button(QMessageBox::Ok))
            ok->click();
        else
            scatola->reject();
    });
    azione();
    return s;
}

// Il rettangolo dei pixel che si scostano dallo sfondo, dentro `zona`.
inline QRect Inchiostro(const QImage& immagine, QRgb sfondo, QRect zona) {
    zona = zona.intersected(immagine.rect());
    QRect r;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x) {
            const QRgb p = immagine.pixel(x, y);
            const int d = qAbs(qRed(p) - qRed(sfondo)) + qAbs(qGreen(p) - qGreen(sfondo)) +
                          qAbs(qBlue(p) - qBlue(sfondo));
            if (d > 96) r = r.united(QRect(x, y, 1, 1));
        }
    return r;
}

}  // namespace ambiente
