// I testi della barra di stato, e la ricerca delle lacune all'avvio.
#include "BarraStato.h"

#include <cstdint>
#include <vector>

#include "Frasi.h"
#include "FrasiBarra.h"

namespace {

std::string Tra(const std::string& cartella) { return "\"" + frasi::Mostrabile(cartella) + "\""; }

// I tratti scritti per intero nella barra; gli altri li elenca primi.
constexpr size_t TRATTI_MOSTRATI = 4;

}  // namespace

std::string TestoCartella(const std::string& cartella, int errore) {
    std::string testo = "Cartella: " + frasi::Mostrabile(cartella);
    if (errore) testo += " (non ci si può scrivere: " + frasi::DescriviErrore(errore) + ")";
    return testo;
}

std::string TestoCorseInCorso(int quante) {
    return quante == 0 ? "Nessuna corsa in corso" : frasi::Quanti(quante, "corsa", "corse") + " in corso";
}

std::string TestoCorsaFinita(const FineCorsa& fine, const std::string& cartella) {
    const int64_t inizio = fine.inizioIntervallo.Intero64();
    if (Riuscito(fine.esito)) {
        const int64_t ultimo = inizio == 0 ? intervalli::L : inizio + intervalli::L - 1;
        std::string testo = "Corsa finita: ";
        if (inizio == 0) testo += "i primi base, ";
        testo += "intervallo " + std::to_string(inizio) + " - " + std::to_string(ultimo) + ", " +
                 frasi::Quanti(fine.primiScritti, "primo", "primi") + " in " + nomi::Primi(inizio) + ".";
        if (fine.sostituito) testo += " Il file c'era già, diverso dal calcolo: ora è giusto.";
        return testo;
    }
    switch (fine.esito) {
        case Esito::StatoNonValido:
            return "Corsa non partita nella cartella " + Tra(cartella) + ": " + frasi::StatoNonValido(fine.motivo) + ".";
        case Esito::FuoriIntervallo:
            return "Corsa non partita nella cartella " + Tra(cartella) + ": " + frasi::OltreIlMassimo() + ".";
        default: {
            std::string testo = "Corsa fallita nella cartella " + Tra(cartella);
            if (inizio > 0) testo += " (intervallo da " + std::to_string(inizio) + ")";
            return testo + ": " + frasi::Perche(fine.esito, fine.motivo) + ".";
        }
    }
}

std::string TestoNonPartita(const std::string& perche) { return "Corsa non partita: " + perche + "."; }

std::variant<esame::Cartella, std::string> CartellaDaGuardare() {
    const StatoCartella stato = GuardaStato();
    switch (stato.esito) {
        case Esito::Fatto: break;
        case Esito::StatoNonValido: return frasi::StatoNonValido(stato.motivo);
        case Esito::FuoriIntervallo: return frasi::OltreIlMassimo();
        default: return "impossibile leggere ultimo.txt (" + frasi::Dettaglio(stato.motivo) + ")";
    }
    esame::Cartella c = esame::Elenca(stato.ultimo);
    if (c.erroreElenco)
        return "impossibile elencare i file della cartella (" + frasi::DescriviErrore(c.erroreElenco) + ")";
    if (c.saltatiNonValidi) return frasi::Motivo(*c.saltatiNonValidi);
    return c;
}

std::string TestoLacune(const std::string& cartella) { return TrovaLacune(cartella).testo; }

Lacune TrovaLacune(const std::string& cartella) {
    const auto trovata = CartellaDaGuardare();
    if (const auto* perche = std::get_if<std::string>(&trovata)) return {"Lacune non cercate: " + *perche + ".", 0};
    const esame::Cartella& c = std::get<esame::Cartella>(trovata);

    int64_t quanti = 0;
    std::vector<esame::Lacuna> tratti;
    esame::Lacune(
        c,
        [&](esame::Lacuna t) {
            quanti += t.ultimo - t.primo + 1;
            tratti.push_back(t);
            return true;
        },
        [](int64_t, controllo::Difetto) {});
    if (quanti == 0) return {};

    std::vector<std::string> voci;
    for (const esame::Lacuna& t : tratti) voci.push_back(frasi::Tratto(t.primo, t.ultimo));
    const std::string elenco = frasi::Elenco(voci, TRATTI_MOSTRATI);
    std::string testo = frasi::Quanti(quanti, "intervallo", "intervalli") + " senza un file giusto (" + elenco + "): ";
    if (quanti > frasi::MASSIMO_DA_RIPARARE)
        return {testo + "troppi da rifare tutti; " + frasi::ComandoPrimi("--ricalcola INIZIO", cartella) +
                    " rifà quelli che servono.",
                quanti};
    return {testo + frasi::ComandoPrimi("--ripara", cartella) + (quanti == 1 ? " lo" : " li") + " rifà.", quanti};
}
