// Le pagine escono da un segmento della ruota grande quanto un intervallo
// intero: il primo segmento si crivella alla prima pagina, le pagine dopo
// ne leggono solo i bit. I divisori tenuti portano il loro prossimo multiplo
// al segmento seguente; quelli oltre aspettano nei secchi. Tenuti e secchi
// si prendono dal deposito del processo e si rendono alla fine.
#include "Crivello.h"

#include <algorithm>

#include "Cesti.h"
#include "Deposito.h"
#include "Estensione.h"
#include "ParametriCrivello.h"
#include "RadiceIntera.h"
#include "Setaccio.h"
#include "numeroGrande.h"

struct Crivello::Stato {
    // Il ciclo srotolato vale per i primi con almeno otto multipli per
    // segmento, e un segmento piu' lungo ne ha di piu'. Con i cesti dopo,
    // quelli con meno di sedici costano meno nei cesti.
    Stato(uint32_t lun, bool cesti)
        : lun(lun), limiteSrotolato(uint32_t(uint64_t(parametri::LIMITE_SROTOLATO) * lun / parametri::BYTE_SEGMENTO /
                                             (cesti ? 2 : 1))),
          setaccio(divisori, limiteSrotolato), segmento(lun + 8, 0) {}

    std::vector<uint32_t> divisori;
    uint32_t limiteTenuti;
    const uint32_t lun;  // byte per segmento
    const uint32_t limiteSrotolato;
    Setaccio setaccio;
    std::vector<uint8_t> segmento;
    uint64_t basso = 0;  // il segmento copre [basso, alto]
    uint64_t alto = 0;
    bool pronto = false;
    bool ripresi = false;  // i tenuti, dal deposito
    uint64_t divisoriFino = UINT64_MAX;  // dell'ultimo segmento, 0 se uno non li aveva
    std::unique_ptr<Secchi> secchi;
    std::unique_ptr<Cesti> cesti;  // fra i tenuti e i secchi, se ci sono

    ~Stato() {
        deposito::Rendi(std::move(secchi));
        deposito::Rendi(setaccio.Lascia());
    }

    // Crivella il segmento che comincia a setaccio.Base().
    // Senza memoria a meta', il segmento non vale: la prossima pagina riparte.
    void Segmento() {
        pronto = false;
        const uint64_t base = setaccio.Base();
        basso = 30 * base;
        alto = 30 * (base + lun) - 1;
        const uint64_t radice = RadiceIntera(alto);
        uint64_t fino = divisori.back();  // i divisori hanno tutti i primi fin qui
        if (radice > divisori.back() && divisori.back() < limiteTenuti) {
            fino = std::min<uint64_t>(radice, limiteTenuti);
            estensione::CompletaPrimi(divisori, uint32_t(fino));
        }
        setaccio.Setaccia(segmento.data(), lun);
        // Fino a limiteTenuti i primi sono tutti fra i divisori.
        uint64_t oltre = divisori.back();
        if (cesti && radice > limiteTenuti) {
            cesti->Colpisci(segmento.data(), base, radice);
            oltre = parametri::LIMITE_CESTI;
            fino = cesti->Fino();
        }
        if (radice > std::max<uint64_t>(oltre, limiteTenuti)) {
            if (!secchi) secchi = deposito::Prendi(base, oltre);
            secchi->Colpisci(segmento.data(), base, lun, oltre, radice);
            fino = secchi->Fino();
        }
        // Un segmento con meno divisori della sua radice resta detto.
        divisoriFino = divisoriFino == 0 || fino < radice ? 0 : fino;
        pronto = true;
    }

    void Riparti(uint64_t da) {
        // Un crivello nuovo riprende i tenuti di una corsa finita, di solito
        // quella dell'intervallo prima.
        if (!ripresi) setaccio.Riprendi(deposito::PrendiTenuti(da / 30));
        ripresi = true;
        setaccio.Inizia(da / 30);
        Segmento();
    }

