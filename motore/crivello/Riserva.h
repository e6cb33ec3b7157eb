// I pezzi di misura fissa dei secchi e dei cesti: ritagliati da pagine
// grandi, riusati da una lista di liberi, resi al sistema con la riserva.
// T ha un campo `seguente` (T*), libero mentre il pezzo sta nella riserva.
#pragma once

#include <cstddef>
#include <vector>

#include "Memoria.h"

template <class T>
class Riserva {
public:
    Riserva() = default;
    Riserva(const Riserva&) = delete;
    Riserva& operator=(const Riserva&) = delete;
    // Chi la tiene con T solo dichiarato definisce il suo distruttore dove T
    // e' completo.
    ~Riserva() {
        for (T* l : lastre) memoria::Rendi(l, memoria::PAGINA_GRANDE);
    }

    // Un pezzo, con `seguente` nullo.
    T* Prendi() {
        if (!liberi) Ritaglia();
        T* p = liberi;
        liberi = p->seguente;
        p->seguente = nullptr;
        return p;
    }

    void Rendi(T* p) {
        p->seguente = liberi;
        liberi = p;
    }

private:
    void Ritaglia() {
        static_assert(memoria::PAGINA_GRANDE % sizeof(T) == 0, "i pezzi riempiono una pagina grande");
        constexpr std::size_t n = memoria::PAGINA_GRANDE / sizeof(T);
        lastre.reserve(lastre.size() + 1);  // poi push_back non lancia: la lastra non si perde
        T* l = static_cast<T*>(memoria::Prendi(memoria::PAGINA_GRANDE));
        lastre.push_back(l);
        for (std::size_t i = 0; i < n; ++i) l[i].seguente = i + 1 < n ? &l[i + 1] : nullptr;
        liberi = l;
    }

    T* liberi = nullptr;
    std::vector<T*> lastre;  // una pagina grande l'una
};
