// Il file system della cartella: il tipo da /proc/self/mountinfo (per FUSE
// vi si legge anche il sottotipo, "fuse.sshfs"), il resto da statfs.
#include "Cartella.h"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>

namespace cartella {
namespace {

// I file system dove piu' client lavorano sulla stessa cartella, ognuno con
// le sue cache di nomi e contenuti.
bool Condiviso(long tipo) {
    switch (static_cast<unsigned long>(tipo)) {
        case 0x65735546UL:  // FUSE: GlusterFS, CephFS, sshfs... (anche le chiavette)
        case NFS_SUPER_MAGIC:
        case SMB_SUPER_MAGIC:
        case 0xFF534D42UL:  // CIFS
        case 0xFE534D42UL:  // SMB2
        case 0x00C36400UL:  // Ceph
        case V9FS_MAGIC:
        case AFS_SUPER_MAGIC:
        case 0x6B414653UL:  // AFS
        case CODA_SUPER_MAGIC:
        case 0x0BD00BD0UL:  // Lustre
        case 0x47504653UL:  // GPFS
            return true;
        default: return false;
    }
}

// Il tipo e le opzioni del mount che porta il dispositivo `dev`.
void DaMountinfo(dev_t dev, std::string& tipo, std::string& opzioni) {
    std::ifstream m("/proc/self/mountinfo");
    const std::string cerca = std::to_string(major(dev)) + ":" + std::to_string(minor(dev));
    for (std::string riga; std::getline(m, riga);) {
        const auto letto = LeggiMontaggio(riga);
        if (!letto || letto->dispositivo != cerca) continue;
        tipo = letto->tipo;
        opzioni = letto->opzioni;
        return;
    }
}

bool HaOpzione(const std::string& opzioni, const std::string& o) {
    return ("," + opzioni + ",").find("," + o + ",") != std::string::npos;
}

}  // namespace

std::optional<Montaggio> LeggiMontaggio(const std::string& riga) {
    std::istringstream campi(riga);
    std::string id, padre, radice, punto, opzMount, campo, sorgente;
    Montaggio m;
    campi >> id >> padre >> m.dispositivo >> radice >> punto >> opzMount;
    // Poi i campi facoltativi ("shared:1"...), fino a un "-" da solo.
    while (campi >> campo && campo != "-") {
    }
    if (campo != "-" || !(campi >> m.tipo >> sorgente)) return std::nullopt;
    campi >> m.opzioni;
    return m;
}

std::optional<motivi::BloccoSoloQui> BlocchiLocali(const std::string& tipo, const std::string& opzioni) {
    using Perche = motivi::BloccoSoloQui::Perche;
    static const char* senzaBlocchi[] = {"fuse.sshfs",  "fuse.rclone", "fuse.s3fs",   "fuse.gcsfuse",
                                         "fuse.goofys", "fuse.curlftpfs", "fuse.davfs", "davfs"};
    for (const char* t : senzaBlocchi)
        if (tipo == t) return motivi::BloccoSoloQui{tipo, Perche::SenzaBlocchi};
    // Con nolock mountinfo dice anche local_lock=all: si nomina nolock, che
    // e' l'opzione data. local_lock=posix lascerebbe qui i blocchi OFD dei
    // segni delle corse, flock quello di .ultimo.lock.
    if (tipo.starts_with("nfs")) {
        if (HaOpzione(opzioni, "nolock")) return motivi::BloccoSoloQui{tipo, Perche::NoLock};
        for (const char* l : {"local_lock=all", "local_lock=flock", "local_lock=posix"})
            if (HaOpzione(opzioni, l)) return motivi::BloccoSoloQui{tipo, Perche::LocalLock};
    }
    return std::nullopt;
}

namespace {

// Un file system che non si lascia guardare vale condiviso: lo stato
// riscritto al suo posto non inganna le cache di altri client, uno
// sostituito per nome si'. Non si ricorda: la volta dopo si guarda di nuovo.
std::optional<Natura> Calcola() {
    Natura n;
    struct stat s;
    struct statfs f;
    if (::stat(".", &s) != 0 || ::statfs(".", &f) != 0) return std::nullopt;
    std::string opzioni;
    DaMountinfo(s.st_dev, n.tipo, opzioni);
    n.condivisa = Condiviso(f.f_type);
    n.blocchiLocali = BlocchiLocali(n.tipo, opzioni);
    return n;
}

std::mutex lucchetto;  // la natura ricordata
dev_t ricordato = 0;
bool haRicordo = false;
Natura ricordo;
std::atomic<int> finta{-1};  // -1: nessuna; 0 o 1: condivisa

}  // namespace

Natura Corrente() {
    struct stat s;
    Natura n;
    n.condivisa = true;
    if (::stat(".", &s) == 0) {
        std::lock_guard chiave(lucchetto);
        if (!haRicordo || ricordato != s.st_dev) {
            if (const auto c = Calcola()) {
                ricordo = *c;
                ricordato = s.st_dev;
                haRicordo = true;
            }
        }
        if (haRicordo && ricordato == s.st_dev) n = ricordo;
    }
    if (const int f = finta.load(); f >= 0) n.condivisa = f == 1;
    return n;
}

namespace {

void Dimentica() {
    std::lock_guard chiave(lucchetto);
    haRicordo = false;
}

}  // namespace

void FingiCondivisa(bool condivisa) {
    Dimentica();
    finta = condivisa ? 1 : 0;
}
void SmettiDiFingere() {
    Dimentica();
    finta = -1;
}

}  // namespace cartella
