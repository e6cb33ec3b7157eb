// Il nome del file di primi di un intervallo, fatto e riconosciuto in un
// posto solo: "numeriPrimi" + il testo dell'inizio + ".txt". Chi scrive, chi
// legge e chi elenca la cartella devono intendere lo stesso file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeroGrande.h"
#include "stringa.h"

namespace nomeprimi {

stringa Nome(numeroGrande inizio);
std::string Nome(int64_t inizio);

// L'inizio scritto in un nome fatto da Nome; nessuno per ogni altro nome
// (segni, zeri davanti, cifre oltre il massimo).
std::optional<int64_t> Inizio(std::string_view nome);

}  // namespace nomeprimi
