// La memoria del testo di un intervallo: blocchi di 2 MiB allineati, su una
// pagina grande dove il sistema la concede, riusati da una corsa all'altra.
// Nelle macchine virtuali la prima scrittura in ogni pagina da 4 KiB e' un
// fault caro, e il testo di un intervallo ne tocca centinaia, ogni thread da
// capo; una pagina grande e' un fault solo.
#pragma once

#include <cstddef>
#include <new>
#include <string>

namespace areatesto {

constexpr std::size_t MISURA = std::size_t(2) << 20;
// Le richieste piu' piccole vanno al solito new: un'area ciascuna sprecherebbe.
constexpr std::size_t SOGLIA = std::size_t(256) << 10;

// Un'area libera, o una nuova; std::bad_alloc se il sistema non ne da'.
void* Prendi();
void Rendi(void* area);

template <class T>
struct Allocatore {
    using value_type = T;
    Allocatore() = default;
    template <class U>
    Allocatore(const Allocatore<U>&) {}

    static bool InArea(std::size_t n) { return n * sizeof(T) >= SOGLIA && n * sizeof(T) <= MISURA; }
    T* allocate(std::size_t n) {
        return static_cast<T*>(InArea(n) ? Prendi() : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if (InArea(n))
            Rendi(p);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const Allocatore<U>&) const { return true; }
};

}  // namespace areatesto

// Il testo di un file di primi mentre la corsa lo scrive.
using TestoIntervallo = std::basic_string<char, std::char_traits<char>, areatesto::Allocatore<char>>;
