// La riga di avanzamento: le corse scrivono i valori che riferiscono, un
// thread li legge e ridisegna la riga qualche volta al secondo.
#include "primi_avanzamento.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "FrasiPrimi.h"
#include "primi_comune.h"

namespace {

constexpr auto PERIODO = std::chrono::milliseconds(200);
constexpr double TEMPO_MISURABILE = 0.05;  // secondi
constexpr int64_t L = intervalli::L;
constexpr int64_t PAGINA = costanti::LUNGHEZZA_PAGINA;
// Pagine di una corsa: 1001 per i primi base e per quasi ogni intervallo.
constexpr int PAGINE = int(L / PAGINA) + 1;

void ScriviTutto(const std::string& testo) {
    const char* p = testo.data();
    size_t resta = testo.size();
    while (resta > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, resta);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        resta -= size_t(n);
    }
}

std::string Durata(double secondi) {
    const long s = long(secondi + 0.5);
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

// La pagina annunciata da un resoconto, dalla fine della pagina modulo un
// milione. Le pagine di un intervallo finiscono a inizio + 1000k, quelle
// dei primi base a 1000k; le ultime ripetono i resti delle prime, per cui
// la pagina non torna mai indietro.
int Pagina(int64_t inizio, int64_t avanzamento, int precedente) {
    int k = int(inizio == 0 ? avanzamento / PAGINA : (avanzamento + L - 1) % L / PAGINA);
    while (k < precedente) k += int(L / PAGINA);
    return k;
}

}  // namespace

std::size_t LarghezzaRiga() {
    winsize w{};
    const std::size_t colonne = ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 ? w.ws_col : 80;
    return std::max<std::size_t>(colonne, 11) - 1;
}

bool Ridisegno::CapisceSequenze() {
    const char* term = std::getenv("TERM");
    return term && *term && std::string_view(term) != "dumb";
}

std::string Ridisegno::Riga(const std::string& testo) {
    std::string s = "\r" + testo;
    if (sequenze)
        s += "\x1b[K";
    else if (lunga > testo.size())
        s.append(lunga - testo.size(), ' ');
    lunga = testo.size();
    sporca = true;
    return s;
}

std::string Ridisegno::Pulisci() {
    if (!sporca) return "";
    sporca = false;
    const std::size_t n = lunga;
    lunga = 0;
    return sequenze ? "\r\x1b[K" : "\r" + std::string(n, ' ') + "\r";
}

class Indicatore::Ascolto : public Proprietario {
public:
    Ascolto(Indicatore& indicatore, int posto) : indicatore(indicatore), posto(posto) {}
    void IntervalloRivendicato(int, numeroGrande inizio) override {
        Posto& c = indicatore.posti[size_t(posto)];
        c.pagina.store(1, std::memory_order_relaxed);
        c.inizio.store(inizio.Intero64(), std::memory_order_relaxed);
        c.inVolo.store(true, std::memory_order_release);
        indicatore.mostrato.store(posto, std::memory_order_release);
    }
    void ImpostaAvanzamento(int, numeroGrande inizio, numeroGrande, numeroGrande avanzamento) override {
        Posto& c = indicatore.posti[size_t(posto)];
        const int prima = c.pagina.load(std::memory_order_relaxed);
        c.pagina.store(Pagina(inizio.Intero64(), avanzamento.Intero64(), prima), std::memory_order_relaxed);
    }

private:
    Indicatore& indicatore;
    const int posto;
};

Indicatore::Indicatore(int corseTotali, int quantiPosti, bool mostra)
    : totali(corseTotali),
      mostra(mostra),
      partenza(std::chrono::steady_clock::now()),
      posti(size_t(std::max(1, quantiPosti))) {
    senzaFile.reserve(posti.size());
    if (mostra) disegnatore = std::thread([this] { Ciclo(); });
}

Indicatore::~Indicatore() { Termina(); }

std::shared_ptr<Proprietario> Indicatore::PerCorsa(int posto) { return std::make_shared<Ascolto>(*this, posto); }

