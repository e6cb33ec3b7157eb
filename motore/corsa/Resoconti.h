// I resoconti di una corsa a chi la guarda: uno prima di ogni pagina dopo
// la prima. Nessuno prima che la rivendicazione sia sul nome: fino ad
// allora restano in fila e la corsa crivella invece di aspettare il disco;
// poi escono tutti, in ordine e con i loro valori. Nessuno se la
// rivendicazione e' fallita.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Motore.h"

namespace fileatomico {
class Differita;
}

class Resoconti {
public:
    // `inizio` e `fine`: l'intervallo come lo si riferisce (inizio 0 mentre
    // si calcolano i primi base). `attesa`: la fine della rivendicazione.
    Resoconti(std::shared_ptr<Proprietario> proprietario, int numero, int64_t inizio, int64_t fine,
              fileatomico::Differita& attesa);
    Resoconti(const Resoconti&) = delete;
    Resoconti& operator=(const Resoconti&) = delete;

    // Prima della pagina che finisce a `finePagina`. false: la rivendicazione
    // e' fallita o le corse sono fermate, e la corsa si ferma.
    bool Pagina(int64_t finePagina);
    // Una Pagina ha detto false: il testo e' a meta', e non avra' il nome.
    bool Fermata() const { return fermata; }
    // Quelli ancora in fila, a corsa finita.
    void Svuota();
    // L'avanzamento dell'ultima pagina annunciata.
    int Avanzamento() const { return ultimo; }

private:
    bool Avanti(int64_t finePagina);
    bool Riferisci(int avanzamento);

    const std::shared_ptr<Proprietario> proprietario;
    const int numero;
    const numeroGrande inizio, fine;
    fileatomico::Differita& attesa;
    std::vector<int> inFila;
    int ultimo = 0;
    bool fermata = false;
};
