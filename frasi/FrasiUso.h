// Le frasi comuni ai due programmi: le opzioni date male e la cartella di
// -C/--cartella.
#pragma once

#include <string>
#include <vector>

namespace frasi::uso {

// "programma: messaggio", poi il rimando a --help; con l'a capo.
std::string Errore(const std::string& programma, const std::string& messaggio);

// `nome` e' quello dell'opzione per i messaggi: "-n/--corse" o "--lacune".
std::string SenzaValore(const std::string& nome, const std::string& valore);
std::string DataPiuVolte(const std::string& nome);
std::string MancanoAeB(const std::string& nome);
std::string MancaIlValore(const std::string& nome);
// Gli argomenti che nessuno prende, senza il punto.
std::string NonPrevisti(const std::vector<std::string>& argomenti);
// Un altro errore del lettore delle opzioni, con il suo testo.
std::string NonValide(const std::string& testo);
inline constexpr const char* CARTELLA_VUOTA = "-C/--cartella vuole il nome di una cartella.";

// ---- La cartella di -C, con il punto ----

std::string CartellaInesistente(const std::string& cartella);
std::string CartellaInaccessibile(const std::string& cartella, int errore);
std::string NonUnaCartella(const std::string& cartella);
std::string CartellaNonSiEntra(const std::string& cartella, int errore);

}  // namespace frasi::uso
