// La faccia a liste sopra le letture e le scritture della stanza; l'unica
// scrittura che allunga un file sta qui.
#include "FileListe.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "Blocco.h"
#include "Cartella.h"
#include "Descrittore.h"
#include "FileAtomico.h"
#include "Lettura.h"
#include "Liste.h"
#include "Nomi.h"
#include "ScritturaStato.h"
#include "TestoPrimi.h"

namespace fileliste {
namespace {

// La prima riga sta tutta qui, anche con il suo CR LF.
constexpr std::size_t LETTURA_ULTIMO = 4096;

}  // namespace

int ScriviUltimo(numeroGrande valore) {
    std::string dati;
    testoprimi::AccodaNumero(valore, dati);
    fileatomico::BloccoCartella blocco(nomi::BLOCCO_ULTIMO);
    if (int e = blocco.Errore()) return e;
    stato::Aperto aperto = stato::Apri(cartella::Corrente().condivisa);
    return stato::Scrivi(aperto, dati, nullptr);
}

numeroGrande LeggiUltimo() {
    numeroGrande ultimo;
    std::string dati;
    if (fileatomico::Leggi(nomi::ULTIMO, dati, LETTURA_ULTIMO) != 0) return ultimo;
    testoprimi::PerOgniRiga(dati, [&ultimo](const char* inizio, const char* fine) {
        testoprimi::LeggiCampo(inizio, fine).Copia(ultimo);
        return false;  // conta solo la prima riga
    });
    return ultimo;
}

int ScriviPrimi(numeroGrande inizio, const _myElement* primo) {
    std::string dati;
    testoprimi::Formatta(primo, dati);
    stringa nome = nomi::Primi(inizio);
    // Un file nuovo appare intero; uno che c'e' gia' si allunga.
    const int e = fileatomico::CreaNuovo(nome.Puntatore(), dati);
    return e == EEXIST ? Accoda(nome.Puntatore(), dati) : e;
}

int Accoda(const char* nome, std::string_view dati) {
    const fileatomico::Descrittore d(
        ::open(nome, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!d.Aperto()) return errno;
    if (dati.empty()) return 0;
    // Una accodatura alla volta, fra thread e fra processi: il ritorno alla
    // lunghezza di prima non deve tagliare un'altra arrivata nel frattempo.
    if (int e = fileatomico::Blocca(d.Fd())) return e;
    struct stat prima;
    if (::fstat(d.Fd(), &prima) != 0) return errno;
    int e = fileatomico::ScriviTutto(d.Fd(), dati);
    // Se anche il taglio fallisce resta l'errore della scrittura.
    if (e && ::ftruncate(d.Fd(), prima.st_size) != 0) return e;
    return e;
}

void LeggiPrimi(numeroGrande inizio, _myElement*& testa, _myElement*& coda) {
    stringa nome = nomi::Primi(inizio);
    std::string dati;
    if (fileatomico::Leggi(nome.Puntatore(), dati) != 0) return;
    testoprimi::PerOgniRiga(dati, [&](const char* p, const char* fine) {
        for (;;) {
            const testoprimi::Campo campo = testoprimi::LeggiCampo(p, fine);
            if (campo.terminatore != '\t') break;  // l'ultimo campo della riga cade
            auto* elemento = new _myElement;
            campo.Copia(elemento->valore);
            liste::AccodaPrimo(testa, coda, elemento);
            p = campo.dopo;
        }
        return true;
    });
}

void LeggiNumero(const char* riga, int& posizione, numeroGrande& numero, char& terminatore) {
    const testoprimi::Campo campo = testoprimi::LeggiCampo(riga + posizione, nullptr);
    campo.Copia(numero);
    terminatore = campo.terminatore;
    posizione = int(campo.dopo - riga);
}

}  // namespace fileliste
