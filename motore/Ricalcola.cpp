// Ricalcola: riempie la lacuna che una corsa interrotta ha lasciato, senza
// toccare "ultimo.txt" e senza mai allungare un file che c'e' gia'.
#include <cerrno>
#include <string>

#include "BloccoUltimo.h"
#include "Costanti.h"
#include "Limite.h"
#include "NumeriPrimi.h"

Esito NumeriPrimi::Ricalcola(numeroGrande inizio) {
    esito = Esito::InCorso;
    const int64_t passo = costanti::LUNGHEZZA_INTERVALLO;
    if (!inizio.Normalizzato()) return esito = Esito::InizioNonValido;
    const int64_t s = inizio.Intero64();
    if (s != 0 && (s < passo + 1 || (s - 1) % passo != 0)) return esito = Esito::InizioNonValido;
    const int64_t fineUltima = s != 0 ? limite::FineUltimaPagina(s - 1) : 0;
    if (fineUltima < 0) return esito = Esito::FuoriIntervallo;

    // Solo cio' che una corsa ha gia' rivendicato: una corsa futura
    // accoderebbe la sua lista a questo file.
    {
        BloccoUltimo blocco;
        LeggiUltimo();
    }
    if (letturaUltimo == LetturaUltimo::Illeggibile) {
        erroreFile = true;
        return esito = Esito::ErroreFile;
    }
    const bool oltre = letturaUltimo == LetturaUltimo::Oltre;
    const int64_t rivendicato = oltre ? costanti::MASSIMO : ultimo.Intero64();
    if (s == 0 ? rivendicato == 0 : rivendicato < s + passo - 1) return esito = Esito::NonRivendicato;
    if (EsistonoPrimi(inizio)) return esito = Esito::GiaPresente;

    primiCaricati = 1;
    if (s == 0) return esito = RicalcolaPrimiBase();
    ultimo = numeroGrande::Da64(s - 1);
    CaricaPrimiBase();
    TestoIntervallo dati;
    CrivellaIntervallo(fineUltima, dati);
    const int e = CreaTesto(inizio, dati);
    LiberaLista(testa);
    testa = coda = nullptr;
    if (e == EEXIST) return esito = Esito::GiaPresente;
    return esito = Concludi(Esito::Scritto);
}
