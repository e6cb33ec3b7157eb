// Le costanti di taratura del crivello, tutte qui.
#pragma once

#include <cstdint>

namespace parametri {

// Byte per segmento: 30 numeri per byte, quindi 1.020.000 numeri. Basta per
// un intervallo intero con le sue pagine oltre la fine, in un colpo solo,
// e sta nella cache L1 (48 KiB) insieme al resto.
constexpr uint32_t BYTE_SEGMENTO = 34000;

// I divisori che il crivello tiene da una pagina all'altra (con il loro
// prossimo multiplo) arrivano almeno fin qui, 8 byte l'uno. Oltre, i primi
// si generano di nuovo a ogni segmento, senza tenerli.
constexpr uint32_t LIMITE_TENUTI = 1u << 20;
// Oltre questo nemmeno i divisori ricevuti si tengono: il byte del prossimo
// multiplo di un primo tenuto deve stare in 29 bit.
constexpr uint32_t MASSIMO_TENUTO = 1u << 26;

// Sotto questa soglia un primo ha abbastanza multipli per segmento da
// valere il ciclo srotolato di otto colpi.
constexpr uint32_t LIMITE_SROTOLATO = BYTE_SEGMENTO;

}  // namespace parametri
