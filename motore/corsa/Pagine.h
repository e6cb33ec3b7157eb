// Le pagine di una corsa, dal crivello al testo del suo file, in ordine. Le
// usano la corsa, la verifica e la riparazione: un testo solo per tutte.
// Chi chiama sente ogni pagina prima che si crivelli e puo' fermare tutto.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "AreaTesto.h"

namespace pagine {

// Prima della pagina [inizio, fine]; false ferma le pagine.
using PrimaDellaPagina = std::function<bool(int64_t inizio, int64_t fine)>;

// Fin dove servono i divisori alla corsa che finisce a `fineUltimaPagina`.
uint64_t RadiceDellaCorsa(int64_t fineUltimaPagina);

// L'intervallo dallo stato `ultimo` (un multiplo di 1000000) fino alla
// pagina che finisce a `fineUltimaPagina`, con i primi `divisori` (crescenti
// da 2, almeno fino a RadiceDellaCorsa o tutti i primi base; il crivello
// trova da se' quelli che mancano). La prima pagina, di 1001 numeri, non si
// annuncia. Torna quanti primi ha scritto; in `divisoriFino`, fin dove il
// crivello aveva tutti i divisori (Crivello::DivisoriFino).
int64_t Intervallo(const std::vector<uint32_t>& divisori, int64_t ultimo, int64_t fineUltimaPagina,
                   TestoIntervallo& dati, const PrimaDellaPagina& prima, uint64_t& divisoriFino);

// I primi base, da {2}: le pagine 3-1000, 1001-2000, ... fino a quella che
// porta un primo oltre 1000000, ciascuna annunciata. Torna i loro valori;
// `divisoriFino` come sopra.
std::vector<uint32_t> PrimiBase(TestoIntervallo& dati, const PrimaDellaPagina& prima, uint64_t& divisoriFino);

// La prova prima del nome (prova::Passa) sul testo del file che comincia a
// `inizio` (0 per i primi base) e finisce con la pagina che finisce a
// `fineUltimaPagina`; `divisoriFino` come sopra.
bool Provato(const TestoIntervallo& dati, int64_t inizio, int64_t fineUltimaPagina, uint64_t divisoriFino);

// Il testo del file che comincia a `inizio` (0 per i primi base), calcolato
// da capo senza leggere nulla dalla cartella. false se non passa la prova
// prima del nome, come quello di una corsa: allora non vale nulla.
[[nodiscard]] bool Calcola(int64_t inizio, TestoIntervallo& dati);

}  // namespace pagine
