// Le chiamate di sistema del motore passano di qui nell'eseguibile dei test
// del motore: una regola decide se una fallisce, e con quale errno. Senza
// regola vanno dritte alla libc.
#pragma once

#include <functional>

namespace interposte {

struct Chiamata {
    const char* funzione;      // "open", "write", "rename", ...
    const char* percorso = "";  // il nome (la destinazione per rename e link); "" se non ne ha
    unsigned opzioni = 0;       // i flag di open e di renameat2
    int fd = -1;           // per le chiamate su un descrittore
    const char* da = "";   // l'origine di rename e link
    const void* dati = nullptr;  // quel che write scrive
    long quanti = 0;             // quanti byte write scrive, o la lunghezza di ftruncate
};

// 0: la chiamata va; altrimenti fallisce con quell'errno. Da qualunque
// thread, fuori da ogni lucchetto: puo' anche aspettare.
using Regola = std::function<int(const Chiamata&)>;

// Sente ogni chiamata riuscita, dopo, con il suo risultato (il descrittore
// di open, i byte di write).
using Osservatore = std::function<void(const Chiamata&, long risultato)>;

// Tiene una regola (e un osservatore) finche' vive.
class Con {
public:
    explicit Con(Regola regola, Osservatore osservatore = {});
    ~Con();
    Con(const Con&) = delete;
    Con& operator=(const Con&) = delete;
};

}  // namespace interposte
