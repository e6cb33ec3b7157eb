// I testi della barra di stato, e la ricerca delle lacune all'avvio.
#include "BarraStato.h"

#include <cstdint>
#include <vector>

#include "Frasi.h"
#include "FrasiBarra.h"

// The state's outcome is examined before the inventory, so a bad state is reported in its own
// words even if the inventory is not ready either.
std::variant<esame::Inventario, std::string> CartellaDaGuardare() {
    esame::Apertura a = esame::Apri();
    const StatoCartella& stato = a.stato;
    switch (stato.esito) {
        case Esito::Fatto: break;
        case Esito::StatoNonValido: return frasi::StatoNonValido(stato.motivo);
        case Esito::FuoriIntervallo: return frasi::OltreIlMassimo();
        default: return frasi::Perche(stato.esito, stato.motivo);
    }
    if (!a.Pronta()) return frasi::Spiega(a.motivo);
    // Dereferenced only once Pronta() has held; the move spares copying out of a local.
    return std::move(*a.inventario);
}

std::string TestoLacune(const std::string& cartella) { return TrovaLacune(cartella).testo; }

Lacune TrovaLacune(const std::string& cartella) {
    const auto trovata = CartellaDaGuardare();
    // The count stays 0, so DaRiparare() is false and the frame shows the reason without the
    // repair button.
    if (const auto* perche = std::get_if<std::string>(&trovata)) return {frasi::barra::LacuneNonCercate(*perche), 0};
    const esame::Inventario& c = std::get<esame::Inventario>(trovata);

    int64_t quanti = 0;
    std::vector<std::pair<int64_t, int64_t>> tratti;
    // What reaches the second callback is dropped and changes neither count nor text.
    esame::Lacune(
        c,
        [&](esame::Lacuna t) {
            // Both ends belong to the stretch: 3 to 5 adds 3.
            quanti += t.ultimo - t.primo + 1;
            tratti.emplace_back(t.primo, t.ultimo);
            return true;
        },
        [](int64_t, controllo::Difetto) {});
    // The empty text makes MostraLacune hide the label.
    if (quanti == 0) return {};
    return {frasi::barra::LacuneTrovate(quanti, tratti, cartella), quanti};
}
