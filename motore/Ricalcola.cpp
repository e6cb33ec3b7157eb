// Ricalcola: rifa' il file di un intervallo, senza toccare "ultimo.txt" e
// senza mai allungarlo: uno uguale al calcolo resta, uno guasto si sostituisce.
#include <string>

#include "BloccoUltimo.h"
#include "Costanti.h"
#include "FileAtomico.h"
#include "Intervalli.h"
#include "Limite.h"
#include "NomePrimi.h"
#include "NumeriPrimi.h"

Esito NumeriPrimi::Ricalcola(numeroGrande inizio) {
    esito = Esito::InCorso;
    if (!inizio.Normalizzato()) return esito = Esito::InizioNonValido;
    const int64_t s = inizio.Intero64();
    const auto indice = intervalli::Indice(s);
    if (!indice) return esito = Esito::InizioNonValido;
    const int64_t fineUltima = s != 0 ? limite::FineUltimaPagina(s - 1) : 0;
    if (fineUltima < 0) return esito = Esito::FuoriIntervallo;

    if ((esito = AccettaStato(stato::Leggi())) != Esito::InCorso) return esito;
    {
        BloccoUltimo blocco;
        if ((esito = AccettaStato(stato::Leggi())) != Esito::InCorso) return esito;
    }
    // Un intervallo che nessuno ha rivendicato lo fara' una corsa; un file
    // che c'e' gia' oltre lo stato si controlla lo stesso.
    const bool rivendicato = *indice < intervalli::Rivendicati(ultimo.Intero64());
    if (!rivendicato && !fileatomico::Esiste(nomeprimi::Nome(s).c_str()))
        return esito = Esito::NonRivendicato;

    primiCaricati = 1;
    if (s == 0) return esito = RicalcolaPrimiBase();
    ultimo = numeroGrande::Da64(s - 1);
    CaricaPrimiBase();
    TestoIntervallo dati;
    CrivellaIntervallo(fineUltima, dati);
    LiberaLista(testa);
    testa = coda = nullptr;
    if (!erroreFile) PubblicaTesto(inizio, dati, false);
    return esito = Concludi(Esito::Scritto);
}
