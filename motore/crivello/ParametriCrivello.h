// Le costanti di taratura del crivello, tutte qui.
#pragma once

#include <cstdint>

namespace parametri {

// Byte per segmento: 30 numeri per byte, quindi 1.020.000 numeri. Basta per
// un intervallo intero con le sue pagine oltre la fine, in un colpo solo,
// e sta nella cache L1 (48 KiB) insieme al resto.
constexpr uint32_t BYTE_SEGMENTO = 34000;
// I tratti lunghi (primi --conta, --elenca) non hanno pagine da servire:
// segmenti piu' lunghi, meta' della cache L2, passano meno volte sui
// divisori tenuti, sui cesti e sui secchi. Una potenza di due: i cesti
// trovano il segmento di un multiplo con uno scorrimento.
constexpr uint32_t BYTE_SEGMENTO_TRATTI = 1u << 19;
// La scorta (Scorta.h) cresce a segmenti di quattro pezzi dei primi corti
// (sotto), che cosi' passano a pezzi: costa meno di tanti segmenti corti,
// e in cima la scorta e' un quarto di una corsa di dieci intervalli.
constexpr uint32_t BYTE_SEGMENTO_SCORTA = 1u << 17;
// Il segmento piu' lungo: i secchi e i campi dei tenuti sono fatti per lui.
constexpr uint32_t BYTE_SEGMENTO_MASSIMO = BYTE_SEGMENTO_TRATTI;
static_assert(BYTE_SEGMENTO_SCORTA <= BYTE_SEGMENTO_MASSIMO);

// I divisori che il crivello tiene da una pagina all'altra (con il loro
// prossimo multiplo) arrivano almeno fin qui, 8 byte l'uno. Oltre, i primi
// stanno nei secchi.
constexpr uint32_t LIMITE_TENUTI = 1u << 20;
// Oltre questo nemmeno i divisori ricevuti si tengono: il byte del prossimo
// multiplo di un primo tenuto deve stare in 29 bit.
constexpr uint32_t MASSIMO_TENUTO = 1u << 26;

// Nei tratti lunghi i divisori oltre i tenuti srotolati, fin qui, stanno
// nei cesti (Cesti.h); oltre, nei secchi.
constexpr uint32_t LIMITE_CESTI = 1u << 25;
// Dei divisori dei cesti, quelli fino a tante volte i byte di un segmento
// (in media almeno un colpo per segmento) passano a ogni segmento.
constexpr uint32_t FREQUENTI_PER_BYTE = 8;

// Sotto questa soglia un primo ha abbastanza multipli per segmento da
// valere il ciclo srotolato di otto colpi.
constexpr uint32_t LIMITE_SROTOLATO = BYTE_SEGMENTO;
// In un segmento piu' lungo di due pezzi, i primi sotto LIMITE_CORTI (fra
// due multipli meno di una riga di cache) passano un pezzo alla volta, che
// resta nella cache L1 finche' tutti lo hanno colpito.
constexpr uint32_t BYTE_PEZZO_CORTI = 1u << 15;
constexpr uint32_t LIMITE_CORTI = 1u << 11;

// I secchi dei divisori grandi: una finestra di byte della ruota, allineata
// dallo zero, per secchio. Ogni divisore grande supera i numeri di una
// finestra, cosi' in una finestra ha al piu' un multiplo.
constexpr uint32_t BYTE_FINESTRA = 1u << 15;
// Primi per pezzo di secchio: un pezzo, con la sua testa, fa 1 KiB.
constexpr uint32_t PRIMI_PER_PEZZO = 253;
// I colpi degli ultimi byte di un segmento si ricordano: la corsa seguente
// comincia il suo segmento prima della fine di questo (667 byte prima).
constexpr uint32_t BYTE_RICORDATI = 1024;
// I secchi tengono i multipli fino a tante finestre avanti; i primi che
// cadono oltre si ritrovano con un passo su tutti, ogni tante finestre.
// Piu' finestre, passi piu' rari e secchi piu' pieni.
constexpr uint32_t FINESTRE_ORIZZONTE = 64;
// Il primo passo di secchi ripartiti guarda meno avanti, e ogni passo
// raddoppia fino a FINESTRE_ORIZZONTE: un processo di poche corse non
// riempie secchi che non svuotera'.
constexpr uint32_t FINESTRE_PRIMO_ORIZZONTE = 16;
static_assert(FINESTRE_PRIMO_ORIZZONTE > 0 && FINESTRE_PRIMO_ORIZZONTE <= FINESTRE_ORIZZONTE);

}  // namespace parametri
