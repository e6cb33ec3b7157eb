// La riga di avanzamento di primi sul terminale, il riassunto delle corse
// e quel che si dice quando le si interrompe.
#include <algorithm>
#include <cstdio>

#include "Frasi.h"
#include "FrasiPrimi.h"

namespace frasi::primi {

// The precision comes from `cifre` through the `*` of the format, and the point then becomes the
// Italian comma: 12.34 with one digit gives "12,3". snprintf never writes past the 32 bytes; a
// longer number would be cut to 31 characters.
std::string Decimale(double v, int cifre) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", cifre, v);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Under ten seconds the time keeps two decimals, from ten on just one: 3.456 becomes "3,46 s" and
// 12.34 becomes "12,3 s".
std::string Riassunto(int scritte, int64_t primi, double secondi, double velocita) {
    std::string riassunto = Quanti(scritte, "corsa", "corse") + ", " + std::to_string(primi) + " primi scritti in " +
                            Decimale(secondi, secondi < 10 ? 2 : 1) + " s";
    // A negative speed means there is none to report; zero is still written.
    if (velocita >= 0) riassunto += ", " + Decimale(velocita) + " milioni di numeri al secondo";
    return riassunto;
}

// r.inizio has three cases: 0 is the run of the base primes, a positive value is the start of an
// interval, and a negative one leaves the whole segment out.
std::string RigaLunga(const Riga& r) {
    std::string riga = "primi: " + Quanti(r.fatte, "corsa finita", "corse finite") + " su " + std::to_string(r.totali);
    // The count in parentheses appears from two runs up.
    if (r.inVolo > 1) riga += " (" + std::to_string(r.inVolo) + " in corso)";
    if (r.inizio == 0) riga += " | primi base, pagina " + std::to_string(r.pagina);
    if (r.inizio > 0)
        riga += " | intervallo " + std::to_string(r.inizio) + "-" + std::to_string(r.inizio + intervalli::L - 1) +
                ", pagina " + std::to_string(r.pagina);
    return riga + " | " + Decimale(r.velocita) + " milioni di numeri/s | mancano " + r.resto;
}

// The same three cases of r.inizio as in RigaLunga, with the end of the interval and the number of
// runs in progress left out to save width.
std::string RigaCorta(const Riga& r) {
    std::string riga = std::to_string(r.fatte) + "/" + std::to_string(r.totali);
    if (r.inizio == 0) riga += " | base pag. " + std::to_string(r.pagina);
    if (r.inizio > 0) riga += " | da " + std::to_string(r.inizio) + " pag. " + std::to_string(r.pagina);
    return riga + " | " + Decimale(r.velocita) + " M/s | " + r.resto;
}

std::string Interrotto(const std::vector<int64_t>& senzaFile, const std::string& cartella) {
    std::string m = "interrotto.";
    if (senzaFile.empty()) return m;
    // "0 (i primi base), 5000001 e 6000001".
    std::string elenco;
    for (size_t i = 0; i < senzaFile.size(); ++i) {
        // The last item gets " e " and the ones between get a comma; a single item gets neither.
        if (i > 0) elenco += i + 1 == senzaFile.size() ? " e " : ", ";
        elenco += std::to_string(senzaFile[i]);
        if (senzaFile[i] == 0) elenco += " (i primi base)";
    }
    const bool uno = senzaFile.size() == 1;
    // One interval is named directly to --ricalcola, several are left to --ripara. With just 0 in
    // the list the command is "--ricalcola 0", which computes the base primes.
    const std::string rimedio =
        uno ? ComandoPrimi("--ricalcola " + std::to_string(senzaFile[0]), cartella) + " lo calcola"
            : ComandoPrimi("--ripara", cartella) + " li calcola";
    return m + (uno ? " Resta senza file l'intervallo " : " Restano senza file gli intervalli ") + elenco + ": " +
           rimedio + ".";
}

}  // namespace frasi::primi
