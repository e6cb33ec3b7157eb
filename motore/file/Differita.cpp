// I thread d'aiuto del processo, che restano, e i compiti affidati loro.
#include "Differita.h"

#include <pthread.h>

#include <cerrno>
#include <deque>
#include <new>
#include <system_error>
#include <thread>

namespace fileatomico {
namespace {

// Un compito non aspetta mai un altro compito, per cui se nessun thread e'
// libero se ne crea uno: ce ne sono al piu' quanti compiti in volo insieme.
class Aiutanti {
public:
    explicit Aiutanti(const Aiutanti* padre) : padre(padre) {}

    // Non lancia: senza memoria per la coda o senza un thread nuovo il
    // compito si fa qui.
    void Affida(std::function<void()> compito) noexcept {
        std::unique_lock chiave(lucchetto);
        try {
            coda.push_back(std::move(compito));  // se lancia, compito e' ancora qui
        } catch (const std::bad_alloc&) {
            chiave.unlock();
            compito();
            return;
        }
        if (coda.size() <= inAttesa) {
            pronto.notify_one();
            return;
        }
        try {
            std::thread([this] { Ciclo(); }).detach();
        } catch (...) {  // system_error, o bad_alloc per lo stato del thread
            compito = std::move(coda.back());
            coda.pop_back();
            chiave.unlock();
            compito();
        }
    }

private:
    void Ciclo() {
        std::unique_lock chiave(lucchetto);
        for (;;) {
            ++inAttesa;
            pronto.wait(chiave, [this] { return !coda.empty(); });
            --inAttesa;
            std::function<void()> compito = std::move(coda.front());
            coda.pop_front();
            chiave.unlock();
            compito();
            compito = nullptr;
            chiave.lock();
        }
    }

    std::mutex lucchetto;  // la coda e il conto dei thread liberi
    std::condition_variable pronto;
    std::deque<std::function<void()>> coda;
    std::size_t inAttesa = 0;
    const Aiutanti* padre;  // quelli del padre restano raggiungibili, non persi
};

// Mai distrutti: i thread vivono fino alla fine del processo. Un figlio nato
// da fork non ha i thread del padre (ne' forse un lucchetto libero): se ne
// fa di suoi.
Aiutanti*& AiutantiDelProcesso() {
    static Aiutanti* aiutanti = [] {
        ::pthread_atfork(nullptr, nullptr, [] { AiutantiDelProcesso() = new Aiutanti(AiutantiDelProcesso()); });
        return new Aiutanti(nullptr);
    }();
    return aiutanti;
}

}  // namespace

Differita::~Differita() { Finito(); }

void Differita::Finito() {
    std::unique_lock chiave(lucchetto);
    finita.wait(chiave, [this] { return fatta.load(); });
}

namespace {

// Un compito a cui manca la memoria finisce con ENOMEM: nessuna eccezione
// esce da un thread d'aiuto, e chi attende non aspetta per sempre.
int Protetto(const std::function<int()>& compito) noexcept {
    try {
        return compito();
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

}  // namespace

void Differita::Avvia(std::function<int()> compito, bool subito) {
    Finito();
    Aiutanti* aiutanti = nullptr;
    try {
        if (!subito) aiutanti = AiutantiDelProcesso();
    } catch (const std::bad_alloc&) {
    }
    if (!aiutanti) {
        errore = Protetto(compito);
        return;
    }
    // Il compito resta qui: al thread va solo this, che non chiede memoria.
    inVolo = std::move(compito);
    fatta = false;
    aiutanti->Affida([this] {
        const int e = Protetto(inVolo);
        inVolo = nullptr;
        // Dopo questo blocco chi attende puo' distruggere *this.
        std::lock_guard chiave(lucchetto);
        errore = e;
        fatta = true;
        finita.notify_all();
    });
}

int Differita::Attendi() {
    if (fatta.load(std::memory_order_acquire)) return errore;
    std::unique_lock chiave(lucchetto);
    finita.wait(chiave, [this] { return fatta.load(); });
    return errore;
}

}  // namespace fileatomico
