// La cornice MDI: menu, comandi, e il registro dell'avanzamento che le
// corse aggiornano dai loro thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <QMainWindow>

#include "Motore.h"
#include "RegistroAvanzamento.h"
#include "stringa.h"

class CorseAperte;
class DMDIClient;
class EtichettaBarra;
class QCloseEvent;
class QLabel;
class QMessageBox;
class QPushButton;
class QTimer;
class Recapito;
struct Lacune;
struct Riparazione;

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

    // Dai thread delle corse, attraverso il registro finche' e' aperto:
    // i quattro valori nel registro, poi il ridisegno della finestra.
    void ImpostaAvanzamento(int numeroIntervallo, numeroGrande inizioIntervallo,
                            numeroGrande fineIntervallo, numeroGrande avanzamento);
    // I quattro campi dell'avanzamento, che le corse aggiornano e la
    // finestra dell'avanzamento legge.
    std::shared_ptr<RegistroAvanzamento> Registro() const { return registro; }

    // Le corse del menu che tengono un intervallo: la chiusura le aspetta.
    std::shared_ptr<CorseAperte> Aperte() const { return aperte; }
    // Dopo mezzo secondo di attesa alla chiusura: quante corse finiscono,
    // con il pulsante per uscire subito.
    QMessageBox* Attesa() const { return attesa; }

    DMDIClient* Cliente() const { return cliente; }
    // La cartella in cui lavorano le corse, quella corrente alla costruzione.
    const std::string& Cartella() const { return cartella; }

    // La riparazione avviata dal bottone "Ripara" della barra, che conta fra
    // le corse in corso finche' non finisce.
    void AvviaRiparazione();
    // Ferma la riparazione in corso dopo il file che sta facendo.
    void FermaRiparazione();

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
    // Dal thread principale: una corsa che non e' partita perche' nella
    // cartella non si scrive.
    void NonPartita(const std::string& dove, int errore);
    void PreparaBarraStato();
    // Le lacune cercate di nuovo, una ricerca alla volta.
    void CercaLacune();
    void MostraLacune(const Lacune& lacune);
    void FineRiparazione(const Riparazione& fatta);
    void ContaCorse(int differenza);
    void MostraAttesa();
    int QuanteFiniscono() const;
    void ForseChiudi();
    void EsciSubito();
    // Il comando per primi nella cartella delle corse, con -C solo se serve.
    std::string CartellaPerIlComando() const;

    DMDIClient* cliente;
    std::shared_ptr<RegistroAvanzamento> registro;
    std::string cartella;
    int corseInCorso = 0;  // solo dal thread principale
    EtichettaBarra* etichettaCorse = nullptr;
    EtichettaBarra* etichettaLacune = nullptr;
    EtichettaBarra* etichettaFine = nullptr;
    QPushButton* bottoneRipara = nullptr;
    QTimer* orologioLacune = nullptr;
    bool lacuneInCerca = false;   // una ricerca sta girando
    bool lacuneDaRifare = false;  // e un'altra va fatta quando finisce
    // Il segnale di fermata della riparazione in corso; nullo senza.
    std::shared_ptr<std::atomic<bool>> fermaRiparazione;
    std::shared_ptr<Recapito> recapito;
    std::shared_ptr<CorseAperte> aperte;
    QMessageBox* attesa = nullptr;
    bool subito = false;  // l'utente esce senza aspettare le corse
};
