// Valori fissi del motore, tutti in un posto.
#pragma once

#include <cstdint>

#include "numeroGrande.h"

namespace costanti {
constexpr int LUNGHEZZA_INTERVALLO = 1000000;
constexpr int LUNGHEZZA_PAGINA = 1000;
// I primi base crescono finche' l'ultimo arriva almeno qui.
constexpr int LIMITE_PRIMI_BASE = 1000000;
// Il lotto dei primi base: 78573 primi da 2 a 1000999.
constexpr int CONTEGGIO_PRIMI_BASE = 78573;
constexpr int ULTIMO_PRIMO_BASE = 1000999;

// Il piu' grande numeroGrande normalizzato: nessuna pagina va oltre.
constexpr int64_t MASSIMO = numeroGrande::MASSIMO;

constexpr const char* FILE_ULTIMO = "ultimo.txt";
// Gli intervalli che "primi --da" ha scavalcato: non sono lacune.
constexpr const char* FILE_SALTATI = "saltati.txt";
constexpr const char* PREFISSO_PRIMI = "numeriPrimi";
constexpr const char* SUFFISSO_PRIMI = ".txt";

// File nascosti della cartella: i blocchi fra processi e i temporanei
// ("." + nome + "." + marca + ".tmp"), che non somigliano mai a un file di
// primi.
constexpr const char* BLOCCO_ULTIMO = ".ultimo.lock";
constexpr const char* BLOCCO_PRIMI_BASE = ".primi0.lock";
// Dove il file system non sa dare un nome senza sostituirne uno (FAT,
// exFAT: niente link ne' RENAME_NOREPLACE), lo si da' sotto questo blocco.
constexpr const char* BLOCCO_NOMI = ".nomi.lock";
// Un byte per intervallo, bloccato dalla corsa che lo sta calcolando.
constexpr const char* BLOCCO_CORSE = ".corse.lock";
constexpr const char* SUFFISSO_TEMPORANEO = ".tmp";

// Una riga si legge al piu' per tanti caratteri (buffer di 2000 con il NUL).
constexpr int LUNGHEZZA_RIGA = 1999;
}  // namespace costanti
