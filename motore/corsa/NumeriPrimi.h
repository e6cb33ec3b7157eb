// NumeriPrimi: la faccia di una corsa con i campi e le operazioni sulle
// liste di nodi, per le prove, i banchi e il fuzz; la cornice passa da
// Motore.h. Esegui e Ricalcola passano alla Corsa, e i campi ne
// riflettono i valori; le operazioni sulle liste e sui file passano alle
// loro stanze.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Motore.h"
#include "Corsa.h"
#include "Elemento.h"
#include "numeroGrande.h"

class NumeriPrimi {
public:
    unsigned char primiCaricati = 0;
    _myElement* testa = nullptr;
    _myElement* coda = nullptr;
    numeroGrande ultimo;
    numeroGrande inizioPagina;
    numeroGrande finePagina;
    numeroGrande inizioIntervallo;
    numeroGrande fineIntervallo;
    std::shared_ptr<Proprietario> proprietario;
    int numeroIntervallo = 0;
    numeroGrande avanzamento;

    NumeriPrimi() = default;
    explicit NumeriPrimi(int numeroIntervallo) : numeroIntervallo(numeroIntervallo) {}
    ~NumeriPrimi();
    NumeriPrimi(const NumeriPrimi&) = delete;
    NumeriPrimi& operator=(const NumeriPrimi&) = delete;

    void ImpostaProprietario(std::shared_ptr<Proprietario> p) { proprietario = std::move(p); }
    void ImpostaNumeroIntervallo(int n) { numeroIntervallo = n; }
    numeroGrande OttieniInizioIntervallo() const { return inizioIntervallo; }
    numeroGrande OttieniFineIntervallo() const { return fineIntervallo; }
    numeroGrande OttieniAvanzamento() const { return avanzamento; }
    int OttieniNumeroIntervallo() const { return numeroIntervallo; }
    Esito OttieniEsito() const { return fine.esito; }
    // Il dettaglio di un rifiuto o di un errore, se c'e'.
    const Motivo& OttieniMotivo() const { return fine.motivo; }
    // Il file scritto c'era gia', diverso, ed e' stato sostituito.
    bool Sostituito() const { return fine.sostituito; }
    // Come e' finita, per chi la guarda.
    const FineCorsa& Fine() const { return fine; }

    void Esegui();
    // I primi base nella lista: dal loro file, scritto prima se manca con
    // lo stesso passo di una corsa. Una volta sola per motore.
    void PreparaPrimiBase();

    // Rifa' il file dell'intervallo che inizia a `inizio` (1000001, 2000001,
    // ...; 0 per i primi base) senza toccare "ultimo.txt": uno uguale resta,
    // uno diverso si sostituisce. Solo intervalli gia' rivendicati, o file
    // che ci sono gia'. Riferisce le pagine come una corsa.
    Esito Ricalcola(numeroGrande inizio);

    // Liste e pagina.
    static void CreaPagina(numeroGrande primo, numeroGrande ultimo, _myElement** pagina);
    static void CrivellaPagina(_myElement** testa, _myElement** coda, _myElement** pagina,
                               numeroGrande* finePagina, unsigned char estendiPrimi);
    static void AccodaPagina(_myElement** testa, _myElement** coda, _myElement** pagina);
    static void LiberaLista(_myElement* primo);

    // File di stato e liste di primi.
    void ScriviUltimo(numeroGrande valore);
    void LeggiUltimo();
    void ScriviPrimi(numeroGrande inizio, _myElement* primo);
    void LeggiPrimi(numeroGrande inizio);
    static void LeggiNumero(const char* riga, int& posizione, numeroGrande& numero, char& terminatore);
    void AccodaPrimo(_myElement*& elemento);

private:
    // I valori di `corsa` nei campi.
    void Rifletti(const Corsa& corsa);
    // Il file `nome` non si e' scritto.
    void Errore(const std::string& nome, int codice);

    FineCorsa fine;
};
