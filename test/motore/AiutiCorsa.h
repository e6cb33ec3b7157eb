// Aiuti dei test del motore: un proprietario che registra i resoconti, e
// i file attesi calcolati con il crivello di riferimento.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Motore.h"
#include "Motore.h"
#include "Intervalli.h"
#include "NumeriPrimi.h"
#include "Stato.h"
#include "Riferimento.h"

namespace aiuti {

struct Resoconto {
    int numero;
    int64_t inizio, fine, avanzamento;
    bool operator==(const Resoconto&) const = default;
};

// Registra ogni resoconto e la fine; `prima` gira dentro il resoconto.
class Registratore : public Proprietario {
public:
    std::function<void(const Resoconto&)> prima;

    void ImpostaAvanzamento(int n, numeroGrande inizio, numeroGrande fine, numeroGrande av) override {
        Resoconto r{n, inizio.Intero64(), fine.Intero64(), av.Intero64()};
        if (prima) prima(r);
        std::lock_guard l(lucchetto);
        resoconti.push_back(r);
    }
    void FineEsecuzione(const FineCorsa& f) override {
        std::lock_guard l(lucchetto);
        fini.push_back({f.numeroIntervallo, f.esito, f.inizioIntervallo.Intero64(), f.motivo});
    }

    struct Fine {
        int numero;
        Esito esito;
        int64_t inizio;
        std::string motivo;
    };
    std::vector<Resoconto> Resoconti() {
        std::lock_guard l(lucchetto);
        return resoconti;
    }
    std::vector<Fine> Fini() {
        std::lock_guard l(lucchetto);
        return fini;
    }

private:
    std::mutex lucchetto;
    std::vector<Resoconto> resoconti;
    std::vector<Fine> fini;
};

// I resoconti attesi di una corsa dallo stato `ultimo` (multiplo di 10^6).
inline std::vector<Resoconto> ResocontiIntervallo(int numero, int64_t ultimo, int64_t fineUltimaPagina) {
    std::vector<Resoconto> r;
    for (int64_t fine = ultimo + 2001; fine <= fineUltimaPagina; fine += 1000)
        r.push_back({numero, ultimo + 1, ultimo + 1000000, fine % 1000000});
    return r;
}

inline std::string NomePrimi(uint64_t inizio) { return "numeriPrimi" + std::to_string(inizio) + ".txt"; }

// La fine dell'ultima pagina di una corsa dallo stato `ultimo`: pagine che
// finiscono a ultimo+1+1000k, fino a quella del primo >= ultimo+1000000.
inline uint64_t FineUltimaPagina(uint64_t ultimo) {
    uint64_t fine = ultimo + 1000001;
    while (true) {
        auto primi = riferimento::PrimiTra(fine - 999, fine);
        if (!primi.empty() && primi.back() >= ultimo + 1000000) return fine;
        fine += 1000;
    }
}

// Il file che la corsa dallo stato `ultimo` deve scrivere.
inline std::string FileAtteso(uint64_t ultimo) {
    return riferimento::FormatoFile(riferimento::PrimiTra(ultimo + 1, FineUltimaPagina(ultimo)));
}

inline const std::string& FileBase() {
    static const std::string testo = riferimento::FormatoFile(riferimento::PrimiTra(2, 1000999));
    return testo;
}

// I nomi della cartella corrente, nascosti compresi.
inline std::set<std::string> Cartella() {
    std::set<std::string> nomi;
    DIR* d = opendir(".");
    while (dirent* v = readdir(d)) {
        std::string n = v->d_name;
        if (n != "." && n != "..") nomi.insert(n);
    }
    closedir(d);
    return nomi;
}

// I file che l'utente vede (senza i blocchi nascosti).
inline std::set<std::string> FileVisibili() {
    std::set<std::string> nomi;
    for (const auto& n : Cartella())
        if (n[0] != '.') nomi.insert(n);
    return nomi;
}

inline bool CiSonoTemporanei() {
    auto nomi = Cartella();
    return std::any_of(nomi.begin(), nomi.end(), [](const std::string& n) {
        return n.size() > 4 && n.compare(n.size() - 4, 4, ".tmp") == 0;
    });
}

// Un testo con i caratteri di controllo leggibili, per i messaggi dei test.
inline std::string Visibile(const std::string& s) {
    std::string v;
    for (unsigned char c : s) {
        if (c == '\n') v += "\\n";
        else if (c == '\r') v += "\\r";
        else if (c == '\t') v += "\\t";
        else if (c < 32) v += "\\x" + std::to_string(c);
        else v += char(c);
    }
    return v;
}

// Gli inizi degli intervalli rivendicati senza un file giusto, uno per uno,
// con lo stato della cartella corrente (che deve essere valido o assente).
inline std::vector<int64_t> Lacune() {
    const stato::Lettura l = stato::Leggi();
    std::vector<int64_t> inizi;
    esame::Lacune(
        esame::Elenca(l.valore),
        [&](esame::Lacuna t) {
            for (int64_t k = t.primo; k <= t.ultimo; ++k) inizi.push_back(intervalli::Inizio(k));
            return true;
        },
        [](int64_t, controllo::Difetto) {});
    return inizi;
}

}  // namespace aiuti
