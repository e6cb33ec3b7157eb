// Le aree grandi del motore, chieste al sistema su pagine grandi dove le
// concede.
#include "Memoria.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace memoria {

namespace {
std::size_t Arrotonda(std::size_t misura) { return (misura + PAGINA_GRANDE - 1) & ~(PAGINA_GRANDE - 1); }
}  // namespace

// Si chiede una pagina grande in piu' e si tiene la parte allineata.
void* Prendi(std::size_t misura) {
    misura = Arrotonda(misura);
    const std::size_t grezza = misura + PAGINA_GRANDE;
    void* p = ::mmap(nullptr, grezza, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto inizio = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t allineato = (inizio + PAGINA_GRANDE - 1) & ~(PAGINA_GRANDE - 1);
    if (allineato > inizio) ::munmap(p, allineato - inizio);
    const std::uintptr_t fine = allineato + misura;
    if (inizio + grezza > fine) ::munmap(reinterpret_cast<void*>(fine), inizio + grezza - fine);
    // Solo un consiglio: senza pagine grandi restano quelle solite.
    ::madvise(reinterpret_cast<void*>(allineato), misura, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(allineato);
}

void Rendi(void* p, std::size_t misura) {
    if (p) ::munmap(p, Arrotonda(misura));
}

}  // namespace memoria
