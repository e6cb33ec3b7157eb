// Le frasi della barra di stato della finestra: la riparazione avviata da
// li', e le azioni che copiano un messaggio.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Motore.h"

namespace frasi::barra {

// `errore`: 0, o l'errno che vieta di scrivere nella cartella.
std::string TestoCartella(const std::string& cartella, int errore);
std::string TestoCorseInCorso(int quante);
// Com'e' finita una corsa: il suo file, o la prima frase di CorsaFallita.
std::string TestoCorsaFinita(const FineCorsa& fine, const std::string& cartella);

// Le lacune non cercate, con il loro perche' (senza il punto).
std::string LacuneNonCercate(const std::string& perche);

// `quanti` intervalli senza un file giusto, nei `tratti` dati per indice,
// con il comando che li rifa' nella cartella.
std::string LacuneTrovate(int64_t quanti, const std::vector<std::pair<int64_t, int64_t>>& tratti,
                          const std::string& cartella);

inline constexpr const char* RIPARA = "Ripara";
inline constexpr const char* RIPARA_SPIEGATO = "Rifà i file che mancano o non sono giusti, come primi --ripara";
inline constexpr const char* COPIA_MESSAGGIO = "Copia il messaggio";
inline constexpr const char* COPIA_COMANDO = "Copia il comando";

// Il comando che rifà le lacune della cartella, scritto per la shell.
std::string ComandoRipara(const std::string& cartella);

// Mentre la riparazione guarda il file `fatti` + 1 di `totali`.
std::string RiparazioneInCorso(int64_t fatti, int64_t totali, const std::string& nome);

// Com'e' finita: `rifatti` file rifatti, `nonRifatti` no (il primo
// perche' in `perche`), `fermata` se e' stata fermata prima della fine.
std::string RiparazioneFinita(int64_t rifatti, int64_t nonRifatti, const std::string& perche, bool fermata);

// Una riparazione che non parte, con il suo perche' (senza il punto).
std::string RiparazioneNonPartita(const std::string& perche);

}  // namespace frasi::barra
