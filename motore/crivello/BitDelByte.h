// Per ogni byte della ruota gli scostamenti dei suoi bit accesi, in testa, e
// quanti sono: l'estrazione dei primi scrive tutti e otto gli scostamenti, e
// il byte seguente scrive sopra quelli di troppo.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Ruota.h"

namespace ruota {

struct BitDelByte {
    alignas(32) uint32_t scostamenti[256][8];
    uint8_t quanti[256];
};

inline constexpr BitDelByte BIT_DEL_BYTE = [] {
    BitDelByte t{};
    for (int byte = 0; byte < 256; ++byte) {
        int q = 0;
        for (int b = 0; b < 8; ++b)
            if (byte >> b & 1) t.scostamenti[byte][q++] = SCOSTAMENTO[std::size_t(b)];
        t.quanti[byte] = uint8_t(q);
    }
    return t;
}();

}  // namespace ruota
