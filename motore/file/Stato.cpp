// Lo stato accettato solo com'e' scritto: cifre, un multiplo di 1000000, al
// piu' un a capo; ogni altra cosa con il suo perche'.
#include "Stato.h"

#include <cerrno>
#include <string>

#include "Costanti.h"
#include "ErroreSistema.h"
#include "Lettura.h"
#include "Nomi.h"

namespace stato {
namespace {

Lettura NonValido(std::string motivo) { return {Tipo::NonValido, 0, std::move(motivo)}; }

// Un carattere come l'utente lo riconosce nel suo editor.
std::string Mostra(char c) {
    switch (c) {
        case ' ': return "uno spazio";
        case '\t': return "un TAB";
        case '\r': return "un CR";
        case '\n': return "un a capo";
        default: break;
    }
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 127) {
        static const char esa[] = "0123456789ABCDEF";
        return std::string("il byte 0x") + esa[u >> 4] + esa[u & 15];
    }
    return std::string("\"") + c + "\"";
}

}  // namespace

Lettura Interpreta(const std::string& testo) {
    if (testo.size() > LETTURA) return NonValido("è troppo lungo per essere uno stato");
    if (testo.empty()) return NonValido("il file è vuoto");
    std::size_t cifre = 0;
    while (cifre < testo.size() && testo[cifre] >= '0' && testo[cifre] <= '9') ++cifre;
    if (cifre == 0)
        return NonValido("comincia con " + Mostra(testo[0]) + " invece che con una cifra");
    const std::string resto = testo.substr(cifre);
    if (!resto.empty() && resto != "\n" && resto != "\r\n") {
        const std::size_t dove = cifre + 1;
        if (resto[0] == '\r' && resto.size() == 1) return NonValido("dopo le cifre c'è un CR senza il suo LF");
        if (resto[0] == '\n' || (resto[0] == '\r' && resto[1] == '\n'))
            return NonValido("dopo il numero e il suo a capo c'è dell'altro");
        return NonValido("al carattere " + std::to_string(dove) + " c'è " + Mostra(resto[0]) +
                         " dove va una cifra o la fine");
    }
    std::size_t primo = 0;
    while (primo + 1 < cifre && testo[primo] == '0') ++primo;
    const std::string numero = testo.substr(primo, cifre - primo);
    const bool multiplo = numero == "0" || (numero.size() > 6 && numero.compare(numero.size() - 6, 6, "000000") == 0);
    if (!multiplo)
        return NonValido((numero.size() > 40 ? numero.substr(0, 40) + "..." : numero) +
                         " non è un multiplo di " + std::to_string(costanti::LUNGHEZZA_INTERVALLO));
    if (numero.size() > 18) return {Tipo::Oltre, 0, {}};
    const int64_t valore = std::stoll(numero);
    if (valore > costanti::MASSIMO) return {Tipo::Oltre, 0, {}};
    return {Tipo::Valore, valore, {}};
}

Lettura DaLettura(int errore, const std::string& testo) {
    if (errore == ENOENT) return {};
    if (errore) return {Tipo::Illeggibile, 0, DescriviErrore(errore)};
    return Interpreta(testo);
}

Lettura Leggi() {
    std::string testo;
    const int e = fileatomico::Leggi(nomi::ULTIMO, testo, LETTURA + 1);
    return DaLettura(e, testo);
}

}  // namespace stato
