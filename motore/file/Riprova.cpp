// Le politiche delle riprove, e le pause.
#include "Riprova.h"

#include <algorithm>
#include <climits>
#include <thread>

namespace riprova {

using namespace std::chrono_literals;

Politica nomeSostituito{{{{ESTALE, 3}}}};
Politica statoSulServer{{{{ESTALE, 8}, {ENODATA, 8}, {ENOENT, 2}}}, 5ms, 640ms};
Politica temporaneoTolto{{{{ENOENT, 2}}}};
Politica statoVecchio{{{{EAGAIN, 36}}}, 1ms, 100ms};
Politica primoStatoGiaScritto{{{{EEXIST, 1}}}};
Politica interrotta{{{{EINTR, INT_MAX}}}};

bool Politica::Ancora(int e, int volta) const {
    // The limit counts every try so far, not just those that failed with this errno: under
    // statoSulServer an ENOENT at volta 2 ends the retries even if the earlier failures were
    // ESTALE.
    for (const Errore& x : errori)
        if (x.numero != 0 && x.numero == e) return volta < x.volte;
    return false;
}

void Politica::Pausa(int volta) const {
    if (pausa.count() <= 0 || volta < 1) return;
    auto p = pausa;
    for (int i = 1; i < volta && p < pausaMassima; ++i) p *= 2;
    // With pausaMassima left at 0, the inner max keeps the wait at pausa instead of cutting it to
    // zero.
    std::this_thread::sleep_for(std::min(p, std::max(pausa, pausaMassima)));
}

}  // namespace riprova
