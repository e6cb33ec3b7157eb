// I numeri e gli elenchi dentro le frasi: il plurale, i primi N e poi "...".
#include "Frasi.h"

namespace frasi {

std::string Quanti(int64_t n, const char* uno, const char* piu) {
    return std::to_string(n) + " " + (n == 1 ? uno : piu);
}

std::string Elenco(const std::vector<std::string>& voci, size_t mostrate) {
    std::string elenco;
    for (size_t i = 0; i < voci.size() && i < mostrate; ++i) elenco += (i ? ", " : "") + voci[i];
    if (voci.size() > mostrate) elenco += ", ...";
    return elenco;
}

std::string Unite(const std::vector<std::string>& frasi, const char* fra) {
    std::string testo;
    for (size_t i = 0; i < frasi.size(); ++i) testo += (i ? fra : "") + frasi[i];
    return testo;
}

std::string Tratto(int64_t primo, int64_t ultimo) {
    std::string tratto = std::to_string(intervalli::Inizio(primo));
    if (ultimo != primo) tratto += "-" + std::to_string(intervalli::Inizio(ultimo));
    return tratto;
}

}  // namespace frasi
