// La copia dei primi base del processo, scambiata per puntatore sotto un
// lucchetto breve.
#include "CopiaPrimiBase.h"

#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <vector>

namespace copiaprimibase {
namespace {

struct Copia {
    Identita identita;
    uint32_t fino;  // tiene tutti i primi fino a qui
    std::shared_ptr<const std::vector<uint32_t>> valori;
};

std::mutex lucchetto;  // solo per scambiare il puntatore
std::shared_ptr<const Copia> copia;

std::shared_ptr<const Copia> Attuale() {
    std::lock_guard chiave(lucchetto);
    return copia;
}

}  // namespace

bool LeggiIdentita(const char* nome, Identita& identita) {
    struct stat st;
    if (::stat(nome, &st) != 0) return false;
    identita.dispositivo = st.st_dev;
    identita.inode = st.st_ino;
    identita.lunghezza = st.st_size;
    identita.modificaNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

std::shared_ptr<const std::vector<uint32_t>> Valori(const Identita& identita, uint32_t fino) {
    std::shared_ptr<const Copia> c = Attuale();
    if (!c || !(c->identita == identita) || c->fino < fino) return nullptr;
    return c->valori;
}

void Ricorda(const Identita& identita, std::vector<uint32_t> valori, uint32_t fino) {
    auto nuova = std::make_shared<Copia>();
    nuova->identita = identita;
    nuova->fino = fino;
    nuova->valori = std::make_shared<const std::vector<uint32_t>>(std::move(valori));
    std::lock_guard chiave(lucchetto);
    if (copia && copia->identita == identita && copia->fino >= fino) return;
    copia = std::move(nuova);
}

}  // namespace copiaprimibase
