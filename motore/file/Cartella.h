// Su che file system sta la cartella corrente, per quel che conta alla
// rivendicazione: se altre macchine possono vederla (allora un nome
// sostituito resta vecchio nelle loro cache per un po'), e se il blocco
// consultivo arriva anche a loro.
#pragma once

#include <optional>
#include <string>

#include "Motore.h"

namespace cartella {

struct Natura {
    std::string tipo;     // come lo dice mountinfo: "ext4", "fuse.glusterfs", "nfs4"...
    bool condivisa = false;  // piu' client, ciascuno con le sue cache
    // Il blocco resta su questa macchina, e perche'.
    std::optional<motivi::BloccoSoloQui> blocchiLocali;
};

// Della cartella corrente; si ricorda per dispositivo. Se non si lascia
// guardare (stat o statfs falliti), condivisa, e non si ricorda.
Natura Corrente();

// Una riga di /proc/self/mountinfo, nei campi che servono qui; nulla se
// la riga non ha la forma di mountinfo.
struct Montaggio {
    std::string dispositivo;  // "maggiore:minore"
    std::string tipo;
    std::string opzioni;  // del superblocco: per NFS anche nolock e local_lock
};
std::optional<Montaggio> LeggiMontaggio(const std::string& riga);

// Dal tipo e dalle opzioni di un mount: nulla se il blocco arriva a tutti i
// client, altrimenti il perche'.
std::optional<motivi::BloccoSoloQui> BlocchiLocali(const std::string& tipo, const std::string& opzioni);

// Per le prove: la cartella corrente trattata come condivisa o no,
// qualunque sia il suo file system. Vale finche' non si richiama; l'una e
// l'altra fanno guardare di nuovo il file system.
void FingiCondivisa(bool condivisa);
void SmettiDiFingere();

}  // namespace cartella
