// I divisori medi dei tratti lunghi, fra i tenuti srotolati e i secchi: pochi
// multipli per segmento, troppi primi per passarli tutti a ogni segmento.
// Ciascuno aspetta nel cesto del segmento dove cade il suo prossimo
// multiplo, con il byte e il giro della ruota: un colpo e' un passo della
// ruota, senza divisioni, e un segmento costa solo i colpi che riceve.
// I piu' piccoli, con un colpo quasi in ogni segmento, non aspettano: i
// frequenti passano tutti a ogni segmento, in una fila per classe e giro,
// e il salto al loro primo colpo si indovina.
// Segmenti contigui, di 2^k byte; 8 byte per primo.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ParametriCrivello.h"
#include "Riserva.h"

class Cesti {
public:
    // I primi di (da, parametri::LIMITE_CESTI], segmenti di lun byte.
    Cesti(uint32_t lun, uint64_t da);
    ~Cesti();
    Cesti(const Cesti&) = delete;
    Cesti& operator=(const Cesti&) = delete;

    // Cancella da s[0, lun), i numeri da 30 * base, i multipli dei primi di
    // (da, min(a, LIMITE_CESTI)]. Dopo il segmento precedente costa i suoi
    // colpi; altrove riparte da capo.
    void Colpisci(uint8_t* s, uint64_t base, uint64_t a);

    // Dopo Colpisci: i primi nei cesti arrivano fin qui.
    uint64_t Fino() const { return a; }

private:
    // Il primo 30 * q + RESIDUI[c] e il suo prossimo multiplo p * k, byte
    // `indice` del suo segmento, k % 30 = RESIDUI[giro].
    struct Voce {
        uint32_t q;
        uint32_t dove;  // indice << 6 | c << 3 | giro
    };
    struct Cesto;
    static Cesto* CestoDi(const void* p);
    void Riparti(uint64_t base);
    void Aggiungi(uint64_t base, uint64_t a);
    // Mette v in fondo alla fila che finisce in fine.
    void Accoda(Voce*& fine, Voce v);
    // Passa a f ogni voce della fila che finisce in fine, e ne rende i cesti.
    template <class F>
    void Percorri(Voce* fine, F&& f);
    void Pieno(Voce*& fine);
    Voce* Vuoto();
    void Svuota(uint8_t* s);
    void SvuotaFrequenti(uint8_t* s);
    template <int C>
    void Frequenti(uint8_t* s, uint32_t giro, Voce* fine);

    const uint32_t lun;
    const uint32_t log;  // lun = 2^log
    const uint64_t da;
    uint64_t a = 0;            // i primi nei cesti: (da, a]
    uint64_t segmento = 0;     // il segmento in corso, dall'ultima ripartenza
    uint64_t attesa = 0;       // la base del segmento in corso
    bool pronti = false;
    std::vector<Voce*> teste;  // per segmento % teste.size(): dove si scrive
    const uint64_t limiteFrequenti;  // i frequenti: (da, limiteFrequenti]
    std::array<Voce*, 64> frequenti{};  // per classe e giro: dove si scrive
    Riserva<Cesto> riserva;
};
