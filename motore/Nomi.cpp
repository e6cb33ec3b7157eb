// I nomi fatti con stringa come li fa lo scrittore, e letti indietro
// soltanto nella forma che si scrive.
#include "Nomi.h"

#include "Cifre.h"
#include "Costanti.h"

namespace nomi {
namespace {

constexpr const char* PREFISSO_PRIMI = "numeriPrimi";
constexpr const char* SUFFISSO_PRIMI = ".txt";
constexpr const char* SUFFISSO_TEMPORANEO = ".tmp";

}  // namespace

stringa Primi(numeroGrande inizio) {
    stringa nome;
    nome = PREFISSO_PRIMI;
    nome += inizio.Testo();
    nome += SUFFISSO_PRIMI;
    return nome;
}

// The temporary stringa lives until the end of the full expression, so its characters are still
// there when the returned std::string is built from them.
std::string Primi(int64_t inizio) { return Primi(numeroGrande::Da64(inizio)).Puntatore(); }

std::optional<int64_t> InizioPrimi(std::string_view nome) {
    const std::string_view prefisso = PREFISSO_PRIMI;
    const std::string_view suffisso = SUFFISSO_PRIMI;
    // The strict comparison wants at least one character between prefix and suffix, 11 + 4 = 15:
    // "numeriPrimi.txt" is turned away, and the subtraction below cannot wrap.
    if (nome.size() <= prefisso.size() + suffisso.size() || !SembraPrimi(nome)) return std::nullopt;
    // For "numeriPrimi1000001.txt", 22 characters, this takes the 7 from position 11: "1000001".
    const auto inizio = LeggiCifre(nome.substr(prefisso.size(), nome.size() - prefisso.size() - suffisso.size()));
    if (!inizio || *inizio > costanti::MASSIMO) return std::nullopt;
    return inizio;
}

bool SembraPrimi(std::string_view nome) {
    return nome.starts_with(PREFISSO_PRIMI) && nome.ends_with(SUFFISSO_PRIMI);
}

std::string Scambio(std::string_view nome) { return "." + std::string(nome) + ".scambio"; }

std::string Temporaneo(std::string_view nome, pid_t processo, unsigned long numero) {
    // The "-" keeps process 1, number 23 apart from process 12, number 3.
    return "." + std::string(nome) + "." + std::to_string(processo) + "-" + std::to_string(numero) +
           SUFFISSO_TEMPORANEO;
}

bool SembraTemporaneo(std::string_view nome) {
    const std::string_view suffisso = SUFFISSO_TEMPORANEO;
    if (nome.size() <= suffisso.size() || !nome.ends_with(suffisso)) return false;
    // The state names are matched whole, with their closing dot; a primes file only by prefix,
    // since its start varies.
    return nome.starts_with(std::string(".") + ULTIMO + ".") || nome.starts_with(std::string(".") + SALTATI + ".") ||
           nome.starts_with(std::string(".") + PREFISSO_PRIMI);
}

}  // namespace nomi
