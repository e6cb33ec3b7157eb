// --stato, --elenca e --conta. Le righe su stdout passano da un buffer
// proprio, scritto con write: un numero per riga, a milioni.
#include "primi_interroga.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "primi_comune.h"
#include "primi_controlli.h"

namespace primi {
namespace {

// stdout a blocchi; il primo errore di scrittura ferma tutto.
class Uscita {
public:
    ~Uscita() { Svuota(); }

    bool Numeri(const uint64_t* v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (usati + 24 > sizeof buffer && !Svuota()) return false;
            usati = std::size_t(std::to_chars(buffer + usati, buffer + sizeof buffer, v[i]).ptr - buffer);
            buffer[usati++] = '\n';
        }
        return true;
    }

    bool Svuota() {
        for (std::size_t fatto = 0; fatto < usati && !errore;) {
            const ssize_t n = ::write(STDOUT_FILENO, buffer + fatto, usati - fatto);
            if (n < 0 && errno != EINTR) errore = errno;
            if (n > 0) fatto += std::size_t(n);
        }
        usati = 0;
        return !errore;
    }

    int Errore() const { return errore; }

private:
    char buffer[1 << 16];
    std::size_t usati = 0;
    int errore = 0;
};

}  // namespace

int Elenca(int64_t a, int64_t b) {
    Uscita out;
    const bool finito =
        interroga::Primi().Elenca(a, b, [&out](const uint64_t* v, std::size_t n) { return out.Numeri(v, n); });
    if (finito) out.Svuota();
    if (out.Errore()) return ErroreScrittura(out.Errore());
    return 0;
}

int Conta(int64_t a, int64_t b) {
    std::cout << interroga::Primi().Conta(a, b) << '\n';
    return 0;
}

namespace {

std::string Intervallo(int64_t k) {
    return std::to_string(intervalli::Inizio(k)) + "-" + std::to_string(intervalli::Fine(k));
}

std::string RigaStato(const StatoCartella& s) {
    if (s.senzaFile) return "nessuno (ultimo.txt non c'è): la prima corsa calcola i primi base";
    switch (s.esito) {
        case Esito::Fatto:
            return std::to_string(s.ultimo) + ", " +
                   frasi::Quanti(intervalli::Rivendicati(s.ultimo), "intervallo rivendicato", "intervalli rivendicati");
        case Esito::FuoriIntervallo: return frasi::OltreIlMassimo();
        case Esito::StatoNonValido: return frasi::StatoNonValido(s.motivo);
        default: return frasi::Motivo(s.motivo);
    }
}

std::string RigaSaltati(const esame::Apertura& a) {
    if (std::holds_alternative<motivo::Saltati>(a.motivo)) return frasi::Motivo(a.motivo);
    const esame::Inventario& c = *a.inventario;
    if (c.saltati.empty()) return "nessuno";
    int64_t quanti = 0;
    for (const saltati::Scavalcati& t : c.saltati) quanti += t.ultimo - t.primo + 1;
    std::vector<std::string> tratti;
    for (const saltati::Scavalcati& t : c.saltati) tratti.push_back(frasi::Tratto(t.primo, t.ultimo));
    return frasi::Quanti(quanti, "intervallo", "intervalli") + " in saltati.txt (" + frasi::Elenco(tratti, 3) + ")";
}

// I byte dei file dei primi e quelli che occupano sul disco.
std::string RigaSpazio(const std::vector<int64_t>& file) {
    int64_t byte = 0, disco = 0;
    for (int64_t k : file) {
        struct stat st {};
        if (::stat(nomi::Primi(intervalli::Inizio(k)).c_str(), &st) != 0) continue;
        byte += st.st_size;
        disco += int64_t(st.st_blocks) * 512;
    }
    return std::to_string(byte) + " byte nei file dei primi, " + std::to_string(disco) + " sul disco (" +
           Decimale(double(disco) / (1 << 20)) + " MiB)";
}

}  // namespace

int Stato() {
    const esame::Apertura a = esame::Apri(true);
    if (!a.inventario) return Errore(frasi::Motivo(a.motivo) + ".");
    const StatoCartella& l = a.stato;
    const bool valido = l.Accettato();
    const esame::Inventario& c = *a.inventario;
    // Una FIFO o una cartella con il nome di un file non e' un file presente.
    const std::vector<int64_t>& file = c.file;
    std::error_code e;
    std::cout << "cartella: " << std::filesystem::current_path(e).string() << '\n'
              << "stato: " << RigaStato(l) << '\n';
    std::cout << "ultimo file: "
              << (file.empty() ? std::string("nessuno")
                               : nomi::Primi(intervalli::Inizio(file.back())) + ", intervallo " + Intervallo(file.back()))
              << '\n';
    const int64_t oltre = c.fileOltre;
    std::cout << "file dei primi: " << frasi::Quanti(int64_t(file.size()), "presente", "presenti");
    if (valido && oltre > 0) std::cout << " (" << oltre << " oltre lo stato)";
    if (a.Pronta()) std::cout << ", " << frasi::Quanti(c.mancanti, "mancante", "mancanti");
    std::cout << '\n';
    if (!c.estranei.empty())
        std::cout << "altri file: " << c.estranei.size() << " (" << frasi::Elenco(c.estranei, 1)
                  << ") che nessuna corsa scrive\n";
    std::cout << "saltati: " << RigaSaltati(a) << '\n' << "spazio: " << RigaSpazio(file) << '\n';
    std::cout.flush();
    for (int64_t k : c.nonFile) Errore(frasi::NonFileNormale(nomi::Primi(intervalli::Inizio(k))) + ".");
    return valido && c.nonFile.empty() ? 0 : USCITA_ERRORE;
}

}  // namespace primi
