// Il menu 1 e l'icona 2 come dati: l'ordine delle voci, i loro id e testi.
#include "Risorse.h"

#include <QtGlobal>

namespace {

constexpr VoceMenu menu1[] = {
    {"&File", "NuovoIntervallo1", CM_NUOVOINTERVALLO1, "CM_NUOVOINTERVALLO1"},
    {"&File", "NuovoIntervallo2", CM_NUOVOINTERVALLO2, "CM_NUOVOINTERVALLO2"},
    {"&File", "NuovoIntervallo3", CM_NUOVOINTERVALLO3, "CM_NUOVOINTERVALLO3"},
    {"&File", "Visualizza &Avanzamento", CM_AVANZAMENTO, "CM_AVANZAMENTO"},
    {"&File", "&Esci", CM_ESCI, "CM_ESCI"},
    {"&Help", "&Aiuto Numeri Primi", CM_AIUTO, "CM_AIUTO"},
    {"&Help", nullptr, 0, nullptr},
    {"&Help", "&About", CM_ABOUT, "CM_ABOUT"},
};

}  // namespace

// Il .qrc sta in una libreria statica: senza questo richiamo il linker
// lascerebbe fuori l'icona. Fuori da ogni namespace, come vuole Qt.
static void CaricaRisorse() {
    static const bool caricate = [] {
        Q_INIT_RESOURCE(risorse);
        return true;
    }();
    (void)caricate;
}

std::span<const VoceMenu> Menu(int risorsa) {
    if (risorsa == RISORSA_MENU) return menu1;
    return {};
}

QString Icona(int risorsa) {
    if (risorsa != RISORSA_ICONA) return {};
    CaricaRisorse();
    return QStringLiteral(":/finestre/icona.xpm");
}
