// Bersaglio dei lettori dei file: i byte diventano "ultimo.txt" e
// "numeriPrimi0.txt", e quel che il motore ne legge deve coincidere con il
// lettore campo per campo (LeggiNumero) applicato a righe spezzate a mano.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Costanti.h"
#include "Nomi.h"
#include "NumeriPrimi.h"

namespace {

void EntraInCartellaTemporanea() {
    static bool fatto = false;
    if (fatto) return;
    char modello[] = "/tmp/gnp-fuzz-XXXXXX";
    if (!mkdtemp(modello) || chdir(modello) != 0) std::abort();
    fatto = true;
}

void Scrivi(const char* nome, const std::string& dati) {
    std::ofstream(nome, std::ios::binary | std::ios::trunc) << dati;
}

// Le righe come le vede un lettore a righe di 1999 caratteri: CR LF vale LF,
// una riga lunga prosegue nella successiva, un NUL chiude il testo.
std::vector<std::string> Righe(const std::string& dati) {
    std::string testo;
    for (size_t i = 0; i < dati.size(); ++i)
        if (!(dati[i] == '\r' && i + 1 < dati.size() && dati[i + 1] == '\n')) testo += dati[i];
    std::vector<std::string> righe;
    size_t p = 0;
    while (p < testo.size()) {
        size_t aCapo = testo.find('\n', p);
        size_t fine = aCapo == std::string::npos ? testo.size() : aCapo;
        while (fine - p > size_t(costanti::LUNGHEZZA_RIGA)) {
            righe.push_back(testo.substr(p, costanti::LUNGHEZZA_RIGA));
            p += costanti::LUNGHEZZA_RIGA;
        }
        righe.push_back(testo.substr(p, fine - p));
        p = fine + 1;
    }
    for (auto& r : righe) r = r.c_str();
    return righe;
}

std::vector<numeroGrande> Attesi(const std::string& dati) {
    std::vector<numeroGrande> numeri;
    for (const auto& riga : Righe(dati)) {
        int posizione = 0;
        for (;;) {
            numeroGrande n;
            char terminatore = 0;
            NumeriPrimi::LeggiNumero(riga.c_str(), posizione, n, terminatore);
            if (terminatore != '\t') break;
            numeri.push_back(n);
        }
    }
    return numeri;
}

bool StessoNumero(const numeroGrande& a, const numeroGrande& b) {
    return a.alto == b.alto && a.basso == b.basso;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* byte, size_t dimensione) {
    EntraInCartellaTemporanea();
    const std::string dati(reinterpret_cast<const char*>(byte), dimensione);

    Scrivi("numeriPrimi0.txt", dati);
    NumeriPrimi motore;
    motore.LeggiPrimi(0);
    const std::vector<numeroGrande> attesi = Attesi(dati);
    size_t i = 0;
    for (const _myElement* e = motore.testa; e; e = e->successivo, ++i)
        if (i >= attesi.size() || !StessoNumero(e->valore, attesi[i])) std::abort();
    if (i != attesi.size()) std::abort();

    Scrivi(nomi::ULTIMO, dati);
    motore.LeggiUltimo();
    const std::vector<std::string> righe = Righe(dati);
    numeroGrande atteso;
    if (!righe.empty()) {
        int posizione = 0;
        char terminatore = 0;
        NumeriPrimi::LeggiNumero(righe[0].c_str(), posizione, atteso, terminatore);
    }
    if (!StessoNumero(motore.ultimo, atteso)) std::abort();
    return 0;
}
