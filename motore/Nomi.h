// Ogni nome che il programma da' ai suoi file nella cartella, fatto e
// riconosciuto qui soltanto: chi scrive, chi legge, chi elenca e chi pulisce
// devono intendere lo stesso file. I nomi sono quelli che gli utenti e le
// cartelle gia' scritte conoscono: non cambiano.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "numeroGrande.h"
#include "stringa.h"

namespace nomi {

// Lo stato: la fine dell'ultimo intervallo rivendicato.
constexpr const char* ULTIMO = "ultimo.txt";
// Gli intervalli che "primi --da" ha scavalcato: non sono lacune.
constexpr const char* SALTATI = "saltati.txt";

// Il file di primi che comincia a `inizio`: "numeriPrimi" + il testo
// dell'inizio + ".txt".
stringa Primi(numeroGrande inizio);
std::string Primi(int64_t inizio);

// L'inizio scritto in un nome fatto da Primi; nessuno per ogni altro nome
// (segni, zeri davanti, cifre oltre il massimo).
std::optional<int64_t> InizioPrimi(std::string_view nome);

// Ha il prefisso e il suffisso di un file di primi, giusto o no: chi elenca
// la cartella vi riconosce un file estraneo.
bool SembraPrimi(std::string_view nome);

// I file nascosti, che non somigliano mai a un file di primi. I blocchi fra
// processi:
constexpr const char* BLOCCO_ULTIMO = ".ultimo.lock";
constexpr const char* BLOCCO_PRIMI_BASE = ".primi0.lock";
// Dove il file system non sa dare un nome senza sostituirne uno (FAT,
// exFAT: niente link ne' RENAME_NOREPLACE), lo si da' sotto questo blocco.
constexpr const char* BLOCCO_NOMI = ".nomi.lock";
// Un byte per intervallo, bloccato dalla corsa che lo sta calcolando.
constexpr const char* BLOCCO_CORSE = ".corse.lock";

// Il file che si scambia con `nome` riscrivendolo: "." + nome + ".scambio".
std::string Scambio(std::string_view nome);

// Un temporaneo per `nome`, unico per processo e numero:
// "." + nome + "." + pid + "-" + numero + ".tmp".
std::string Temporaneo(std::string_view nome, pid_t processo, unsigned long numero);

// Ha la forma di un temporaneo di uno dei file del programma: la pulizia
// toglie quelli che nessuno tiene.
bool SembraTemporaneo(std::string_view nome);

// Il modello di mkstemp per la prova che la cartella si lascia scrivere.
constexpr const char* PROVA_SCRITTURA = ".primi-prova-XXXXXX";

}  // namespace nomi
