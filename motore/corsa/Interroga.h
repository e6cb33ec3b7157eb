// Le domande sui primi di un tratto qualunque: dove la cartella ha un file
// che passa il controllo veloce (come per le lacune) i primi vengono da
// li', altrove dal crivello, in memoria. Nessun intervallo si rivendica e
// nessun file si scrive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controllo.h"
#include "Tratti.h"

namespace interroga {

// Un file che c'era ma non si e' usato.
struct Scartato {
    int64_t indice;
    controllo::Difetto difetto;
};

class Primi {
public:
    // `presenti`: gli indici dei file della cartella corrente, crescenti.
    explicit Primi(std::vector<int64_t> presenti);

    // Quanti primi in [a, b].
    int64_t Conta(int64_t a, int64_t b);

    // I primi di [a, b], una volta ciascuno, crescenti, a blocchi; false da
    // f ferma, ed Elenca torna false.
    bool Elenca(int64_t a, int64_t b, const CrivelloTratti::Consegna& f);

    const std::vector<Scartato>& Scartati() const { return scartati; }
    int64_t FileUsati() const { return usati; }

private:
    // I numeri del file dell'intervallo k, se e' giusto; altrimenti nullptr.
    const std::string* Testo(int64_t k);
    template <class File, class Calcolo>
    bool Percorri(int64_t a, int64_t b, File&& file, Calcolo&& calcolo);

    const std::vector<int64_t> presenti;
    CrivelloTratti crivello;
    std::string testo;
    std::vector<uint64_t> blocco;
    std::vector<Scartato> scartati;
    int64_t usati = 0;
};

}  // namespace interroga
