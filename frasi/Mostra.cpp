// Le stringhe date dall'utente (valori, opzioni, nomi di cartelle e di
// file) come si mostrano: su un terminale o in una finestra, mai eseguite.
#include "Frasi.h"

namespace frasi {
namespace {

bool Seguito(const std::string& s, size_t i) {
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// Quanti byte da `i` fanno un carattere che si puo' mostrare com'e': 0 per un
// carattere di controllo (anche i C1, che certi terminali eseguono) e per un
// byte che non e' UTF-8 valido.
size_t Stampabile(const std::string& s, size_t i) {
    const auto u = static_cast<unsigned char>(s[i]);
    const auto b = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (u < 0x20 || u == 0x7F) return 0;
    if (u < 0x80) return 1;
    if (u >= 0xC2 && u <= 0xDF) return Seguito(s, i + 1) && !(u == 0xC2 && b < 0xA0) ? 2 : 0;
    if (u >= 0xE0 && u <= 0xEF) {
        const bool valido = !(u == 0xE0 && b < 0xA0) && !(u == 0xED && b >= 0xA0);
        return valido && Seguito(s, i + 1) && Seguito(s, i + 2) ? 3 : 0;
    }
    if (u >= 0xF0 && u <= 0xF4) {
        const bool valido = !(u == 0xF0 && b < 0x90) && !(u == 0xF4 && b >= 0x90);
        return valido && Seguito(s, i + 1) && Seguito(s, i + 2) && Seguito(s, i + 3) ? 4 : 0;
    }
    return 0;
}

void Esadecimale(std::string& m, char c) {
    static const char esa[] = "0123456789abcdef";
    const auto u = static_cast<unsigned char>(c);
    m += "\\x";
    m += esa[u >> 4];
    m += esa[u & 15];
}

// Il testo con ogni carattere non stampabile come \xHH; `apice` scrive
// davanti a ' e \ una barra (per $'...').
std::string Trascrivi(const std::string& s, bool apice) {
    std::string m;
    for (size_t i = 0; i < s.size();) {
        if (const size_t n = Stampabile(s, i)) {
            if (apice && (s[i] == '\'' || s[i] == '\\')) m += '\\';
            m.append(s, i, n);
            i += n;
        } else {
            Esadecimale(m, s[i++]);
        }
    }
    return m;
}

bool Semplice(const std::string& s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '.' ||
              c == '_' || c == '-' || c == '+' || c == ',' || c == ':' || c == '@' || c == '%'))
            return false;
    return !s.empty();
}

}  // namespace

std::string Mostrabile(const std::string& testo) { return Trascrivi(testo, false); }

std::string PerLaShell(const std::string& testo) {
    if (Semplice(testo)) return testo;
    if (Mostrabile(testo) != testo) return "$'" + Trascrivi(testo, true) + "'";
    std::string q = "'";
    for (char c : testo) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string RigaPrimi(const std::string& argomenti, const std::string& cartella) {
    return "primi " + (cartella.empty() ? "" : "-C " + PerLaShell(cartella) + " ") + argomenti;
}

std::string ComandoPrimi(const std::string& argomenti, const std::string& cartella) {
    return "\"" + RigaPrimi(argomenti, cartella) + "\"";
}

std::string NessunLavoro(const std::string& cartella) {
    return "la cartella \"" + Mostrabile(cartella) +
           "\" non contiene ancora lavoro: manca ultimo.txt, che la prima corsa scrive";
}

std::string CartellaNonScrivibile(const std::string& cartella, int errore) {
    return "nella cartella \"" + Mostrabile(cartella) + "\" non si può scrivere: " + DescriviErrore(errore);
}

}  // namespace frasi
