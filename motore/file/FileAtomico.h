// Scritture intere o nulle nella cartella corrente: un file compare con il
// suo nome tutto scritto, o non compare. Ogni funzione torna 0 o l'errno che
// l'ha fermata, e dopo un errore non lascia temporanei ne' nomi nuovi.
#pragma once

#include <functional>
#include <string_view>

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

}  // namespace fileatomico
