// Le frasi della barra di stato della finestra: la riparazione avviata da
// li', e le azioni che copiano un messaggio.
#pragma once

#include <cstdint>
#include <string>

namespace frasi::barra {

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
