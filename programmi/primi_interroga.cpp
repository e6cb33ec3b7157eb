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

#include "FrasiPrimi.h"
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

// I byte dei file dei primi e quelli che occupano sul disco.
std::string Spazio(const std::vector<int64_t>& file) {
    int64_t byte = 0, disco = 0;
    for (int64_t k : file) {
        struct stat st {};
        if (::stat(nomi::Primi(intervalli::Inizio(k)).c_str(), &st) != 0) continue;
        byte += st.st_size;
        disco += int64_t(st.st_blocks) * 512;
    }
    return frasi::primi::RigaSpazio(byte, disco);
}

}  // namespace

int Stato() {
    const esame::Apertura a = esame::Apri(true);
    if (!a.inventario) return Errore(frasi::Spiega(a.motivo) + ".");
    const StatoCartella& l = a.stato;
    const bool valido = l.Accettato();
    const esame::Inventario& c = *a.inventario;
    // Una FIFO o una cartella con il nome di un file non e' un file presente.
    const std::vector<int64_t>& file = c.file;
    std::optional<motivi::Saltati> saltatiNonValidi;
    if (const auto* m = std::get_if<motivi::Saltati>(&a.motivo)) saltatiNonValidi = *m;
    namespace f = frasi::primi;
    std::error_code e;
    std::cout << f::RigaCartella(std::filesystem::current_path(e).string()) << f::RigaStato(l)
              << f::RigaUltimoFile(file.empty() ? -1 : file.back())
              << f::RigaFile(int64_t(file.size()), valido ? c.fileOltre : 0, a.Pronta() ? c.mancanti : -1)
              << f::RigaAltri(c.estranei) << f::RigaSaltati(saltatiNonValidi, c.saltati) << Spazio(file);
    std::cout.flush();
    for (int64_t k : c.nonFile) Errore(frasi::NonFileNormale(nomi::Primi(intervalli::Inizio(k))) + ".");
    return valido && c.nonFile.empty() ? 0 : USCITA_ERRORE;
}

}  // namespace primi
