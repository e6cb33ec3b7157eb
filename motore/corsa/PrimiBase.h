// I primi base nella forma sola che il crivello usa: i primi crescenti da 2,
// senza buchi, almeno fino alla radice che una corsa chiede. La prima corsa
// li calcola e ne scrive il file; le altre li prendono dalla copia del
// processo o da "numeriPrimi0.txt", ma solo da un file che comincia proprio
// con il loro testo; altrimenti li calcolano da se'.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AreaTesto.h"
#include "Blocco.h"
#include "Pagine.h"

using Divisori = std::shared_ptr<const std::vector<uint32_t>>;

namespace primibase {

// L'esclusiva sui primi base (.primi0.lock), tenuta da chi li calcola o li
// scrive: chi li aspetta li trova interi.
class Esclusiva {
public:
    Esclusiva();
    Esclusiva(const Esclusiva&) = delete;
    Esclusiva& operator=(const Esclusiva&) = delete;

private:
    fileatomico::BloccoCartella blocco;
};

// La prima corsa: le pagine dei primi base da {2} nel testo del loro file,
// ciascuna annunciata a `prima`; `divisoriFino` come in pagine::PrimiBase.
Divisori Calcola(TestoIntervallo& testo, const pagine::PrimaDellaPagina& prima, uint64_t& divisoriFino);

// Per una corsa che crivella fino a `radice`. Se il file manca lo scrive
// (mai accodando); `errore` e' l'errno di quella scrittura, o 0. Un file che
// c'e' ma non e' giusto non si tocca: lo trova --lacune.
Divisori PerCorsa(uint64_t radice, int& errore);

}  // namespace primibase
