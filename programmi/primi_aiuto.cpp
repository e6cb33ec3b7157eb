#include "primi_aiuto.h"

namespace primi {
namespace {

std::size_t Caratteri(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

std::string ACapo(const std::string& testo, std::size_t larghezza) {
    std::string risultato, riga, parola;
    auto chiudiParola = [&] {
        if (parola.empty()) return;
        if (!riga.empty() && Caratteri(riga) + 1 + Caratteri(parola) > larghezza) {
            risultato += riga + "\n";
            riga.clear();
        }
        riga += (riga.empty() ? "" : " ") + parola;
        parola.clear();
    };
    for (char c : testo) {
        if (c == ' ') {
            chiudiParola();
        } else if (c == '\n') {
            chiudiParola();
            risultato += riga + "\n";
            riga.clear();
        } else {
            parola += c;
        }
    }
    chiudiParola();
    return risultato + riga;
}

// La colonna dei nomi e' larga get_column_width(); la descrizione ha il resto,
// meno una colonna perche' certi terminali vanno a capo sull'ultima.
std::string FormatoAiuto::make_option_desc(const CLI::Option* o) const {
    return ACapo(CLI::Formatter::make_option_desc(o), COLONNE_AIUTO - 1 - get_column_width());
}

// "--elenca A B", non "--elenca A B x 2": il nome del tipo dice gia' i due valori.
std::string FormatoAiuto::make_option_opts(const CLI::Option* o) const {
    std::string s = CLI::Formatter::make_option_opts(o);
    const std::string volte = " x " + std::to_string(o->get_expected_min());
    if (const auto i = s.find(volte); o->get_expected_min() > 1 && i != std::string::npos) s.erase(i, volte.size());
    return s;
}

std::string FormatoAiuto::make_description(const CLI::App* app) const {
    return ACapo(CLI::Formatter::make_description(app), COLONNE_AIUTO - 1);
}

std::string FormatoAiuto::make_footer(const CLI::App* app) const {
    return ACapo(CLI::Formatter::make_footer(app), COLONNE_AIUTO - 1);
}

}  // namespace primi
