// L'applicazione: prepara la finestra principale e fa girare i messaggi.
#pragma once

#include <memory>

#include <QApplication>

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

private:
    std::unique_ptr<DMDIFrame> principale;
};
