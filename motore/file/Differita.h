// Un compito su un thread d'aiuto, atteso piu' tardi: la rivendicazione
// lascia qui fdatasync e rename, e la corsa crivella intanto invece di
// aspettare il disco. I thread restano fra un compito e l'altro, per tutto
// il processo: crearne uno a compito costerebbe quanto l'attesa che si evita.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace fileatomico {

class Differita {
public:
    Differita() = default;
    ~Differita();
    Differita(const Differita&) = delete;
    Differita& operator=(const Differita&) = delete;

    // Il compito torna 0 o un errno (ENOMEM se gli manca la memoria). Con
    // `subito`, o senza un thread libero ne' uno nuovo ne' la memoria per
    // affidarlo, si esegue qui. Non lancia: gia' avviato, un compito finisce.
    void Avvia(std::function<int()> compito, bool subito = false);
    bool Fatta() const { return fatta.load(std::memory_order_acquire); }
    int Attendi();  // 0 o l'errno del compito, quante volte si vuole

private:
    // Con il lucchetto, a compito finito: il thread d'aiuto lo lascia solo
    // dopo l'ultima volta che tocca *this.
    void Finito();

    std::mutex lucchetto;
    std::condition_variable finita;
    // Letta a ogni pagina dalla corsa: dopo la prima volta basta guardarla.
    std::atomic<bool> fatta{true};
    int errore = 0;  // scritto prima di fatta, sotto il lucchetto
    std::function<int()> inVolo;  // il compito affidato, finche' non finisce
};

}  // namespace fileatomico
