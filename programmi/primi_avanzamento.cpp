// La riga di avanzamento: le corse scrivono i loro valori, un thread li legge
// e ridisegna la riga qualche volta al secondo.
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
    explicit Resoconto(std::shared_ptr<Corsa> corsa) : corsa(std::move(corsa)) {}
    void ImpostaAvanzamento(int, numeroGrande inizio, numeroGrande fine, numeroGrande) override {
        corsa->Riferisci(inizio.Intero64(), fine.Intero64());
    }

private:
    std::shared_ptr<Corsa> corsa;
};

// Un solo scrittore: inizio e fine prima del conteggio, cosi' chi vede il
// resoconto vede anche i suoi valori.
void Indicatore::Corsa::Riferisci(int64_t da, int64_t a) {
    inizio.store(da, std::memory_order_relaxed);
    fine.store(a, std::memory_order_relaxed);
    resoconti.store(resoconti.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

Indicatore::Indicatore(int corseTotali, bool mostra)
    : totali(corseTotali), mostra(mostra), partenza(std::chrono::steady_clock::now()) {
    if (mostra) disegnatore = std::thread([this] { Ciclo(); });
}

Indicatore::~Indicatore() { Termina(); }

std::shared_ptr<Proprietario> Indicatore::PerCorsa(int indice) {
    std::lock_guard<std::mutex> l(lucchetto);
    std::shared_ptr<Corsa>& c = corse[indice];
    if (!c) c = std::make_shared<Corsa>();
    return std::make_shared<Resoconto>(c);
}

void Indicatore::CorsaIniziata(int indice) {
    std::lock_guard<std::mutex> l(lucchetto);
    corse[indice] = std::make_shared<Corsa>();
}

void Indicatore::CorsaFinita(int indice) {
    std::lock_guard<std::mutex> l(lucchetto);
    if (auto it = corse.find(indice); it != corse.end()) {
        numeriFinite += 1000 * int64_t(it->second->resoconti.load(std::memory_order_acquire));
        corse.erase(it);
    }
    ++finite;
}

// La corsa mostrata resta la stessa finche' gira; poi quella con piu'
// resoconti, la piu' vicina alla fine.
const Indicatore::Corsa* Indicatore::DaMostrare() {
    auto it = corse.find(corsaMostrata);
    if (it != corse.end() && it->second->resoconti.load(std::memory_order_acquire) > 0)
        return it->second.get();
    const Corsa* scelta = nullptr;
    int piu = 0;
    for (const auto& [i, c] : corse) {
        const int r = c->resoconti.load(std::memory_order_acquire);
        if (r > piu) {
            piu = r;
            scelta = c.get();
            corsaMostrata = i;
        }
    }
    return scelta;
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
    // Un solo passaggio sulle corse in corso, con un conteggio per ciascuna.
    int64_t numeriFatti = numeriFinite;
    int attive = 0;
    double fatto = finite;
    for (const auto& [i, c] : corse) {
        const int resoconti = c->resoconti.load(std::memory_order_acquire);
        numeriFatti += 1000 * int64_t(resoconti);
        ++attive;
        fatto += std::min(resoconti, PAGINE_CORSA) / double(PAGINE_CORSA);
    }
    const std::string velocita = Decimale(t > 0 ? double(numeriFatti) / t / 1e6 : 0);
    if (finale)
        return "\rprimi: " + std::to_string(finite) + " corse finite su " + std::to_string(totali) +
               " in " + Decimale(t) + " s, " + velocita + " milioni di numeri/s\x1b[K\n";

    const Corsa* mostrata = DaMostrare();

    const std::string conteggio = std::to_string(finite) + "/" + std::to_string(totali);
    std::string dove, doveBreve, pagina;
    if (mostrata) {
        // Nei primi base l'inizio riferito e' 0 e ogni pagina ha il suo
        // resoconto; negli intervalli la prima pagina non ne ha.
        const int resoconti = mostrata->resoconti.load(std::memory_order_acquire);
        const int64_t inizio = mostrata->inizio.load(std::memory_order_relaxed);
        const int64_t fine = mostrata->fine.load(std::memory_order_relaxed);
        pagina = std::to_string(std::min(inizio == 0 ? resoconti : resoconti + 1, PAGINE_CORSA));
        if (inizio == 0) {
            dove = "primi base, pagina " + pagina + "/" + std::to_string(PAGINE_CORSA);
            doveBreve = "base pag. " + pagina;
        } else {
            dove = "intervallo " + std::to_string(inizio) + "-" + std::to_string(fine) +
                   ", pagina " + pagina + "/" + std::to_string(PAGINE_CORSA);
            doveBreve = "da " + std::to_string(inizio) + " pag. " + pagina;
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
