// Lo stato accettato solo com'e' scritto: cifre, un multiplo di 1000000, al
// piu' un a capo; ogni altra cosa con il suo perche'.
#include "Stato.h"

#include <cerrno>
#include <string>

#include "Costanti.h"
#include "Lettura.h"
#include "Nomi.h"

namespace stato {
namespace {

using Vizio = motivi::Stato::Vizio;

Lettura NonValido(motivi::Stato m) { return {Tipo::NonValido, 0, std::move(m)}; }

}  // namespace

Lettura Interpreta(const std::string& testo) {
    // Leggi asks for LETTURA + 1 bytes, so a file that is too long shows up here instead of
    // passing as its own cut-off start.
    if (testo.size() > LETTURA) return NonValido({Vizio::TroppoLungo});
    if (testo.empty()) return NonValido({Vizio::Vuoto});
    std::size_t cifre = 0;
    while (cifre < testo.size() && testo[cifre] >= '0' && testo[cifre] <= '9') ++cifre;
    if (cifre == 0) return NonValido({Vizio::NonComincia, testo[0]});
    const std::string resto = testo.substr(cifre);
    if (!resto.empty() && resto != "\n" && resto != "\r\n") {
        if (resto[0] == '\r' && resto.size() == 1) return NonValido({Vizio::CRSenzaLF});
        // resto[1] exists here, because a lone CR has already returned above.
        if (resto[0] == '\n' || (resto[0] == '\r' && resto[1] == '\n')) return NonValido({Vizio::AltroDopoACapo});
        return NonValido({Vizio::FuoriPosto, resto[0], cifre + 1});
    }
    // The last digit is kept, so "000" becomes "0" and is accepted as the value 0, while
    // "0001000000" becomes "1000000".
    std::size_t primo = 0;
    while (primo + 1 < cifre && testo[primo] == '0') ++primo;
    const std::string numero = testo.substr(primo, cifre - primo);
    const bool multiplo = numero == "0" || (numero.size() > 6 && numero.compare(numero.size() - 6, 6, "000000") == 0);
    if (!multiplo) return NonValido({Vizio::NonMultiplo, 0, 0, numero});
    // Must come before std::stoll, which throws when the number is out of range; 18 digits fit in
    // int64_t. Since the multiple test runs first, a 20-digit number not ending in six zeros is
    // NonValido, not Oltre.
    if (numero.size() > 18) return {Tipo::Oltre, 0, {}};
    const int64_t valore = std::stoll(numero);
    if (valore > costanti::MASSIMO) return {Tipo::Oltre, 0, {}};
    return {Tipo::Valore, valore, {}};
}

Lettura DaLettura(int errore, const std::string& testo) {
    // The default Lettura is Assente with value 0, so a missing file carries no motivo.
    if (errore == ENOENT) return {};
    if (errore) return {Tipo::Illeggibile, 0, motivi::File{Azione::Leggere, nomi::ULTIMO, errore}};
    return Interpreta(testo);
}

Lettura Leggi() {
    std::string testo;
    const int e = fileatomico::Leggi(nomi::ULTIMO, testo, LETTURA + 1);
    return DaLettura(e, testo);
}

}  // namespace stato
