// Scritture intere o nulle nella cartella corrente: un file compare con il
// suo nome tutto scritto, o non compare. Ogni funzione torna 0 o l'errno che
// l'ha fermata, e dopo un errore non lascia temporanei ne' nomi nuovi.
#pragma once

#include <functional>
#include <string_view>

#include "Differita.h"

namespace fileatomico {

// Crea `nome` intero o per niente. EEXIST se c'e' gia': allora non lo tocca.
// Non aspetta il disco (contro l'arresto del processo basta il nome dato
// per ultimo, e l'attesa costerebbe piu' del crivello di un intervallo),
// se non con `sincronizza`: i dati prima del nome.
int CreaNuovo(const char* nome, std::string_view dati, bool sincronizza = false);

// Come finisce un file scritto con Pubblica.
enum class Pubblicato { Nuovo, Uguale, Sostituito };

// Mette `dati` sotto `nome` senza mai allungare quel che c'e' gia': un file
// che manca compare intero; uno uguale resta com'e'; uno diverso si
// sostituisce con un rename, intero o per niente. Come CreaNuovo non aspetta
// il disco. `prima`, se data, si chiama una volta a temporaneo scritto (o
// fallito): se torna falso il nome non cambia e torna ECANCELED. Cosi' il
// testo si scrive mentre si aspetta altro.
int Pubblica(const char* nome, std::string_view dati, Pubblicato& come,
             const std::function<bool()>& prima = {});

// Sostituisce `nome` con `dati`: temporaneo, fdatasync, rename sopra, poi la
// cartella sul disco. Un arresto in qualunque istante lascia il vecchio o il
// nuovo.
int Sostituisci(const char* nome, std::string_view dati);

// Come Sostituisci, ma qui si scrive solo il temporaneo: fdatasync, rename e
// `rilascia` vanno in `differita`, e chi attende ne ha l'errore. `rilascia`
// si chiama sempre, una volta, appena il nome mostra il nuovo file (o la
// sostituzione e' fallita).
// Il temporaneo e' sempre lo stesso, "." + nome + ".scambio": il rename lo
// scambia con il file vecchio (RENAME_EXCHANGE), che fara' da temporaneo la
// volta dopo. Riscriverlo al suo posto non cambia i suoi metadati, e il suo
// fdatasync non aspetta il journal come quello di un file nuovo.
// La cartella non va sul disco. Dopo un'interruzione di corrente il nome puo'
// tornare indietro, anche sull'inode che si sta riscrivendo: pochi byte in
// un settore si scrivono interi, e vi si legge un valore di prima o il
// nuovo. Le corse sanno rifare un intervallo senza raddoppiarne il file.
// Chi chiama deve escludere gli altri (anche processi) dallo stesso nome.
int SostituisciDopo(const char* nome, std::string_view dati, Differita& differita,
                    std::function<void()> rilascia);

}  // namespace fileatomico
