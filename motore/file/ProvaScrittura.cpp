// La prova che nella cartella si scrive, prima di ogni lavoro: da root i
// permessi non dicono nulla, e un file system di sola lettura lo dice solo
// chi prova a creare un file.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "Motore.h"

namespace esame {

int ProvaScrittura() {
    std::string nome = nomi::PROVA_SCRITTURA;
    const int fd = ::mkstemp(nome.data());
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(nome.c_str());
    return 0;
}

}  // namespace esame
