// NumeriPrimi: il motore, uno per corsa. Rivendica l'intervallo seguente in
// "ultimo.txt", ottiene i primi base, crivella l'intervallo pagina per pagina
// riferendo l'avanzamento, e scrive i primi nel file dell'intervallo.
// Lavora nella cartella corrente del processo.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AreaTesto.h"
#include "Elemento.h"
#include "FileAtomico.h"
#include "Stato.h"
#include "numeroGrande.h"
#include "stringa.h"

class Proprietario;

// Come e' finita una corsa: il motore non lancia eccezioni, lo dice qui.
enum class Esito {
    InCorso,
    PrimiBase,       // prima corsa: scritti i primi base
    Scritto,         // scritto il file dell'intervallo
    FuoriIntervallo, // lo stato non lascia un intervallo entro il massimo
    ErroreFile,      // un file non si e' potuto leggere o scrivere
    StatoNonValido,  // "ultimo.txt" non contiene uno stato: nulla e' cambiato
    InizioNonValido, // Ricalcola: non e' l'inizio di un intervallo (0 o 1 + k*1000000)
    NonRivendicato,  // Ricalcola: intervallo oltre lo stato, non ancora rivendicato
};

// Una frase italiana per ogni esito, per i messaggi all'utente.
const char* DescriviEsito(Esito esito);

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
    // Il dettaglio dell'ultimo errore (file e causa), vuoto se nessuno.
    const std::string& OttieniMotivo() const { return motivo; }
    // Il file scritto c'era gia', diverso, ed e' stato sostituito.
    bool Sostituito() const { return sostituito; }

    void Esegui();
    void PreparaPrimiBase();

    // Calcola l'intervallo che inizia a `inizio` (1000001, 2000001, ...) nel
    // suo file senza toccare "ultimo.txt": un file uguale resta, uno diverso
    // si sostituisce. Con 0 i primi base. Solo intervalli gia' rivendicati,
    // o file che ci sono gia'. Torna anche l'esito della corsa.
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
    // Come e' andata l'ultima LeggiUltimo.
    enum class LetturaUltimo { Letto, Assente, Illeggibile, Oltre };

    Esito esito = Esito::InCorso;
    LetturaUltimo letturaUltimo = LetturaUltimo::Assente;
    bool erroreFile = false;
    bool sostituito = false;
    std::string motivo;
    // La fine dell'ultima pagina della corsa, trovata alla rivendicazione.
    int64_t fineUltimaPagina = -1;
    // La fine della rivendicazione (fdatasync e rename), prima di ogni
    // resoconto e del nome del file di primi.
    fileatomico::Differita sincroniaUltimo;
    // I primi base presi dalla copia del processo, senza lista di nodi:
    // tutti, o almeno quelli fino a RadiceDellaCorsa().
    std::shared_ptr<const std::vector<uint32_t>> divisoriBase;

    Esito AccettaStato(const stato::Lettura& lettura);
    Esito Rivendica();
    void CaricaPrimiBase();
    bool CaricaDaFile();
    bool DivisoriDallaCopia();
    uint32_t RadiceDellaCorsa() const;
    static stringa NomePrimi(numeroGrande inizio);
    Esito RicalcolaPrimiBase();
    void PagineBase(bool riferisci, const std::function<void(const std::vector<uint64_t>&)>& versa);
    void CalcolaPrimiBase(bool riferisci);
    std::shared_ptr<const std::vector<uint32_t>> CalcolaPrimiBaseInTesto(TestoIntervallo& dati);
    void PrimiBaseAllaPrimaCorsa();
    bool PrimiBaseInMemoria() const;
    void CrivellaIntervallo(int64_t fineUltimaPagina, TestoIntervallo& dati);
    std::vector<uint32_t> Divisori();
    void Riferisci(numeroGrande inizio);
    void RiferisciPagina(std::vector<int>& inAttesa);
    void RiferisciInAttesa(std::vector<int>& inAttesa);
    // Come ScriviPrimi, ma solo un file nuovo: EEXIST se c'e' gia'.
    int CreaPrimi(numeroGrande inizio, const _myElement* primo);
    // Il testo di una corsa nel suo file, senza mai accodare: dopo la
    // rivendicazione, se `dopoUltimo`.
    void PubblicaTesto(numeroGrande inizio, std::string_view dati, bool dopoUltimo = true);
    // Il testo accodato al file, come ScriviPrimi.
    void AccodaTesto(numeroGrande inizio, std::string_view dati);
    static bool EsistonoPrimi(numeroGrande inizio);
    void Errore(const char* cosa, const char* nome, int codice);
    void Errore(const char* cosa, const char* nome, const std::string& causa);
    bool AttendiUltimo();
    Esito Concludi(Esito riuscito);
};

// Procedura del thread di lavoro: una corsa intera con quel proprietario.
void CalcolaIntervallo(std::shared_ptr<Proprietario> proprietario);
