// Quel che i comandi di primi condividono: i codici d'uscita, i messaggi
// d'errore e il testo degli stati rifiutati.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "Motore.h"

namespace primi {

constexpr int USCITA_ERRORE = 1;
constexpr int USCITA_USO = 2;
// -j: oltre, la memoria delle corse insieme (fino a 18 MB l'una in cima ai
// numeri) non sta piu' in una macchina comune, e due core non ne traggono nulla.
constexpr int MASSIMO_INSIEME = 64;

inline int Errore(const std::string& messaggio) {
    std::cerr << "primi: " << messaggio << '\n';
    return USCITA_ERRORE;
}

// Una scrittura su stdout fallita (disco pieno, una pipe chiusa): `e`
// l'errno, 0 se non si sa.
inline int ErroreScrittura(int e) {
    const std::string perche = e ? DescriviErrore(e) : "";
    return Errore("impossibile scrivere su standard output" + (perche.empty() ? "" : ": " + perche) + ".");
}

// 12,3: la virgola decimale all'italiana.
inline std::string Decimale(double v, int cifre = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", cifre, v);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// "1 intervallo", "3 intervalli".
inline std::string Quanti(int64_t n, const char* uno, const char* piu) {
    return std::to_string(n) + " " + (n == 1 ? uno : piu);
}

// Un file di primi che c'era, diverso dal calcolo, e ora e' giusto.
inline void DiSostituito(int64_t inizio) {
    std::cerr << "primi: " << nomi::Primi(inizio)
              << " c'era già ma era diverso dal calcolo: sostituito con quello giusto.\n";
}

// Le opzioni sbagliate: il perche', e dove guardare.
inline int ErroreUso(const std::string& messaggio) {
    std::cerr << "primi: " << messaggio << "\nUsa \"primi --help\" per le opzioni.\n";
    return USCITA_USO;
}

inline std::string MessaggioFuoriIntervallo() {
    return "lo stato in ultimo.txt non lascia un intervallo intero entro " + std::to_string(numeroGrande::MASSIMO) +
           ", il numero più grande che il programma sa trattare. Nessun intervallo è stato rivendicato e nessun "
           "file è stato scritto.";
}

// Perche' "ultimo.txt" non e' uno stato, e che cosa deve contenere.
inline std::string StatoRifiutato(const std::string& motivo) {
    return "ultimo.txt non è valido: " + motivo +
           ". Deve contenere solo la fine dell'ultimo intervallo rivendicato, un multiplo di "
           "1000000 come 2000000, al più seguito da un a capo; senza il file si riparte dai primi "
           "base. Nessun intervallo è stato rivendicato e nessun file è cambiato.";
}

// Lo stato per i comandi che guardano la cartella: il valore, o l'uscita
// con il suo messaggio.
inline std::optional<int64_t> StatoPerControlli(int& uscita) {
    const stato::Lettura l = stato::Leggi();
    switch (l.tipo) {
        case stato::Tipo::Assente: return 0;
        case stato::Tipo::Valore: return l.valore;
        case stato::Tipo::Oltre: uscita = Errore(MessaggioFuoriIntervallo()); return std::nullopt;
        case stato::Tipo::NonValido: uscita = Errore(StatoRifiutato(l.motivo)); return std::nullopt;
        case stato::Tipo::Illeggibile: break;
    }
    uscita = Errore("impossibile leggere ultimo.txt: " + l.motivo + ".");
    return std::nullopt;
}

}  // namespace primi
