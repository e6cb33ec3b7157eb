// La prova del testo di un file prima che prenda il nome, fatta senza il
// crivello che l'ha scritto: un crivello rimasto a meta' da un errore (la
// memoria negata) non deve poter dare nome a un file di composti.
#pragma once

#include <cstdint>
#include <string_view>

namespace prova {

// Quanti numeri sparsi fra il primo e l'ultimo si provano.
constexpr int SPARSI = 30;

// true se il testo di un file di primi (numeri seguiti da TAB o a capo)
// passa: il primo, l'ultimo e SPARSI numeri sparsi fra loro sono crescenti,
// in [da, a] e primi per limite::Primo, e `divisoriFino` (fin dove il
// crivello aveva tutti i divisori) arriva alla radice dell'ultimo.
bool Passa(std::string_view testo, uint64_t da, uint64_t a, uint64_t divisoriFino);

}  // namespace prova
