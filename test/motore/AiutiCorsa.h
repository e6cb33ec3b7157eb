// Aiuti dei test del motore: un proprietario che registra i resoconti, i
// resoconti attesi e le lacune della cartella secondo l'esame. I file attesi
// sono in Atteso.h.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Esame.h"
#include "Frasi.h"
#include "Atteso.h"
#include "Motore.h"
#include "Intervalli.h"
#include "NumeriPrimi.h"
#include "Riprova.h"
#include "Stato.h"

namespace aiuti {

// Una politica delle riprove accorciata finche' vive: le prove contano le
// volte, non aspettano le cache di altri client.
class PoliticaBreve {
public:
    explicit PoliticaBreve(riprova::Politica& p, std::chrono::microseconds pausa = {}) : p(p), prima(p) {
        p.pausa = pausa;
        p.pausaMassima = pausa;
    }
    ~PoliticaBreve() { p = prima; }
    PoliticaBreve(const PoliticaBreve&) = delete;
    PoliticaBreve& operator=(const PoliticaBreve&) = delete;

private:
    riprova::Politica& p;
    const riprova::Politica prima;
};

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
        fini.push_back({f.numeroIntervallo, f.esito, f.inizioIntervallo.Intero64(), frasi::Spiega(f.motivo)});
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

// Gli inizi degli intervalli rivendicati senza un file giusto, uno per uno,
// con lo stato della cartella corrente (che deve essere valido o assente).
inline std::vector<int64_t> Lacune() {
    const stato::Lettura l = stato::Leggi();
    std::vector<int64_t> inizi;
    esame::Lacune(
        *esameinterno::Scorri(l.valore).inventario,
        [&](esame::Lacuna t) {
            for (int64_t k = t.primo; k <= t.ultimo; ++k) inizi.push_back(intervalli::Inizio(k));
            return true;
        },
        [](int64_t, controllo::Difetto) {});
    return inizi;
}

}  // namespace aiuti
