// Una copia dei primi base per tutto il processo: `primi -n 1000` non rilegge
// e ricontrolla 78573 numeri a ogni corsa. La copia vale finche' il file e'
// lo stesso (dispositivo, inode, lunghezza, data di modifica). La copia tiene
// solo liste gia' controllate, per cui anche un file cambiato senza che la
// data si muova non cambia alcun risultato: i primi base sono quelli.
// Puo' tenerne solo l'inizio, i primi fino a un limite: a una corsa bastano
// quelli fino alla radice della sua ultima pagina.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace copiaprimibase {

struct Identita {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t lunghezza = 0;
    int64_t modificaNs = 0;
    bool operator==(const Identita&) const = default;
};

// false se il file non c'e'.
bool LeggiIdentita(const char* nome, Identita& identita);

// I valori della copia, se e' di quel file e arriva almeno a `fino`: i
// divisori del crivello senza rifare la lista.
std::shared_ptr<const std::vector<uint32_t>> Valori(const Identita& identita, uint32_t fino);

// Ricorda la lista, gia' controllata, letta dal file con quell'identita'
// (presa prima di leggerlo: se il file e' cambiato nel frattempo, la copia
// non varra' mai): intera, o i primi fino a `fino`. Una copia dello stesso
// file che arriva piu' in la' resta.
void Ricorda(const Identita& identita, std::vector<uint32_t> valori, uint32_t fino);

}  // namespace copiaprimibase
