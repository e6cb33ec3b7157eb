// Le frasi di primi: l'aiuto, gli errori nelle opzioni, i riassunti dei
// controlli, le righe di --stato, la riga di avanzamento e le corse
// interrotte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Motore.h"

namespace frasi::primi {

// ---- L'aiuto (--help) ----

inline constexpr const char* DESCRIZIONE =
    "Calcola i numeri primi un intervallo di un milione di numeri alla volta, come i comandi "
    "NuovoIntervallo della finestra. Ogni corsa rivendica l'intervallo che segue quello scritto in "
    "ultimo.txt e ne scrive i primi in numeriPrimi<inizio>.txt; la prima corsa calcola i primi "
    "base (numeriPrimi0.txt).";
inline constexpr const char* USO = "Uso";
inline constexpr const char* OPZIONI = "OPZIONI";
inline constexpr const char* GRUPPO_OPZIONI = "Opzioni";
inline constexpr const char* AIUTO_AIUTO = "Mostra questo aiuto ed esce";
inline constexpr const char* AIUTO_VERSIONE = "Mostra la versione ed esce";

// La riga d'aiuto dell'opzione lunga `opzione` ("--corse"); vuota se non ne ha.
std::string AiutoDi(const std::string& opzione);

// Le note in fondo all'aiuto.
std::string NoteDellAiuto();

// ---- Le opzioni sbagliate (dette con il rimando a --help) ----

// Un valore dell'utente ripetuto in un messaggio: fra virgolette, mostrabile.
std::string Valore(const std::string& testo);

std::string RicalcolaVuoleUnInizio(const std::string& valore);
inline constexpr const char* RICALCOLA_VUOTO = "--ricalcola vuole l'inizio di un intervallo.";
inline constexpr const char* COMANDI_DA_SOLI =
    "--lacune, --verifica, --ripara, --ricalcola, --stato, --elenca e --conta vanno da soli.";
std::string SoloConLeCorse(const std::string& comando);
std::string CorseNonValide(const std::string& valore, int64_t massimo);
std::string InsiemeNonValido(const std::string& valore, int64_t massimo);
std::string DaNonValido(const std::string& valore);
std::string DaOltreLUltimo(int64_t da);
// --elenca e --conta: `valori` quelli dati, `dati` fra spazi.
std::string TrattoNonValido(const char* opzione, size_t valori, const std::string& dati);

// ---- Le corse e --ricalcola ----

// Un file di primi che c'era, diverso dal calcolo, e ora e' giusto.
std::string Sostituito(int64_t inizio);

// --ricalcola di un intervallo che lo stato (`ultimo`, o nessuno se manca
// ultimo.txt) non ha ancora rivendicato.
std::string NonAncoraRivendicato(int64_t inizio, const StatoCartella& s);
std::string RicalcoloFallito(int64_t inizio, const FineCorsa& fine);

// Il salto di --da rifiutato.
std::string DaRifiutato(int64_t da, const Salto& salto);

// Ctrl-C: gli intervalli rimasti senza file (per inizio, crescenti) e il
// comando che li rifa'; `cartella` quella dei comandi suggeriti.
std::string Interrotto(const std::vector<int64_t>& senzaFile, const std::string& cartella);

// Senza memoria, con l'invito a cercare le lacune.
std::string MemoriaEsaurita(const std::string& cartella);

// stdout che non si scrive; `errore` 0 se non si sa.
std::string StdoutNonScritto(int errore);

// ---- I controlli (--lacune, --verifica, --ripara) ----

// Il nome di un file o di un tratto di file, per indice.
std::string NomiDi(int64_t primo, int64_t ultimo);

// Un file di un tratto detto guasto da --lacune: "numeriPrimi1000001.txt vuoto".
std::string Guasto(int64_t k, controllo::Difetto d);
// --lacune: quanti intervalli senza file e quali file guasti.
std::string LacuneTrovate(int64_t senzaFile, const std::vector<std::string>& guasti, const std::string& cartella);
std::string NessunaLacuna(int64_t guardati);

// Una riga di --verifica o --ripara su stdout.
std::string Mancanti(int64_t primo, int64_t ultimo);
std::string MancantiRifatti(int64_t primo, int64_t ultimo, bool tutti);
std::string Difettoso(int64_t k, controllo::Difetto d, bool rifatto = false);
// La riga di avanzamento di --verifica e --ripara.
std::string Verificando(bool ripara, int64_t fatti, int64_t totali, int64_t k);
// I riassunti alla fine.
std::string NonRifatti(int64_t quanti);
std::string Rifatti(int64_t quanti);
std::string TuttiGiusti(int64_t totali, bool ripara);
std::string NonGiusti(int64_t sbagliati, int64_t totali, const std::string& cartella);

// ---- --stato: le righe, ognuna con il suo a capo ----

std::string RigaCartella(const std::string& cartella);
std::string RigaStato(const StatoCartella& s);
// L'ultimo file presente, per indice; -1 se non ce n'e'.
std::string RigaUltimoFile(int64_t k);
// `presenti` file, `oltre` oltre lo stato, `mancanti` (-1: non si contano).
std::string RigaFile(int64_t presenti, int64_t oltre, int64_t mancanti);
// Vuota se non ce ne sono.
std::string RigaAltri(const std::vector<std::string>& estranei);
std::string RigaSaltati(const std::optional<motivi::Saltati>& nonValidi, const std::vector<saltati::Scavalcati>& tratti);
std::string RigaSpazio(int64_t byte, int64_t disco);

// ---- La riga di avanzamento e il riassunto delle corse ----

// 12,3: la virgola decimale all'italiana.
std::string Decimale(double v, int cifre = 1);

// "10 corse, 705432 primi scritti in 0,2 s, 50,1 milioni di numeri al
// secondo": `velocita` negativa se il tempo e' troppo corto per dirla.
std::string Riassunto(int scritte, int64_t primi, double secondi, double velocita);

// Dove e' la corsa mostrata: `inizio` -1 se nessuna, 0 per i primi base.
struct Riga {
    int fatte, totali, inVolo;
    int64_t inizio;
    int pagina;
    double velocita;  // milioni di numeri al secondo
    std::string resto;
};
std::string RigaLunga(const Riga& r);
std::string RigaCorta(const Riga& r);

}  // namespace frasi::primi
