// L'unico modo di riprovare una chiamata di sistema fallita: una politica
// dice quali errno, quante volte e con che pause. Le politiche del motore
// stanno qui, tutte; le prove le accorciano invece di aspettare.
// L'attesa di un blocco e la ricerca di un nome libero per un temporaneo non
// sono riprove: stanno in Blocco e in Temporaneo.
#pragma once

#include <array>
#include <cerrno>
#include <chrono>

namespace riprova {

struct Politica {
    struct Errore {
        int numero = 0;  // l'errno; 0: posto vuoto
        int volte = 0;   // quante volte al piu' si riprova dopo quest'errno
    };
    std::array<Errore, 3> errori{};
    // Prima della seconda prova; poi il doppio ogni volta, fino alla massima.
    std::chrono::microseconds pausa{0};
    std::chrono::microseconds pausaMassima{0};

    // Se dopo `e` alla prova `volta` (0 la prima) se ne fa un'altra.
    bool Ancora(int e, int volta) const;
    void Pausa(int volta) const;  // prima della prova `volta` (da 1)
};

// ESTALE su un nome che un'altra macchina ha sostituito: si riapre subito.
extern Politica nomeSostituito;
// ultimo.txt aperto al suo posto in una cartella condivisa: un ESTALE, un
// ENOENT di un nome appena sostituito, o un testo vuoto (ENODATA) che la
// cache del client crede ancora un temporaneo appena creato. Pause fino a
// 1,3 s in tutto, oltre le cache di GlusterFS.
extern Politica statoSulServer;
// Un temporaneo tolto dalla pulizia di un altro processo prima del nome
// (ENOENT): si riscrive, poche volte.
extern Politica temporaneoTolto;
// Lo stato letto e' vecchio (EAGAIN: l'intervallo e' gia' di una corsa
// viva): si rilegge per tre secondi circa, oltre le cache dei client.
extern Politica statoVecchio;
// Il primo stato di una cartella condivisa c'era gia' (EEXIST: una cache
// vecchia diceva che mancava): si rilegge, una volta, subito.
extern Politica primoStatoGiaScritto;
// Un segnale ha interrotto la chiamata (EINTR): sempre, subito.
extern Politica interrotta;

// Chiama `prova(volta)`, che torna 0 o un errno, finche' la politica dice di
// riprovare; torna l'ultimo esito.
template <class Prova>
int Ripeti(const Politica& p, Prova&& prova) {
    int e = prova(0);
    for (int volta = 1; e != 0 && p.Ancora(e, volta - 1); ++volta) {
        p.Pausa(volta);
        e = prova(volta);
    }
    return e;
}

// Una chiamata di sistema che torna -1 con errno, ripetuta se un segnale
// l'ha interrotta. Torna il suo risultato, con errno com'era.
template <class Chiamata>
auto Sistema(Chiamata&& chiamata) {
    decltype(chiamata()) r{};
    Ripeti(interrotta, [&](int) {
        r = chiamata();
        return r < 0 ? errno : 0;
    });
    return r;
}

}  // namespace riprova
