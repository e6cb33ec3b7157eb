// Le lacune, la verifica e la riparazione di una cartella. Ogni intervallo
// rivendicato deve avere il suo file, giusto; un file oltre lo stato, se
// c'e', deve esserlo lo stesso: una corsa lo trovera' sulla sua strada. La
// cartella si elenca una volta sola, perche' uno stato scritto a mano puo'
// rivendicare miliardi di intervalli senza file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Controllo.h"
#include "Saltati.h"

namespace esame {

// Gli intervalli della cartella corrente, per indice (Intervalli.h).
struct Cartella {
    int64_t rivendicati = 0;            // gli indici 0 .. rivendicati - 1
    std::vector<int64_t> presenti;      // gli indici dei file che ci sono, crescenti
    std::vector<std::string> estranei;  // numeriPrimi*.txt che nessuna corsa scrive
    std::vector<saltati::Salto> saltati;  // scavalcati da "primi --da": non sono lacune
    std::string erroreSaltati;             // "saltati.txt" non si capisce: non si controlla nulla
    // Rivendicati e senza file, ma una corsa viva li sta calcolando: non
    // sono lacune, e nessuno li guarda.
    std::vector<int64_t> inCorso;
    int erroreElenco = 0;  // errno dell'elenco: senza elenco ogni file sembrerebbe mancare
};

// `stato`: il valore di "ultimo.txt", gia' letto e accettato.
Cartella Elenca(int64_t stato);

// Ogni intervallo da guardare, in ordine di indice: i mancanti a tratti
// [primo, ultimo] (senza i saltati e quelli in corso), i presenti uno per uno. Si ferma quando
// una chiamata torna false.
void Percorri(const Cartella& c, const std::function<bool(int64_t primo, int64_t ultimo)>& mancanti,
              const std::function<bool(int64_t indice)>& presente);

// Intervalli consecutivi mancanti o guasti, per indice. La lista dei primi
// base fa tratto da sola.
struct Tratto {
    int64_t primo, ultimo;
};

// Le lacune con il controllo veloce, un tratto alla volta a `ogni` (false
// ferma). `guasto` sente ogni file presente che ha un difetto.
void Lacune(const Cartella& c, const std::function<bool(Tratto)>& ogni,
            const std::function<void(int64_t indice, controllo::Difetto)>& guasto);

// I temporanei che processi interrotti hanno lasciato nella cartella
// corrente: quelli che nessuno tiene bloccati. Da fare una volta, prima di
// lavorarci: le corse non scorrono la cartella a ogni rivendicazione.
void PulisciCartella();

// Il file dell'intervallo `indice` confrontato byte per byte con il calcolo.
// Con `ripara` uno che manca o non e' giusto si rifa', intero; `errore` e'
// allora l'errno che l'ha impedito, o 0.
controllo::Difetto Verifica(int64_t indice, bool ripara, int& errore);

}  // namespace esame
