// L'ingresso nella cartella di -C/--cartella, uguale per i due programmi:
// che ci sia, che sia una cartella, che ci si entri.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "Frasi.h"
#include "Motore.h"

namespace ingresso {

// nullopt se ora e' la cartella corrente, altrimenti il perche' no.
inline std::optional<std::string> Entra(const std::string& cartella) {
    const std::string nome = "\"" + frasi::Mostrabile(cartella) + "\"";
    struct stat st {};
    if (::stat(cartella.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "la cartella " + nome + " non esiste.";
        return "la cartella " + nome + " non è accessibile: " + frasi::DescriviErrore(errno) + ".";
    }
    if (!S_ISDIR(st.st_mode)) return nome + " non è una cartella.";
    if (::chdir(cartella.c_str()) != 0) return "impossibile entrare nella cartella " + nome + ": " + frasi::DescriviErrore(errno) + ".";
    return std::nullopt;
}

}  // namespace ingresso
