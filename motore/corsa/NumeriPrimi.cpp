// La faccia di una corsa: Esegui e Ricalcola passano alla Corsa, le
// operazioni sulle liste e sui file alle loro stanze.
#include "NumeriPrimi.h"

#include "Corsa.h"
#include "Costanti.h"
#include "FileListe.h"
#include "Lettura.h"
#include "Liste.h"
#include "Nomi.h"

// The object owns the nodes reachable from testa; copying is deleted in the header, so two objects
// cannot free the same list.
NumeriPrimi::~NumeriPrimi() { liste::LiberaLista(testa); }

// Both Esegui and Ricalcola end here: the Corsa is local to them, so whatever callers read
// afterwards must be copied into the fields before it goes away.
void NumeriPrimi::Rifletti(const Corsa& corsa) {
    const Corsa::Riflesso& v = corsa.Valori();
    ultimo = numeroGrande::Da64(v.ultimo);
    inizioIntervallo = numeroGrande::Da64(v.inizio);
    fineIntervallo = numeroGrande::Da64(v.fine);
    avanzamento = numeroGrande(v.avanzamento);
    // Raised here but not lowered: a run that did not start the base primes leaves an earlier 1 in
    // place, and PreparaPrimiBase returns at once when it finds it.
    if (v.primiBaseIniziati) primiCaricati = 1;
    fine = corsa.Fine();
}

void NumeriPrimi::Esegui() {
    Corsa corsa(numeroIntervallo, proprietario);
    corsa.Esegui();
    Rifletti(corsa);
}

Esito NumeriPrimi::Ricalcola(numeroGrande inizio) {
    Corsa corsa(numeroIntervallo, proprietario);
    // A number that is not Normalizzato is passed as -1, which is neither 0 nor 1 + k*1000000 and
    // so cannot be taken for the start of an interval.
    corsa.Ricalcola(inizio.Normalizzato() ? inizio.Intero64() : -1);
    Rifletti(corsa);
    return fine.esito;
}

void NumeriPrimi::PreparaPrimiBase() {
    if (primiCaricati) return;  // la lista li ha gia'
    // Set before the work, so a failed attempt is not repeated by a second call.
    primiCaricati = 1;
    if (!fileatomico::Esiste(nomi::Primi(0).c_str())) {
        Corsa corsa(numeroIntervallo, proprietario);
        corsa.PrimiBase();
        fine = corsa.Fine();
        // Without a written file there is nothing to read: the list stays as it was and fine holds
        // the reason.
        if (!Riuscito(fine.esito)) return;
    }
    LeggiPrimi(numeroGrande(0));
}

FineCorsa CalcolaIntervallo(std::shared_ptr<Proprietario> proprietario) {
    NumeriPrimi motore;
    // Copied, not moved as in RicalcolaIntervallo, because the pointer is needed again below to
    // announce the end of the run.
    motore.ImpostaProprietario(proprietario);
    motore.Esegui();
    if (proprietario) proprietario->FineEsecuzione(motore.Fine());
    return motore.Fine();
}

FineCorsa RicalcolaIntervallo(int64_t inizio, std::shared_ptr<Proprietario> proprietario) {
    NumeriPrimi motore;
    motore.ImpostaProprietario(std::move(proprietario));
    motore.Ricalcola(numeroGrande::Da64(inizio));
    return motore.Fine();
}

void NumeriPrimi::CreaPagina(numeroGrande primo, numeroGrande ultimo, _myElement** pagina) {
    liste::CreaPagina(primo, ultimo, pagina);
}

// Static: testa and coda here are the caller's pointers, not the fields of an engine. AccodaPrimo,
// instead, works on the fields.
void NumeriPrimi::CrivellaPagina(_myElement** testa, _myElement** coda, _myElement** pagina,
                                 numeroGrande* finePagina, unsigned char estendiPrimi) {
    liste::CrivellaPagina(testa, coda, pagina, finePagina, estendiPrimi);
}

void NumeriPrimi::AccodaPagina(_myElement** testa, _myElement** coda, _myElement** pagina) {
    liste::AccodaPagina(testa, coda, pagina);
}

void NumeriPrimi::LiberaLista(_myElement* primo) { liste::LiberaLista(primo); }

void NumeriPrimi::AccodaPrimo(_myElement*& elemento) { liste::AccodaPrimo(testa, coda, elemento); }

void NumeriPrimi::ScriviUltimo(numeroGrande valore) {
    // Zero means written; any other value is the error code that Errore stores with the file name.
    if (int e = fileliste::ScriviUltimo(valore)) Errore(nomi::ULTIMO, e);
}

void NumeriPrimi::LeggiUltimo() { ultimo = fileliste::LeggiUltimo(); }

void NumeriPrimi::ScriviPrimi(numeroGrande inizio, _myElement* primo) {
    if (int e = fileliste::ScriviPrimi(inizio, primo)) Errore(nomi::Primi(inizio).Puntatore(), e);
}

void NumeriPrimi::LeggiPrimi(numeroGrande inizio) { fileliste::LeggiPrimi(inizio, testa, coda); }

void NumeriPrimi::LeggiNumero(const char* riga, int& posizione, numeroGrande& numero, char& terminatore) {
    fileliste::LeggiNumero(riga, posizione, numero, terminatore);
}

// Il primo esito resta: un errore non diventa un successo, ne' il contrario.
void NumeriPrimi::Errore(const std::string& nome, int codice) {
    if (fine.esito != Esito::InCorso) return;
    fine.esito = Esito::ErroreFile;
    fine.motivo = motivi::File{Azione::Scrivere, nome, codice};
}
