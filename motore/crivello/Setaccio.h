// Il setaccio a segmenti consecutivi sulla ruota modulo 30: pre-crivello,
// poi i primi tenuti, ciascuno con il byte del suo prossimo multiplo, cosi'
// che un segmento costa solo i multipli che contiene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Memoria.h"
#include "ParametriCrivello.h"
#include "Ruota.h"

class Setaccio {
public:
    // primi: crescenti da 2, senza buchi; resta di chi chiama e puo' crescere
    // fra un segmento e l'altro.
    // Sotto limiteSrotolato un primo ha il ciclo srotolato: chi crivella
    // segmenti piu' lunghi lo alza con loro.
    explicit Setaccio(const std::vector<uint32_t>& primi, uint32_t limiteSrotolato = parametri::LIMITE_SROTOLATO);

    // Il prossimo segmento comincia dal numero 30 * base. I primi tenuti
    // vi portano il loro prossimo multiplo, da dovunque arrivino.
    void Inizia(uint64_t base) { inizio = base; }

    // Crivella s[0, lun), i numeri da 30 * Base(): restano i primi (e i
    // numeri senza divisori fra i primi ricevuti). Poi Base() avanza di lun.
    // s[lun] deve esistere: vi finiscono i colpi fuori dal segmento. Se
    // manca la memoria per i primi nuovi, bad_alloc e il setaccio com'era.
    void Setaccia(uint8_t* s, uint32_t lun);

    uint64_t Base() const { return inizio; }

    // Il primo p = 30 * quoziente + RESIDUI[classe] e il suo prossimo
    // multiplo p * k, in 8 byte.
    struct Tenuto {
        uint32_t quoziente : 29;
        uint32_t classe : 3;
        uint32_t indice : 29;  // byte del multiplo, da 30 * base
        uint32_t giro : 3;     // k % 30, come indice in RESIDUI
    };

    // Ogni tenuto nuovo si scrive subito dopo: azzerarlo prima costava
    // quanto il resto di Attiva. I tanti tenuti di una corsa alta (650 KB
    // da 10^12 in su) stanno su una pagina grande: un fault invece di 160.
    template <class T>
    struct SenzaZeri : std::allocator<T> {
        static constexpr std::size_t GRANDE = std::size_t(256) << 10;
        T* allocate(std::size_t n) {
            return n * sizeof(T) < GRANDE ? std::allocator<T>::allocate(n)
                                          : static_cast<T*>(memoria::Prendi(n * sizeof(T)));
        }
        void deallocate(T* p, std::size_t n) {
            if (n * sizeof(T) < GRANDE)
                std::allocator<T>::deallocate(p, n);
            else
                memoria::Rendi(p, n * sizeof(T));
        }
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
    };

    // I primi tenuti con i loro multipli: un setaccio nuovo li riprende da
    // quello che ha crivellato li' vicino (Deposito.h), invece di cercare
    // il primo multiplo di ciascuno. Con loro gli ultimi byte crivellati:
    // la corsa seguente comincia poco prima di dove sono arrivati.
    struct Tenuti {
        std::vector<Tenuto, SenzaZeri<Tenuto>> voci;  // crescenti
        uint64_t base = 0;  // il byte 0 dei multipli
        // I byte [base - BYTE_RICORDATI, base) dopo il pre-crivello e le
        // voci, se conCoda.
        uint8_t coda[parametri::BYTE_RICORDATI];
        bool conCoda = false;
        // Quanto costa riportarli al segmento da 30 * b.
        uint64_t Costo(uint64_t b) const { return b > base ? b - base : base - b; }
    };

    // Prende i tenuti di un altro setaccio (nulla se vuoto) al posto dei
    // suoi; Inizia li porta dove serve.
    void Riprendi(std::unique_ptr<Tenuti> ripresi);
    // Da' via i tenuti: dopo, il setaccio non serve piu'.
    std::unique_ptr<Tenuti> Lascia() noexcept { return std::move(tenuti); }

private:
    // Tiene i primi da dopo l'ultimo tenuto fino a radice, dal primo
    // multiplo utile.
    void Attiva(uint64_t radice);
    // Lascia solo i tenuti fino a p.
    void Tronca(uint64_t p);
    // Porta i tenuti a inizio; o, se comincia poco prima di loro, ne copia
    // la coda in s: torna i byte copiati.
    uint32_t Raggiungi(uint8_t* s, uint32_t lun);
    bool CodaValida() const;
    // Setaccia dai tenuti, s comincia da 30 * tenuti->base.
    void Crivella(uint8_t* s, uint32_t lun);

    const std::vector<uint32_t>& primi;
    const uint32_t limiteSrotolato;
    std::unique_ptr<Tenuti> tenuti;
    std::size_t piccoli = 0;  // i primi tenuti sotto limiteSrotolato
    uint64_t inizio = 0;      // del prossimo segmento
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
