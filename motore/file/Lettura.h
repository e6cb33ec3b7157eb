// Letture senza stream dei file della cartella, e i confronti che
// riconoscono un file gia' giusto senza copiarlo tutto. Errori come errno.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fileatomico {

// Legge al piu' `massimo` byte dall'inizio di `nome`. ENOENT se non c'e'.
int Leggi(const char* nome, std::string& dati, std::size_t massimo = std::string::npos);

bool Esiste(const char* nome);

// Se `nome` contiene proprio `atteso`, letto a blocchi.
bool Uguale(const char* nome, std::string_view atteso);
// Se `nome` comincia con `atteso` (anche se poi continua).
bool IniziaCon(const char* nome, std::string_view atteso);

}  // namespace fileatomico
