// NumeriPrimi: il motore, uno per corsa. Rivendica l'intervallo seguente in
// "ultimo.txt", ottiene i primi base, crivella l'intervallo pagina per pagina
// riferendo l'avanzamento, e scrive i primi nel file dell'intervallo.
// Lavora nella cartella corrente del processo.
#pragma once

#include <memory>
#include <vector>

#include "Elemento.h"
#include "numeroGrande.h"

class Proprietario;

// Come e' finita una corsa: il motore non lancia eccezioni, lo dice qui.
enum class Esito {
    InCorso,
    PrimiBase,       // prima corsa: scritti i primi base
    Scritto,         // scritto il file dell'intervallo
    FuoriIntervallo, // lo stato non lascia un intervallo entro il massimo
    ErroreFile,      // un file non si e' potuto scrivere
};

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

    NumeriPrimi();
    explicit NumeriPrimi(int numeroIntervallo);
    ~NumeriPrimi();
    NumeriPrimi(const NumeriPrimi&) = delete;
    NumeriPrimi& operator=(const NumeriPrimi&) = delete;

    void ImpostaProprietario(std::shared_ptr<Proprietario> p);
    void ImpostaNumeroIntervallo(int n);
    numeroGrande OttieniInizioIntervallo() const;
    numeroGrande OttieniFineIntervallo() const;
    numeroGrande OttieniAvanzamento() const;
    int OttieniNumeroIntervallo() const;
    Esito OttieniEsito() const { return esito; }

    void Esegui();
    void PreparaPrimiBase();

    // Calcola l'intervallo che inizia a `inizio` (1000001, 2000001, ...) nel
    // suo file senza toccare "ultimo.txt"; rifiuta se il file esiste gia'.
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
    static void LeggiNumero(const char* riga, int& posizione, numeroGrande& numero,
                            char& terminatore);
    void AccodaPrimo(_myElement*& elemento);

private:
    Esito esito = Esito::InCorso;
};

// Procedura del thread di lavoro: una corsa intera con quel proprietario.
void CalcolaIntervallo(std::shared_ptr<Proprietario> proprietario);

// Gli inizi degli intervalli rivendicati senza file (0 per i primi base),
// nella cartella corrente, in ordine crescente.
std::vector<numeroGrande> Lacune();
