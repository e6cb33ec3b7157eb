// --lacune, --verifica e --ripara: le righe su stdout, i riassunti e la riga
// di avanzamento su stderr.
#include "primi_controlli.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "FrasiPrimi.h"
#include "primi_avanzamento.h"
#include "primi_comune.h"
#include "primi_uscita.h"

namespace primi {
namespace {

namespace f = frasi::primi;

std::string NomeDi(int64_t indice) { return nomi::Primi(intervalli::Inizio(indice)); }

// La cartella da controllare, o l'uscita con il perche' non si controlla.
std::optional<esame::Inventario> DaControllare(int& uscita) {
    esame::Apertura a = esame::Apri();
    if (!StatoPerControlli(a.stato, uscita)) return std::nullopt;
    if (!a.Pronta()) {
        uscita = Errore(frasi::NienteControllato(frasi::Spiega(a.motivo)));
        return std::nullopt;
    }
    return std::move(a.inventario);
}

void AvvisaEstranei(const esame::Inventario& c) {
    for (const std::string& nome : c.estranei) Errore(frasi::NonDiUnIntervallo(nome) + ".");
}

// Una riga sul terminale, ridisegnata al piu' cinque volte al secondo.
class Riga {
public:
    explicit Riga(bool mostra) : mostra(mostra) {}
    ~Riga() { Pulisci(); }
    void Mostra(const std::string& testo) {
        const auto ora = std::chrono::steady_clock::now();
        if (!mostra || ora - ultima < std::chrono::milliseconds(200)) return;
        ultima = ora;
        std::cerr << ridisegno.Riga(testo.substr(0, LarghezzaRiga())) << std::flush;
    }
    void Pulisci() { std::cerr << ridisegno.Pulisci() << std::flush; }

private:
    const bool mostra;
    Ridisegno ridisegno;
    std::chrono::steady_clock::time_point ultima{};
};

// Gli intervalli che una corsa viva sta calcolando: detti a parte, non
// sono lacune e non fanno fallire il controllo.
void DiInCorso(const esame::Inventario& c) {
    if (!c.inCorso.empty()) std::cerr << "primi: " << frasi::InCorsoNonLacune(c.inCorso) << ".\n";
}

}  // namespace

int Lacune(bool dettagli) {
    int uscita = 0;
    const auto trovata = DaControllare(uscita);
    if (!trovata) return uscita;
    const esame::Inventario& cartella = *trovata;
    int64_t cattivi = 0, nonFile = 0;
    std::vector<std::string> guasti;
    esame::Lacune(
        cartella,
        [&](esame::Lacuna t) {
            cattivi += t.ultimo - t.primo + 1;
            std::cout << intervalli::Inizio(t.primo);
            if (t.ultimo != t.primo) std::cout << '-' << intervalli::Inizio(t.ultimo);
            std::cout << '\n';
            return bool(std::cout);
        },
        [&](int64_t k, controllo::Difetto d) {
            if (d == controllo::Difetto::NonFile) {
                ++nonFile;
                Errore(frasi::NonFileNormale(NomeDi(k)) + ".");
            } else {
                guasti.push_back(f::Guasto(k, d));
            }
        });
    std::cout.flush();
    if (!std::cout) return ErroreScrittura(ErroreStdout());
    AvvisaEstranei(cartella);
    DiInCorso(cartella);
    const int esito = nonFile ? USCITA_ERRORE : 0;
    if (cattivi == 0) {
        const int64_t guardati = int64_t(cartella.file.size());
        if (dettagli && !nonFile)
            std::cerr << "primi: " << f::NessunaLacuna(guardati) << '\n';
        return esito;
    }
    // Come --verifica: uno script vede la lacuna dal codice d'uscita.
    return Errore(f::LacuneTrovate(cattivi - int64_t(guasti.size()), guasti, cartellaDeiConsigli));
}

namespace {

// --verifica e --ripara: ogni file confrontato con il calcolo, i tratti
// mancanti e i file sbagliati su stdout, e con `ripara` rifatti.
class Verificatore {
public:
    Verificatore(bool ripara, bool mostra, bool dettagli, bool silenzioso, int64_t totali)
        : ripara(ripara), dettagli(dettagli), silenzioso(silenzioso), riga(mostra), totali(totali) {}

