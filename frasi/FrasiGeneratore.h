// Le frasi di generatore prima della finestra: l'aiuto, la cartella
// personale, lo schermo che manca.
#pragma once

#include <optional>
#include <string>

namespace frasi::generatore {

// L'aiuto, con `personale` la cartella della voce del desktop ("~/NumeriPrimi").
std::string Aiuto(const std::string& personale);

inline constexpr const char* OPZIONI_INSIEME =
    "-C/--cartella, --cartella-personale e --scegli-cartella non vanno insieme.";
inline constexpr const char* CASA_SCONOSCIUTA = "non so quale sia la cartella personale: HOME non è un percorso.";
std::string CartellaNonCreata(const std::string& cartella, int errore);
// Il titolo della finestra che chiede la cartella (--scegli-cartella).
inline constexpr const char* SCEGLI_CARTELLA = "Cartella dei numeri primi";

// Senza schermo: con l'a capo, dopo il nome del programma.
std::string SenzaSchermo();
// Qt non apre lo schermo `richiesto` (le variabili e le opzioni date).
std::string SchermoNonSiApre(const std::string& richiesto);
// Manca il plugin della piattaforma; `presenti` quelli che Qt trova.
std::string PluginMancante(const std::string& plugin, const std::optional<std::string>& presenti);

inline constexpr const char* MEMORIA_ESAURITA = "memoria esaurita: il sistema non ne concede abbastanza.";

}  // namespace frasi::generatore
