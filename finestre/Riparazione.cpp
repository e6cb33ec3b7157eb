// Lacune e file guasti rifatti come li rifa' primi --ripara.
#include "Riparazione.h"

#include "BarraStato.h"
#include "Frasi.h"
#include "Motore.h"

// Goes through the inventory of the folder, has esame::Verifica handle each index and tallies the
// outcomes. If CartellaDaGuardare yields a string instead of an inventory, that reason is returned
// and nothing is visited. Percorri delivers ranges or single indices, and both end in uno, whose
// false asks for a stop.
Riparazione Ripara(const std::atomic<bool>& ferma,
                   const std::function<void(int64_t fatti, int64_t totali, int64_t indice)>& avanza) {
    Riparazione r;
    const auto trovata = CartellaDaGuardare();
    if (const auto* perche = std::get_if<std::string>(&trovata)) {
        r.nonPartita = *perche;
        return r;
    }
    const esame::Inventario& c = std::get<esame::Inventario>(trovata);
    const int64_t totali = esame::DaGuardare(c);
    int64_t fatti = 0;
    const auto uno = [&](int64_t k) {
        // Checked between indices, so a stop request lets the current one finish.
        if (ferma) {
            r.fermata = true;
            return false;
        }
        // Reports the count before this index: 0 of 3 on the first call.
        avanza(fatti++, totali, k);
        int errore = 0;
        const auto d = esame::Verifica(k, true, errore);
        if (d == controllo::Difetto::Nessuno) return true;
        const std::string nome = nomi::Primi(intervalli::Inizio(k));
        if (d && !errore) {
            ++r.rifatti;
        } else if (r.nonRifatti++ == 0) {
            // Only the first failure sets perche, as the old count is compared with 0.
            r.perche = d ? frasi::Spiega(motivi::File{Azione::Rifare, nome, errore}) : frasi::NonVerificato(nome, true);
        }
        return true;
    };
    esame::Percorri(
        c,
        [&](int64_t primo, int64_t ultimo) {
            for (int64_t k = primo; k <= ultimo; ++k)
                if (!uno(k)) return false;
            return true;
        },
        uno);
    return r;
}
