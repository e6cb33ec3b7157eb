// La fila dei resoconti che aspettano la rivendicazione.
#include "Resoconti.h"

#include "Costanti.h"
#include "Differita.h"
#include "Fermata.h"

Resoconti::Resoconti(std::shared_ptr<Proprietario> proprietario, int numero, int64_t inizio, int64_t fine,
                     fileatomico::Differita& attesa)
    : proprietario(std::move(proprietario)),
      numero(numero),
      inizio(numeroGrande::Da64(inizio)),
      fine(numeroGrande::Da64(fine)),
      attesa(attesa) {
    inFila.reserve(costanti::LUNGHEZZA_INTERVALLO / costanti::LUNGHEZZA_PAGINA + 1);
}

bool Resoconti::Pagina(int64_t finePagina) {
    // Sticky: after one refusal each later page is refused too, so a half-made text cannot pass
    // for a whole one.
    if (!Avanti(finePagina)) fermata = true;
    return !fermata;
}

bool Resoconti::Avanti(int64_t finePagina) {
    if (CorseFermate()) return false;
    // The position inside the interval: a page ending at 3002001 gives 2001, one ending at 1000000
    // gives 0.
    ultimo = int(finePagina % costanti::LUNGHEZZA_INTERVALLO);
    // Direct only when the queue is empty, otherwise this page would overtake older ones.
    if (inFila.empty() && attesa.Fatta()) return Riferisci(ultimo);
    inFila.push_back(ultimo);
    if (!attesa.Fatta()) return true;
    Svuota();
    return attesa.Attendi() == 0;
}

void Resoconti::Svuota() {
    for (int avanzamento : inFila)
        if (!Riferisci(avanzamento)) break;
    // Emptied even after a failed claim: those reports are dropped, not retried.
    inFila.clear();
}

bool Resoconti::Riferisci(int avanzamento) {
    // Checked here because Svuota may be called without a look at Fatta.
    if (attesa.Attendi() != 0) return false;
    if (proprietario) proprietario->ImpostaAvanzamento(numero, inizio, fine, numeroGrande(avanzamento));
    return true;
}
