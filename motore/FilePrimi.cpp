// Il file di stato "ultimo.txt" e i file di primi "numeriPrimi<inizio>.txt".
#include <cerrno>
#include <string>
#include <system_error>

#include "Costanti.h"
#include "FileAtomico.h"
#include "NumeriPrimi.h"
#include "ErroreSistema.h"
#include "NomePrimi.h"
#include "TestoPrimi.h"
#include "stringa.h"

namespace {

// La prima riga sta tutta qui, anche con il suo CR LF.
constexpr std::size_t LETTURA_ULTIMO = 4096;

}  // namespace

stringa NumeriPrimi::NomePrimi(numeroGrande inizio) { return nomeprimi::Nome(inizio); }

void NumeriPrimi::Errore(const char* cosa, const char* nome, int codice) {
    Errore(cosa, nome, DescriviErrore(codice));
}

void NumeriPrimi::Errore(const char* cosa, const char* nome, const std::string& causa) {
    erroreFile = true;
    motivo = std::string("impossibile ") + cosa + " " + nome + ": " + causa;
}

void NumeriPrimi::ScriviUltimo(numeroGrande valore) {
    std::string dati;
    testoprimi::AccodaNumero(valore, dati);
    if (int e = fileatomico::Sostituisci(costanti::FILE_ULTIMO, dati))
        Errore("scrivere", costanti::FILE_ULTIMO, e);
}

// Il file di primi prende il nome solo dopo la rivendicazione: se e' fallita
// l'intervallo non e' di questa corsa. false, e l'errore, allora.
bool NumeriPrimi::AttendiUltimo() {
    if (int e = sincroniaUltimo.Attendi()) {
        Errore("scrivere", costanti::FILE_ULTIMO, e);
        return false;
    }
    return true;
}

void NumeriPrimi::LeggiUltimo() {
    ultimo = 0;
    std::string dati;
    if (int e = fileatomico::Leggi(costanti::FILE_ULTIMO, dati, LETTURA_ULTIMO)) {
        letturaUltimo = e == ENOENT ? LetturaUltimo::Assente : LetturaUltimo::Illeggibile;
        if (e != ENOENT)
            motivo = std::string("impossibile leggere ") + costanti::FILE_ULTIMO + ": " +
                     DescriviErrore(e);
        return;
    }
    letturaUltimo = LetturaUltimo::Letto;
    testoprimi::PerOgniRiga(dati, [this](const char* inizio, const char* fine) {
        testoprimi::Campo campo = testoprimi::LeggiCampo(inizio, fine);
        campo.Copia(ultimo);
        if (campo.oltre) letturaUltimo = LetturaUltimo::Oltre;
        return false;  // conta solo la prima riga
    });
}

void NumeriPrimi::ScriviPrimi(numeroGrande inizio, _myElement* primo) {
    std::string dati;
    testoprimi::Formatta(primo, dati);
    AccodaTesto(inizio, dati);
}

void NumeriPrimi::AccodaTesto(numeroGrande inizio, std::string_view dati) {
    stringa nome = NomePrimi(inizio);
    // Un file nuovo appare intero; uno che c'e' gia' si allunga.
    int e = fileatomico::CreaNuovo(nome.Puntatore(), dati);
    if (e == EEXIST) e = fileatomico::Accoda(nome.Puntatore(), dati);
    if (e) Errore("scrivere", nome.Puntatore(), e);
}

void NumeriPrimi::PubblicaTesto(numeroGrande inizio, std::string_view dati, bool dopoUltimo) {
    stringa nome = NomePrimi(inizio);
    // Il testo va nel temporaneo mentre la rivendicazione finisce sul disco,
    // e il nome compare solo dopo. Un file che c'e' gia' non si allunga mai:
    // uguale resta, diverso si sostituisce intero.
    fileatomico::Pubblicato come = fileatomico::Pubblicato::Nuovo;
    const int e = fileatomico::Pubblica(nome.Puntatore(), dati, come,
                                        [this, dopoUltimo] { return !dopoUltimo || AttendiUltimo(); });
    if (e == ECANCELED) return;
    if (e) {
        Errore("scrivere", nome.Puntatore(), e);
        return;
    }
    sostituito = sostituito || come == fileatomico::Pubblicato::Sostituito;
}

int NumeriPrimi::CreaPrimi(numeroGrande inizio, const _myElement* primo) {
    std::string dati;
    testoprimi::Formatta(primo, dati);
    stringa nome = NomePrimi(inizio);
    int e = fileatomico::CreaNuovo(nome.Puntatore(), dati);
    if (e && e != EEXIST) Errore("scrivere", nome.Puntatore(), e);
    return e;
}

bool NumeriPrimi::EsistonoPrimi(numeroGrande inizio) {
    stringa nome = NomePrimi(inizio);
    return fileatomico::Esiste(nome.Puntatore());
}

void NumeriPrimi::LeggiPrimi(numeroGrande inizio) {
    stringa nome = NomePrimi(inizio);
    std::string dati;
    if (fileatomico::Leggi(nome.Puntatore(), dati) != 0) return;
    testoprimi::PerOgniRiga(dati, [this](const char* p, const char* fine) {
        for (;;) {
            testoprimi::Campo campo = testoprimi::LeggiCampo(p, fine);
            if (campo.terminatore != '\t') break;  // l'ultimo campo della riga cade
            auto* elemento = new _myElement;
            campo.Copia(elemento->valore);
            AccodaPrimo(elemento);
            p = campo.dopo;
        }
        return true;
    });
}

void NumeriPrimi::LeggiNumero(const char* riga, int& posizione, numeroGrande& numero,
                              char& terminatore) {
    testoprimi::Campo campo = testoprimi::LeggiCampo(riga + posizione, nullptr);
    campo.Copia(numero);
    terminatore = campo.terminatore;
    posizione = int(campo.dopo - riga);
}

void NumeriPrimi::AccodaPrimo(_myElement*& elemento) {
    if (!testa) {
        testa = elemento;
    } else {
        coda->successivo = elemento;
    }
    coda = elemento;
    elemento->successivo = nullptr;
}
