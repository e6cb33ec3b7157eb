// L'applicazione: prepara la finestra principale e fa girare i messaggi.
#pragma once

#include <memory>

#include <QApplication>
#include <QTranslator>

class QLocale;

class DMDIFrame;

class DApp : public QApplication {
public:
    DApp(int& argc, char** argv);
    ~DApp() override;

    // Prepara, mostra la finestra principale e fa girare il ciclo dei
    // messaggi finche' essa si chiude; torna con il codice d'uscita.
    int Esegui();

    // Cliente, cornice, finestra principale, menu 1, icona 2.
    virtual void PreparaFinestraPrincipale();

    DMDIFrame* FinestraPrincipale() const { return principale.get(); }
    void ImpostaFinestraPrincipale(std::unique_ptr<DMDIFrame> finestra);

    // Le traduzioni dei dialoghi di Qt per `lingua`, dove sono installate
    // (qt6-translations-l10n); false se non ci sono.
    static bool CaricaTraduzioniQt(QTranslator& traduzioni, const QLocale& lingua);

private:
    std::unique_ptr<DMDIFrame> principale;
    QTranslator traduzioniQt;
};
