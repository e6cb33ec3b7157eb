// L'aiuto di primi entro 80 colonne: CLI11 non va a capo da se'.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>

namespace primi {

constexpr std::size_t COLONNE_AIUTO = 80;

// `testo` a capo fra le parole entro `larghezza` caratteri per riga (non
// byte: le lettere accentate ne hanno due); gli a capo che ha gia' restano.
std::string ACapo(const std::string& testo, std::size_t larghezza);

class FormatoAiuto : public CLI::Formatter {
public:
    std::string make_option_desc(const CLI::Option* o) const override;
    std::string make_option_opts(const CLI::Option* o) const override;
    std::string make_description(const CLI::App* app) const override;
    std::string make_footer(const CLI::App* app) const override;
};

}  // namespace primi
