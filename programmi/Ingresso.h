// L'ingresso nella cartella di -C/--cartella, uguale per i due programmi:
// che ci sia, che sia una cartella, che ci si entri.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "FrasiUso.h"
#include "Motore.h"

namespace ingresso {

// nullopt se ora e' la cartella corrente, altrimenti il perche' no.
inline std::optional<std::string> Entra(const std::string& cartella) {
    struct stat st {};
    if (::stat(cartella.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return frasi::uso::CartellaInesistente(cartella);
        return frasi::uso::CartellaInaccessibile(cartella, errno);
    }
    if (!S_ISDIR(st.st_mode)) return frasi::uso::NonUnaCartella(cartella);
    if (::chdir(cartella.c_str()) != 0) return frasi::uso::CartellaNonSiEntra(cartella, errno);
    return std::nullopt;
}

}  // namespace ingresso
