// Il setaccio a segmenti consecutivi sulla ruota modulo 30: pre-crivello,
// poi i primi tenuti, ciascuno con il byte del suo prossimo multiplo, cosi'
// che un segmento costa solo i multipli che contiene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ParametriCrivello.h"
#include "Ruota.h"

class Setaccio {
public:
    // primi: crescenti da 2, senza buchi; resta di chi chiama e puo' crescere
    // fra un segmento e l'altro.
    // Sotto limiteSrotolato un primo ha il ciclo srotolato: chi crivella
    // segmenti piu' lunghi lo alza con loro.
    explicit Setaccio(const std::vector<uint32_t>& primi, uint32_t limiteSrotolato = parametri::LIMITE_SROTOLATO)
        : primi(primi), limiteSrotolato(limiteSrotolato) {}

    // Il prossimo segmento comincia dal numero 30 * base.
    void Inizia(uint64_t base);

    // Crivella s[0, lun), i numeri da 30 * Base(): restano i primi (e i
    // numeri senza divisori fra i primi ricevuti). Poi Base() avanza di lun.
    // s[lun] deve esistere: vi finiscono i colpi fuori dal segmento. Se
    // manca la memoria per i primi nuovi, bad_alloc e il setaccio com'era.
    void Setaccia(uint8_t* s, uint32_t lun);

    uint64_t Base() const { return base; }

    // Il primo p = 30 * quoziente + RESIDUI[classe] e il suo prossimo
    // multiplo p * k, in 8 byte.
    struct Tenuto {
        uint32_t quoziente : 29;
        uint32_t classe : 3;
        uint32_t indice : 29;  // byte del multiplo, dall'inizio del segmento
        uint32_t giro : 3;     // k % 30, come indice in RESIDUI
    };

private:
    // Ogni tenuto nuovo si scrive subito dopo: azzerarlo prima costava
    // quanto il resto di Attiva.
    template <class T>
    struct SenzaZeri : std::allocator<T> {
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
    };

    // Tiene i primi da prossimo a fine (escluso), dal primo multiplo utile.
    void Attiva(std::size_t fine);

    const std::vector<uint32_t>& primi;
    const uint32_t limiteSrotolato;
    std::vector<Tenuto, SenzaZeri<Tenuto>> tenuti;  // crescenti
    std::size_t piccoli = 0;      // i primi tenuti sotto limiteSrotolato
    std::size_t prossimo = 0;  // in primi, il prossimo da attivare
    uint64_t base = 0;
};

// Chiama f(n) per ogni bit acceso di s[i0, i1), in ordine, con n il numero
// del bit (s[0] comincia da 30 * base). s deve essere leggibile fino al
// multiplo di 8 che segue i1.
template <class F>
inline void PerOgniSuperstite(const uint8_t* s, uint32_t i0, uint32_t i1, uint64_t base, F&& f) {
    uint32_t i = i0 & ~7u;
    while (i < i1) {
        uint64_t w;
        __builtin_memcpy(&w, s + i, 8);
        if (i < i0) w &= ~uint64_t(0) << (8 * (i0 - i));
        if (i1 - i < 8) w &= (uint64_t(1) << (8 * (i1 - i))) - 1;
        const uint64_t n0 = 30 * (base + i);
        while (w) {
            f(n0 + ruota::SCOSTAMENTO[__builtin_ctzll(w)]);
            w &= w - 1;
        }
        i += 8;
    }
}
