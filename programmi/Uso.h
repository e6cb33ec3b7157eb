// Gli errori d'uso, uguali per i due programmi: il perche', dove guardare
// e il codice 2; CLI11 legge le opzioni e i suoi errori inglesi diventano
// frasi nostre.
#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace uso {

constexpr int USCITA = 2;

// Su stderr "programma: messaggio" e il rimando a --help; torna USCITA.
int Errore(const std::string& programma, const std::string& messaggio);

// Da chiamare prima di aggiungere le opzioni: ogni ripetizione resta, perche'
// Leggi possa rifiutarla.
void Prepara(CLI::App& app);

// Legge argv con `app`: nullopt se va, altrimenti il codice d'uscita, dopo
// l'aiuto (0) o un errore d'uso detto (USCITA). Il nome del programma e'
// quello di `app`.
std::optional<int> Leggi(CLI::App& app, int argc, const char* const* argv);

}  // namespace uso