    // Chiama f(da, fino) per ogni segmento crivellato che tocca [inizio,
    // fine], con la parte che vi cade; false da f ferma.
    template <class F>
    bool PerSegmento(int64_t inizio, int64_t fine, F&& f) {
        // Oltre il massimo un numero non sta in un numeroGrande.
        fine = std::min(fine, numeroGrande::MASSIMO);
        if (inizio < 0) inizio = 0;
        if (fine < inizio) return true;
        // Il segmento crivellato vale per ogni pagina che vi cade, anche
        // all'indietro; oltre, si prosegue con il seguente o si riparte.
        const uint64_t da0 = uint64_t(inizio);
        if (!pronto || da0 < basso || da0 > alto + 1) Riparti(da0);
        const uint64_t a = uint64_t(fine);
        for (uint64_t da = da0;; da = alto + 1) {
            if (da > alto) Segmento();
            if (!f(da, std::min(a, alto))) return false;
            if (a <= alto) return true;
        }
    }

    // Passa a f i primi di [inizio, fine], in ordine, segmento dopo segmento.
    template <class F>
    void Percorri(int64_t inizio, int64_t fine, F&& f) {
        // 2, 3 e 5 non stanno sulla ruota.
        for (int64_t piccolo : {2, 3, 5})
            if (inizio <= piccolo && piccolo <= std::min(fine, numeroGrande::MASSIMO)) f(uint64_t(piccolo));
        PerSegmento(inizio, fine, [&](uint64_t da, uint64_t fino) {
            const uint32_t i0 = uint32_t((da - basso) / 30);
            const uint32_t i1 = uint32_t((fino - basso) / 30) + 1;
            PerOgniSuperstite(segmento.data(), i0, i1, basso / 30, [&](uint64_t n) {
                if (n >= da && n <= fino) f(n);
            });
            return true;
        });
    }
};

Crivello::Crivello(std::vector<uint32_t> divisori, uint32_t byteSegmento, bool cesti)
    : stato(std::make_unique<Stato>(std::min(byteSegmento, parametri::BYTE_SEGMENTO_MASSIMO), cesti)) {
    stato->divisori = std::move(divisori);
    auto& d = stato->divisori;
    // Con i cesti si tengono solo i divisori del ciclo srotolato.
    const uint32_t massimo = cesti ? stato->limiteSrotolato : parametri::MASSIMO_TENUTO;
    d.erase(std::upper_bound(d.begin(), d.end(), massimo), d.end());
    if (d.empty()) d.push_back(2);
    stato->limiteTenuti = cesti ? massimo : std::max(stato->divisori.back(), parametri::LIMITE_TENUTI);
    if (cesti) stato->cesti = std::make_unique<Cesti>(stato->lun, massimo);
}

Crivello::~Crivello() = default;

std::vector<uint32_t> Crivello::Divisori(const std::vector<uint32_t>& primi, uint64_t radice) {
    const auto fino = std::upper_bound(primi.begin(), primi.end(), radice);
    const std::size_t quanti = std::size_t(fino - primi.begin());
    // Segmento li estende fino alla radice, al piu' fino ai tenuti.
    const uint64_t ultimo = quanti ? *(fino - 1) : 0;
    const uint64_t estesi = std::min<uint64_t>(radice, std::max<uint64_t>(ultimo, parametri::LIMITE_TENUTI));
    std::vector<uint32_t> d;
    d.reserve(estesi > ultimo ? std::max(quanti, estensione::Posto(uint32_t(estesi))) : quanti);
    d.assign(primi.begin(), fino);
    return d;
}

void Crivello::Pagina(int64_t inizio, int64_t fine, std::vector<uint64_t>& primi) {
    primi.clear();
    stato->Percorri(inizio, fine, [&primi](uint64_t n) { primi.push_back(n); });
}

uint64_t Crivello::DivisoriFino() const { return stato->divisoriFino; }

bool Crivello::Fette(int64_t inizio, int64_t fine, const Fetta& f) {
    return stato->PerSegmento(inizio, fine, [&](uint64_t da, uint64_t fino) {
        return f(stato->segmento.data(), stato->basso / 30, da, fino);
    });
}
