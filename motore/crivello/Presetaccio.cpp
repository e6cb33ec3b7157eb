#include "Presetaccio.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Ruota.h"

namespace {

// Il motivo dei primi dati: 30 * periodo e' multiplo del loro prodotto, cosi'
// il byte b del segmento vale motivo[b % periodo].
struct Motivo {
    std::vector<uint8_t> byte;

    explicit Motivo(std::initializer_list<uint32_t> primi) {
        uint32_t periodo = 1;
        for (uint32_t p : primi) periodo *= p;
        byte.assign(periodo, 0xff);
        for (uint32_t p : primi)
            for (uint64_t m = p; m < 30ull * periodo; m += p) {
                int b = ruota::BIT[m % 30];
                if (b >= 0) byte[m / 30] &= uint8_t(~(1u << b));
            }
    }
};

const Motivo& Primo() {
    static const Motivo m{7, 11, 13};  // 1001 byte
    return m;
}

const Motivo& Secondo() {
    static const Motivo m{17, 19, 23};  // 7429 byte
    return m;
}

}  // namespace

namespace presetaccio {

void Riempi(uint8_t* s, uint64_t base, uint32_t lun) {
    const auto& a = Primo().byte;
    uint32_t j = uint32_t(base % a.size());
    for (uint32_t i = 0; i < lun;) {
        uint32_t n = std::min<uint32_t>(lun - i, uint32_t(a.size()) - j);
        std::memcpy(s + i, a.data() + j, n);
        i += n;
        j = 0;
    }
    const auto& b = Secondo().byte;
    j = uint32_t(base % b.size());
    for (uint32_t i = 0; i < lun;) {
        uint32_t n = std::min<uint32_t>(lun - i, uint32_t(b.size()) - j);
        const uint8_t* m = b.data() + j;
        uint8_t* d = s + i;
        for (uint32_t k = 0; k < n; ++k) d[k] &= m[k];
        i += n;
        j = 0;
    }
    if (base == 0 && lun > 0) {
        // Il motivo toglie anche 7..23, che sono primi; 1 non lo e'.
        uint8_t primi = 0;
        for (int p : {7, 11, 13, 17, 19, 23}) primi |= uint8_t(1u << ruota::BIT[p]);
        s[0] = uint8_t((s[0] | primi) & ~(1u << ruota::BIT[1]));
    }
}

}  // namespace presetaccio
