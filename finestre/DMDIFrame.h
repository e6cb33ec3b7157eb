// La cornice MDI: menu, comandi, e il registro dell'avanzamento che le
// corse aggiornano dai loro thread.
#pragma once

#include <memory>

#include <QMainWindow>

#include "Motore.h"
#include "stringa.h"

class DMDIClient;
class QCloseEvent;

class DMDIFrame : public QMainWindow {
public:
    DMDIFrame(stringa titolo, DMDIClient* cliente);
    ~DMDIFrame() override;

    void AssegnaMenu(int risorsa);
    void AssegnaIcona(int risorsa);

    // Cerca il comando nella tabella delle risposte; false se non c'e'.
    bool Comando(int id);

    void CmNuovoIntervallo1();
    void CmNuovoIntervallo2();
    void CmNuovoIntervallo3();
    void CmAvanzamento();
    void CmEsci();
    void CmAiuto();
    void CmAbout();

    // Dai thread delle corse.
    void ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                            numeroGrande fineIntervallo, numeroGrande avanzamento);
    // I quattro campi dell'avanzamento, che le corse aggiornano e la
    // finestra dell'avanzamento legge.
    std::shared_ptr<RegistroAvanzamento> Registro() const { return registro; }

    DMDIClient* Cliente() const { return cliente; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    struct Risposta {
        int id;
        void (DMDIFrame::*gestore)();
    };
    static const Risposta tabellaRisposte[];

    void AvviaCorsa();
    void Messaggio(stringa testo);
    void AvvisaFine(const FineCorsa& fine);

    DMDIClient* cliente;
    std::shared_ptr<RegistroAvanzamento> registro;
};