    bool Mancanti(int64_t primo, int64_t ultimo) {
        if (!ripara) {
            fatti += ultimo - primo + 1;
            sbagliati += ultimo - primo + 1;
            riga.Pulisci();
            std::cout << f::Mancanti(primo, ultimo) << '\n';
            return bool(std::cout);
        }
        int64_t rifatti = 0;
        for (int64_t k = primo; k <= ultimo; ++k) {
            std::optional<controllo::Difetto> d;
            rifatti += Uno(k, d);
        }
        return Rifatti(f::MancantiRifatti(primo, ultimo, rifatti == ultimo - primo + 1));
    }

    bool Presente(int64_t k) {
        std::optional<controllo::Difetto> d;
        const bool bene = Uno(k, d);
        if (!d || d == controllo::Difetto::Nessuno) return true;
        if (ripara) return Rifatti(f::Difettoso(k, *d, bene));
        riga.Pulisci();
        std::cout << f::Difettoso(k, *d) << '\n';
        return bool(std::cout);
    }

    int Esito() {
        riga.Pulisci();
        std::cout.flush();
        if (!std::cout) return ErroreScrittura(ErroreStdout());
        const bool taciuti = nonFile || nonGiudicati;
        const int esito = taciuti ? USCITA_ERRORE : 0;
        if (ripara) {
            if (nonRiparati > 0) return Errore(f::NonRifatti(nonRiparati));
            if (sbagliati > 0 && (!silenzioso || dettagli))
                std::cerr << "primi: " << f::Rifatti(sbagliati) << '\n';
            else if (dettagli && !taciuti)
                std::cerr << "primi: " << f::TuttiGiusti(totali, true) << '\n';
            return esito;
        }
        if (sbagliati == 0) {
            if (dettagli && !taciuti) std::cerr << "primi: " << f::TuttiGiusti(totali, false) << '\n';
            return esito;
        }
        return Errore(f::NonGiusti(sbagliati, totali, cartellaDeiConsigli));
    }

private:
    // La riga di --ripara per un file rifatto, subito: una pipe chiusa
    // ferma la riparazione dopo quel file, come Ctrl-C. false per fermarsi.
    bool Rifatti(const std::string& testo) {
        if (silenzioso) return true;
        riga.Pulisci();
        std::cout << testo << '\n' << std::flush;
        return bool(std::cout);
    }

    // Un file confrontato, e se serve rifatto. true se giusto, o rifatto;
    // `d` vuoto se non si e' potuto giudicarlo (ed e' gia' detto).
    bool Uno(int64_t k, std::optional<controllo::Difetto>& d) {
        riga.Mostra(f::Verificando(ripara, fatti, totali, k));
        int errore = 0;
        d = esame::Verifica(k, ripara, errore);
        ++fatti;
        if (!d) {
            ++nonGiudicati;
            riga.Pulisci();
            Errore(frasi::NonVerificato(NomeDi(k), ripara) + ".");
            return false;
        }
        if (d == controllo::Difetto::Nessuno) return true;
        if (d == controllo::Difetto::NonFile) {
            ++nonFile;
            riga.Pulisci();
            Errore(frasi::NonFileNormale(NomeDi(k)) + ".");
            return false;
        }
        ++sbagliati;
        if (errore) {
            ++nonRiparati;
            riga.Pulisci();
            Errore(frasi::Spiega(motivi::File{Azione::Rifare, NomeDi(k), errore}) + ".");
            return false;
        }
        return ripara;
    }

    const bool ripara, dettagli, silenzioso;
    Riga riga;
    const int64_t totali;
    int64_t fatti = 0, sbagliati = 0, nonRiparati = 0, nonFile = 0, nonGiudicati = 0;
};

}  // namespace

int Verifica(bool ripara, bool mostra, bool dettagli, bool silenzioso) {
    int uscita = 0;
    const auto trovata = DaControllare(uscita);
    if (!trovata) return uscita;
    AvvisaEstranei(*trovata);
    DiInCorso(*trovata);
    Verificatore v(ripara, mostra, dettagli, silenzioso, esame::DaGuardare(*trovata));
    esame::Percorri(
        *trovata, [&v](int64_t primo, int64_t ultimo) { return v.Mancanti(primo, ultimo); },
        [&v](int64_t k) { return v.Presente(k); });
    return v.Esito();
}

}  // namespace primi
