// Quel che generatore dice prima di aprire la finestra, o invece di aprirla.
#include "Frasi.h"
#include "FrasiGeneratore.h"

namespace frasi::generatore {
namespace {

// Builds the texts that the graphical program shows instead of its window: the help, a personal
// folder that cannot be created, and a display that is absent or will not open. The functions
// share no state and only return strings; printing is left to the caller. The three display
// messages carry the program name and end with this hint, whose own line feed closes them.
constexpr const char* SUGGERIMENTO_PRIMI =
    "Senza schermo le stesse corse le fa primi, dalla riga di comando (\"primi --help\").\n";

}  // namespace

// The folder is spliced into the middle of a hand-wrapped line and nothing is wrapped again, so a
// long path only makes that line longer.
std::string Aiuto(const std::string& personale) {
    return "Uso: generatore [OPZIONI]\n"
           "\n"
           "Apre la finestra del Generatore Numeri Primi. Ogni voce NuovoIntervallo del\n"
           "menu File avvia una corsa: rivendica l'intervallo di un milione di numeri che\n"
           "segue quello scritto in ultimo.txt e ne scrive i primi in\n"
           "numeriPrimi<inizio>.txt, nella cartella corrente; la prima corsa calcola i\n"
           "primi base (numeriPrimi0.txt). Serve uno schermo grafico: senza, le stesse\n"
           "corse le fa primi.\n"
           "\n"
           "Opzioni:\n"
           "  -C, --cartella DIR      Lavora in DIR invece che nella cartella corrente\n"
           "      --cartella-personale\n"
           "                          Lavora in " + personale + ", creata se manca (la usa la\n"
           "                          voce del desktop)\n"
           "      --scegli-cartella   Chiede in una finestra la cartella in cui lavorare\n"
           "  -h, --help              Mostra questo aiuto ed esce\n"
           "  -V, --version           Mostra la versione ed esce\n"
           "\n"
           "Le opzioni di Qt (-platform, -display, -style e le altre) vanno a Qt.\n"
           "\n"
           "GNP_ISA=avx512, avx2 o scalare fa usare al crivello solo le estensioni del\n"
           "processore di quella via; una via che il processore non ha, o un altro valore,\n"
           "esce con 2 prima di aprire la finestra.\n";
}

// Unlike the display messages, this has neither program name nor line feed, so the caller must
// supply both. The folder name goes through Mostrabile, which turns control characters into \xHH.
std::string CartellaNonCreata(const std::string& cartella, int errore) {
    return "impossibile creare la cartella \"" + Mostrabile(cartella) + "\": " + DescriviErrore(errore) + ".";
}

std::string SenzaSchermo() {
    // The explicit std::string is needed because the hint is a plain pointer too, and two C
    // strings cannot be joined with +.
    return std::string("generatore: serve uno schermo grafico (X11 o Wayland), e DISPLAY e WAYLAND_DISPLAY sono "
                       "vuote.\n") +
           SUGGERIMENTO_PRIMI;
}

std::string SchermoNonSiApre(const std::string& richiesto) {
    return "generatore: lo schermo grafico non si apre (" + richiesto + ").\n" + SUGGERIMENTO_PRIMI;
}

std::string PluginMancante(const std::string& plugin, const std::optional<std::string>& presenti) {
    std::string testo = "generatore: manca il plugin \"" + plugin +
                        "\" della piattaforma grafica di Qt: senza, nessuna finestra si apre, "
                        "qualunque sia lo schermo. I plugin di Qt 6 vengono con i pacchetti "
                        "libqt6gui6 e qt6-qpa-plugins (\"sudo apt install qt6-qpa-plugins\"), "
                        "quello di Wayland con qt6-wayland.";
    // Without a list the sentence is left out. With "xcb, offscreen" it adds " Quelli che Qt
    // trova: xcb, offscreen.", the leading space separating it from the full stop before.
    if (presenti) testo += " Quelli che Qt trova: " + *presenti + ".";
    return testo + "\n" + SUGGERIMENTO_PRIMI;
}

}  // namespace frasi::generatore
