// Le scritture intere: un temporaneo e poi il nome, con un collegamento che
// non sostituisce o un rename che sostituisce.
#include "FileAtomico.h"

#include <sys/stat.h>

#include <cerrno>

#include "Motore.h"
#include "Lettura.h"
#include "Nomi.h"
#include "Riprova.h"
#include "Temporaneo.h"

namespace fileatomico {
namespace {

// Un temporaneo puo' sparire prima di avere il nome: la pulizia di un altro
// processo, su un'altra macchina, lo ha preso fra la sua creazione e il suo
// blocco. Il testo e' ancora qui: si riscrive.
template <class DaiNome>
int ConTemporaneo(const char* nome, std::string_view dati, DaiNome daiNome) {
    return riprova::Ripeti(riprova::temporaneoTolto, [&](int) {
        Temporaneo t;
        const int e = t.Scrivi(nome, dati);
        return e ? e : daiNome(t);
    });
}

int DaiNome(Temporaneo& t, const char* nome, std::string_view dati, Pubblicato& come) {
    const int l = t.Collega(nome);
    if (l != EEXIST) {
        come = Pubblicato::Nuovo;
        return l;
    }
    // Una FIFO o un dispositivo con quel nome e' di qualcun altro: non si
    // sostituisce, lo si dice.
    struct stat s;
    if (::lstat(nome, &s) == 0 && !S_ISREG(s.st_mode) && !S_ISLNK(s.st_mode) && !S_ISDIR(s.st_mode))
        return NON_FILE;
    if (Uguale(nome, dati)) {
        come = Pubblicato::Uguale;
        return 0;
    }
    come = Pubblicato::Sostituito;
    return t.Rinomina(nome);
}

}  // namespace

int CreaNuovo(const char* nome, std::string_view dati, bool sincronizza) {
    return ConTemporaneo(nome, dati, [nome, sincronizza](Temporaneo& t) {
        const int s = sincronizza ? t.Sincronizza() : 0;
        return s ? s : t.Collega(nome);
    });
}

int Pubblica(const char* nome, std::string_view dati, Pubblicato& come, const std::function<bool()>& prima) {
    return riprova::Ripeti(riprova::temporaneoTolto, [&](int volta) {
        Temporaneo t;
        const int e = t.Scrivi(nome, dati);
        if (volta == 0 && prima && !prima()) return ECANCELED;
        return e ? e : DaiNome(t, nome, dati, come);
    });
}

int Sostituisci(const char* nome, std::string_view dati) {
    const int e = ConTemporaneo(nome, dati, [nome](Temporaneo& t) {
        const int s = t.Sincronizza();
        return s ? s : t.Rinomina(nome);
    });
    return e ? e : SincronizzaCartella();
}

}  // namespace fileatomico
