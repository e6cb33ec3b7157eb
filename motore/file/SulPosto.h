// Un file piccolo riscritto al suo posto, sotto un blocco che chi chiama
// tiene: il nome non passa mai a un altro inode. Sui file system condivisi
// e' cio' che rende giusta la rivendicazione: un nome sostituito con un
// rename resta vecchio nelle cache degli altri client per un po' (e chi ci
// legge rivendica di nuovo un intervallo gia' preso), mentre un inode che
// non cambia si rilegge con O_DIRECT, oltre le cache del client, com'e'
// sul server.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Descrittore.h"
#include "Differita.h"

namespace fileatomico {

class SulPosto {
public:
    // Apre `nome` e ne legge al piu' `massimo` byte. Un ESTALE o un
    // ENOENT (un altro client ha appena sostituito il nome) si riprova
    // riaprendo per nome, poche volte; poi ENOENT vuol dire che manca.
    // ENOTSUP se `nome` non si puo' riscrivere al suo posto senza toccare
    // altro: un collegamento simbolico, un file con piu' nomi, qualcosa che
    // non e' un file.
    static int Apri(const char* nome, std::size_t massimo, std::shared_ptr<SulPosto>& aperto);

    SulPosto(const SulPosto&) = delete;
    SulPosto& operator=(const SulPosto&) = delete;

    const std::string& Testo() const { return testo; }

    // Scrive `dati` al posto del testo di `p`. fdatasync va in `differita`,
    // poi `rilascia` (sempre, una volta). Se il disco rifiuta, il testo di
    // prima torna al suo posto.
    static int RiscriviDopo(std::shared_ptr<SulPosto> p, std::string_view dati, Differita& differita,
                            std::function<void()> rilascia);
    // Lo stesso, aspettando il disco qui.
    int Riscrivi(std::string_view dati);

private:
    SulPosto() = default;
    int Sincronizza();  // fdatasync, o il ritorno a prima
    void Ripristina();

    Descrittore fd;
    std::string testo;
};

}  // namespace fileatomico
