// Il nome di un file di primi, fatto con stringa come lo fa lo scrittore, e
// letto indietro soltanto nella sua forma esatta.
#include "NomePrimi.h"

#include "Cifre.h"
#include "Costanti.h"

namespace nomeprimi {

stringa Nome(numeroGrande inizio) {
    stringa nome;
    nome = costanti::PREFISSO_PRIMI;
    nome += inizio.Testo();
    nome += costanti::SUFFISSO_PRIMI;
    return nome;
}

std::string Nome(int64_t inizio) { return Nome(numeroGrande::Da64(inizio)).Puntatore(); }

std::optional<int64_t> Inizio(std::string_view nome) {
    const std::string_view prefisso = costanti::PREFISSO_PRIMI;
    const std::string_view suffisso = costanti::SUFFISSO_PRIMI;
    if (nome.size() <= prefisso.size() + suffisso.size() || !nome.starts_with(prefisso) ||
        !nome.ends_with(suffisso))
        return std::nullopt;
    const auto inizio = LeggiCifre(nome.substr(prefisso.size(), nome.size() - prefisso.size() - suffisso.size()));
    if (!inizio || *inizio > costanti::MASSIMO) return std::nullopt;
    return inizio;
}

}  // namespace nomeprimi
