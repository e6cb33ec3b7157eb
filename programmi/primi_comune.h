// Quel che i comandi di primi condividono: i codici d'uscita, i messaggi
// d'errore e lo stato per i controlli.
#pragma once

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "Frasi.h"
#include "FrasiPrimi.h"
#include "Motore.h"
#include "primi_uscita.h"
#include "Uso.h"

namespace primi {

constexpr int USCITA_ERRORE = 1;
// -j: oltre, la memoria delle corse insieme (fino a 18 MB l'una in cima ai
// numeri) non sta piu' in una macchina comune, e due core non ne traggono nulla.
constexpr int MASSIMO_INSIEME = 64;

inline int Errore(const std::string& messaggio) {
    std::cerr << "primi: " << messaggio << '\n';
    return USCITA_ERRORE;
}

// Una scrittura su stdout fallita (disco pieno, un errore del disco): `e`
// l'errno, 0 se non si sa. Una pipe chiusa non e' un errore: si finisce
// come per SIGPIPE.
inline int ErroreScrittura(int e) {
    if (e == EPIPE) FinisciPerLaPipe();
    return Errore(frasi::primi::StdoutNonScritto(e));
}

// Un file di primi che c'era, diverso dal calcolo, e ora e' giusto.
inline void DiSostituito(int64_t inizio) {
    std::cerr << "primi: " << frasi::primi::Sostituito(inizio) << '\n';
}

// La cartella di -C nei comandi suggeriti, vuota se e' quella corrente di
// chi ha lanciato primi: assoluta, perche' il consiglio valga anche in un
// altro terminale. Scritta una volta, prima di ogni lavoro.
inline std::string cartellaDeiConsigli;

// Le opzioni sbagliate: il perche', e dove guardare.
inline int ErroreUso(const std::string& messaggio) { return uso::Errore("primi", messaggio); }

// Lo stato per i comandi che guardano la cartella: true, o false e l'uscita
// con il suo messaggio. Senza "ultimo.txt" non c'e' nulla da controllare, e
// tacere sembrerebbe un controllo riuscito.
inline bool StatoPerControlli(const StatoCartella& s, int& uscita) {
    if (s.senzaFile) {
        std::error_code e;
        uscita = Errore(frasi::NessunLavoro(std::filesystem::current_path(e).string()) + ".");
        return false;
    }
    if (s.Accettato()) return true;
    uscita = Errore(frasi::StatoNonGuardato(s));
    return false;
}

}  // namespace primi
