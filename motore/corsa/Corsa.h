// Una corsa come fila di passi, ciascuno con i suoi argomenti: la
// rivendicazione, i primi base, le pagine, il file con il suo nome.
// NumeriPrimi ne e' la faccia con i campi, che ne riflettono i valori.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Motore.h"

class Resoconti;
namespace fileatomico {
class Differita;
}

class Corsa {
public:
    // I valori della corsa per i campi di NumeriPrimi.
    struct Riflesso {
        int64_t ultimo = 0;  // lo stato da cui la corsa e' partita
        int64_t inizio = 0, fine = 0;  // l'intervallo (inizio 0 per i primi base)
        int avanzamento = 0;           // l'ultima pagina riferita
        bool primiBaseIniziati = false;
    };

    Corsa(int numero, std::shared_ptr<Proprietario> proprietario);
    Corsa(const Corsa&) = delete;
    Corsa& operator=(const Corsa&) = delete;

    // Rivendica l'intervallo seguente e lo calcola.
    void Esegui();
    // Rifa' il file dell'intervallo che inizia a `inizio` (1000001, 2000001,
    // ...; 0 per i primi base) senza toccare lo stato.
    void Ricalcola(int64_t inizio);
    // I primi base calcolati e scritti, senza rivendicare (PreparaPrimiBase).
    void PrimiBase();

    const FineCorsa& Fine() const { return fine; }
    const Riflesso& Valori() const { return riflesso; }

private:
    // I primi base (`primiBase`) o l'intervallo dallo stato `stato`, e il
    // suo file, il cui nome aspetta `attesa`.
    void CalcolaEScrivi(bool primiBase, int64_t stato, int64_t fineUltimaPagina, fileatomico::Differita& attesa);
    void Scrivi(int64_t inizio, std::string_view testo, Resoconti& resoconti, fileatomico::Differita& attesa);
    template <class Passi>
    void Protetta(Passi passi);
    void RicalcolaPassi(int64_t inizio);
    void Concludi(Esito esito, Motivo motivo = {});
    // Il file `nome` non si e' scritto.
    void Errore(const std::string& nome, int codice);

    const int numero;
    const std::shared_ptr<Proprietario> proprietario;
    FineCorsa fine;
    Riflesso riflesso;
};