void Indicatore::CorsaFinita(int posto, const FineCorsa& fine) {
    Posto& c = posti[size_t(posto)];
    const bool rivendicato = c.inVolo.exchange(false, std::memory_order_acq_rel);
    std::lock_guard l(lucchetto);
    ++finite;
    scritte += fine.fileScritto;
    primiScritti += fine.primiScritti;
    if (rivendicato && fine.rivendicato && !fine.fileScritto) senzaFile.push_back(c.inizio.load(std::memory_order_relaxed));
}

std::optional<int64_t> Indicatore::InVolo(int posto) const {
    const Posto& c = posti[size_t(posto)];
    if (!c.inVolo.load(std::memory_order_acquire)) return std::nullopt;
    return c.inizio.load(std::memory_order_relaxed);
}

std::vector<int64_t> Indicatore::SenzaFile() const {
    std::vector<int64_t> inizi;
    {
        std::lock_guard l(lucchetto);
        inizi = senzaFile;
    }
    for (const Posto& c : posti)
        if (c.inVolo.load(std::memory_order_acquire)) inizi.push_back(c.inizio.load(std::memory_order_relaxed));
    std::sort(inizi.begin(), inizi.end());
    return inizi;
}

std::string Indicatore::Riassunto() const {
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - partenza).count();
    std::lock_guard l(lucchetto);
    // Un tempo scritto con due decimali sotto TEMPO_MISURABILE darebbe la
    // velocita' con un errore oltre il 10%.
    const double velocita = t >= TEMPO_MISURABILE ? double(scritte) * L / t / 1e6 : -1;
    return frasi::primi::Riassunto(scritte, primiScritti, t, velocita);
}

std::string Indicatore::Riga(std::size_t colonne) const {
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - partenza).count();
    int fatte;
    {
        std::lock_guard l(lucchetto);
        fatte = finite;
    }
    // Le pagine delle corse in volo contano per la velocita' e per il resto.
    double fatto = fatte;
    int inVolo = 0;
    for (const Posto& c : posti) {
        if (!c.inVolo.load(std::memory_order_acquire)) continue;
        ++inVolo;
        fatto += double(std::min(c.pagina.load(std::memory_order_relaxed) - 1, PAGINE)) / PAGINE;
    }
    const double frazione = totali > 0 ? fatto / totali : 1;
    // La corsa mostrata resta la sua fino alla prossima che parte: anche
    // fra due corse la riga dice dove si e' arrivati.
    const int m = mostrato.load(std::memory_order_acquire);
    const frasi::primi::Riga r{
        fatte,
        totali,
        inVolo,
        m >= 0 ? posti[size_t(m)].inizio.load(std::memory_order_relaxed) : -1,
        m >= 0 ? posti[size_t(m)].pagina.load(std::memory_order_relaxed) : 0,
        t > 0 ? fatto * L / t / 1e6 : 0,
        frazione >= 0.001 && t >= 0.1 ? Durata(t * (1 - frazione) / frazione) : "--:--",
    };
    std::string riga = frasi::primi::RigaLunga(r);
    // Una riga che va a capo non si ridisegna piu' con \r: prima la forma
    // corta, poi il taglio.
    if (riga.size() > colonne) riga = frasi::primi::RigaCorta(r);
    if (riga.size() > colonne) riga.resize(colonne);
    return riga;
}

void Indicatore::Ciclo() {
    std::unique_lock l(lucchetto);
    while (!sveglia.wait_for(l, PERIODO, [this] { return fermo; })) {
        l.unlock();
        ScriviTutto(ridisegno.Riga(Riga(LarghezzaRiga())));
        l.lock();
    }
}

void Indicatore::Termina() {
    {
        std::lock_guard l(lucchetto);
        if (fermo) return;
        fermo = true;
    }
    sveglia.notify_all();
    if (disegnatore.joinable()) disegnatore.join();
    if (mostra) ScriviTutto(ridisegno.Pulisci());
}
