// Un blocco consultivo esclusivo (flock) su un file nascosto della cartella,
// tenuto dalla costruzione alla distruzione o a Rilascia. Esclude gli altri
// processi e anche gli altri thread, che aprono il file per conto loro.
#pragma once

#include <atomic>
#include <functional>

#include "Descrittore.h"

namespace fileatomico {

class Blocco {
public:
    // Con `fermati`, l'attesa di un blocco tenuto da altri si guarda ogni
    // pochi millisecondi: quando torna vero si smette, con EINTR, senza il
    // blocco. Un processo fermato con Ctrl-Z che lo tiene non blocca Ctrl-C.
    explicit Blocco(const char* nome, std::function<bool()> fermati = {});
    Blocco(const Blocco&) = delete;
    Blocco& operator=(const Blocco&) = delete;
    int Errore() const { return errore; }  // 0, o l'errno che l'ha impedito
    void Rilascia() { fd.Reimposta(); }  // la chiusura scioglie il blocco

private:
    Descrittore fd;
    int errore = 0;
};

// Un blocco della cartella che anche i thread del processo si contendono:
// prima il lucchetto del processo (dove flock e' fatto con i blocchi POSIX,
// come su NFS, i thread di un processo non si escludono), poi il blocco del
// file. Un lucchetto per ciascuno dei due file che lo vogliono,
// nomi::BLOCCO_ULTIMO e nomi::BLOCCO_PRIMI_BASE. Si scioglie alla
// distruzione o con Rilascia, una volta sola, da qualunque thread: la
// rivendicazione lo lascia dal thread d'aiuto che scrive il nuovo stato.
class BloccoCartella {
public:
    explicit BloccoCartella(const char* nome, std::function<bool()> fermati = {});
    ~BloccoCartella() { Rilascia(); }
    BloccoCartella(const BloccoCartella&) = delete;
    BloccoCartella& operator=(const BloccoCartella&) = delete;
    int Errore() const { return blocco.Errore(); }
    void Rilascia();

private:
    std::atomic<int> lucchetto;  // l'indice del lucchetto tenuto, -1: nessuno
    Blocco blocco;
};

// Lo stesso blocco su un file gia' aperto, aspettato finche' serve; lo
// scioglie la chiusura. 0 o l'errno.
int Blocca(int fd);

}  // namespace fileatomico
