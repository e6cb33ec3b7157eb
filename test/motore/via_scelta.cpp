// GNP_ISA anche nelle prove del motore: le prove di esattezza girano una
// volta per via, un processo ciascuna (test/CMakeLists.txt). Una via che il
// processore non ha si salta (77, SKIP_RETURN_CODE); un altro valore e' un
// errore.
#include <cstdio>
#include <cstdlib>

#include "Isa.h"
#include "Vie.h"

namespace {

const bool sceltaDallAmbiente = [] {
    const char* valore = std::getenv("GNP_ISA");
    if (!valore || !*valore) return false;
    const isa::Scelta scelta = isa::Scegli(valore);
    if (scelta.esito == isa::Scelta::Esito::Fatta) return true;
    std::fprintf(stderr, "%s.\n", frasi::ViaRifiutata(valore, scelta).c_str());
    std::_Exit(scelta.esito == isa::Scelta::Esito::Mancante ? 77 : 2);
}();

}  // namespace
