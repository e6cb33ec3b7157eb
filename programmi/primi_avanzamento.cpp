#include "primi_avanzamento.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

constexpr auto PERIODO = std::chrono::milliseconds(200);
// Pagine di una corsa: 1001 per i primi base e per quasi ogni intervallo.
constexpr int PAGINE_CORSA = 1001;

void ScriviTutto(const std::string& testo) {
    const char* p = testo.data();
    size_t resta = testo.size();
    while (resta > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        resta -= size_t(n);
    }
}

int Colonne() {
    winsize w{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
    return 80;
}

// 12,3: la virgola decimale all'italiana.
std::string Decimale(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

std::string Durata(double secondi) {
    long s = long(secondi + 0.5);
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

}  // namespace

class Indicatore::Resoconto : public Proprietario {
public:
    Resoconto(Indicatore* indicatore, int indice) : indicatore(indicatore), indice(indice) {}
    void ImpostaAvanzamento(int, numeroGrande inizio, numeroGrande fine, numeroGrande) override {
        indicatore->Riferisci(indice, inizio, fine);
    }

private:
    Indicatore* indicatore;  // vive finche' tutte le corse sono state raccolte
    int indice;
};

Indicatore::Indicatore(int corseTotali, bool mostra)
    : totali(corseTotali), mostra(mostra), partenza(std::chrono::steady_clock::now()) {
    if (mostra) disegnatore = std::thread([this] { Ciclo(); });
}

Indicatore::~Indicatore() { Termina(); }

std::shared_ptr<Proprietario> Indicatore::PerCorsa(int indice) {
    return std::make_shared<Resoconto>(this, indice);
}

void Indicatore::CorsaIniziata(int indice) {
    std::lock_guard<std::mutex> l(lucchetto);
    corse[indice] = Corsa{};
}

void Indicatore::CorsaFinita(int indice) {
    std::lock_guard<std::mutex> l(lucchetto);
    corse.erase(indice);
    ++finite;
}

void Indicatore::Riferisci(int indice, const numeroGrande& inizio, const numeroGrande& fine) {
    // Dal thread della corsa: solo pochi valori sotto il lucchetto.
    std::lock_guard<std::mutex> l(lucchetto);
    auto it = corse.find(indice);
    if (it == corse.end()) return;
    Corsa& c = it->second;
    ++c.resoconti;
    c.inizio = inizio.Intero64();
    c.fine = fine.Intero64();
    ultimaCorsa = indice;
    numeriFatti += 1000;
}

void Indicatore::Ciclo() {
    std::unique_lock<std::mutex> l(lucchetto);
    while (!sveglia.wait_for(l, PERIODO, [this] { return fermo; })) {
        std::string riga = Riga(false);
        l.unlock();
        ScriviTutto(riga);
        l.lock();
    }
}

std::string Indicatore::Riga(bool finale) {
    const double t =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - partenza).count();
    const std::string velocita = Decimale(t > 0 ? double(numeriFatti) / t / 1e6 : 0);
    if (finale)
        return "\rprimi: " + std::to_string(finite) + " corse finite su " + std::to_string(totali) +
               " in " + Decimale(t) + " s, " + velocita + " milioni di numeri/s\x1b[K\n";

    int attive = 0;
    double fatto = finite;
    for (const auto& [i, c] : corse) {
        ++attive;
        fatto += std::min(c.resoconti, PAGINE_CORSA) / double(PAGINE_CORSA);
    }
    // La corsa mostrata: l'ultima che ha riferito, se gira ancora.
    const Corsa* mostrata = nullptr;
    if (auto it = corse.find(ultimaCorsa); it != corse.end()) mostrata = &it->second;
    for (auto it = corse.begin(); !mostrata && it != corse.end(); ++it)
        if (it->second.resoconti > 0) mostrata = &it->second;

    const std::string conteggio = std::to_string(finite) + "/" + std::to_string(totali);
    std::string dove, doveBreve, pagina;
    if (mostrata) {
        // Nei primi base l'inizio riferito e' 0 e ogni pagina ha il suo
        // resoconto; negli intervalli la prima pagina non ne ha.
        const Corsa& c = *mostrata;
        pagina =
            std::to_string(std::min(c.inizio == 0 ? c.resoconti : c.resoconti + 1, PAGINE_CORSA));
        if (c.inizio == 0) {
            dove = "primi base, pagina " + pagina + "/" + std::to_string(PAGINE_CORSA);
            doveBreve = "base pag. " + pagina;
        } else {
            dove = "intervallo " + std::to_string(c.inizio) + "-" + std::to_string(c.fine) +
                   ", pagina " + pagina + "/" + std::to_string(PAGINE_CORSA);
            doveBreve = "da " + std::to_string(c.inizio) + " pag. " + pagina;
        }
    }
    const double frazione = totali > 0 ? fatto / totali : 1;
    const std::string mancano = (frazione >= 0.001 && t >= 0.1)
                                    ? "mancano " + Durata(t * (1 - frazione) / frazione)
                                    : "mancano --:--";

    std::string riga = "primi: corse " + conteggio;
    if (attive > 1) riga += " (" + std::to_string(attive) + " in corso)";
    if (!dove.empty()) riga += " | " + dove;
    riga += " | " + velocita + " milioni di numeri/s | " + mancano;

    // Una riga che va a capo non si ridisegna piu' con \r: prima la forma
    // corta, poi il taglio.
    const size_t larghezza = size_t(std::max(Colonne() - 1, 10));
    if (riga.size() > larghezza) {
        riga = "corse " + conteggio;
        if (!doveBreve.empty()) riga += " | " + doveBreve;
        riga += " | " + velocita + " M/s | " + mancano;
    }
    if (riga.size() > larghezza) riga.resize(larghezza);
    return "\r" + riga + "\x1b[K";
}

void Indicatore::Disegna(bool finale) {
    std::string riga;
    {
        std::lock_guard<std::mutex> l(lucchetto);
        riga = Riga(finale);
    }
    ScriviTutto(riga);
}

void Indicatore::Termina() {
    {
        std::lock_guard<std::mutex> l(lucchetto);
        if (fermo) return;
        fermo = true;
    }
    sveglia.notify_all();
    if (disegnatore.joinable()) disegnatore.join();
    if (mostra) Disegna(true);
}
