/*
 * Turns the bytes of an xwd dump into an RGB32 image, or returns a null QImage when the dump is
 * too short or of a kind not handled. LeggiXwd decodes the header with Grande32, checks format and
 * sizes, and only then touches the pixels. Each pixel is put together in the byte order the header
 * declares, then split into colours with the header's masks and the shifts found by Spostamento.
 */
#include "Xwd.h"

#include <cstdint>

namespace {

// The caller must make sure that four bytes exist from `pos` on. Reading them as unsigned keeps
// bytes above 0x7f from being sign-extended.
uint32_t Grande32(const QByteArray& d, qsizetype pos) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + pos;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Position of the lowest set bit: 0xff0000 gives 16. A zero mask gives 0 instead of looping
// forever.
int Spostamento(uint32_t maschera) {
    int s = 0;
    while (maschera && !(maschera & 1)) {
        maschera >>= 1;
        ++s;
    }
    return s;
}

}  // namespace

QImage LeggiXwd(const QByteArray& d) {
    // L'intestazione: 25 campi di 32 bit, sempre big-endian.
    constexpr int campi = 25;
    if (d.size() < campi * 4) return {};
    uint32_t h[campi];
    for (int i = 0; i < campi; ++i) h[i] = Grande32(d, i * 4);
    const uint32_t dimIntestazione = h[0], formato = h[2], larghezza = h[4], altezza = h[5],
                   ordine = h[7], bitPixel = h[11], perRiga = h[12], classe = h[13],
                   rosso = h[14], verde = h[15], blu = h[16], colori = h[19];
    if (h[1] != 7 || formato != 2 || classe != 4 || (bitPixel != 32 && bitPixel != 24))
        return {};
    if (larghezza == 0 || altezza == 0 || larghezza > 16384 || altezza > 16384) return {};
    // Each colour map entry takes 12 bytes. The sum is done in 64 bits, so a huge colour count
    // cannot wrap round to a small offset.
    const qint64 inizio = qint64(dimIntestazione) + qint64(colori) * 12;
    // A row may be longer than its pixels but not shorter: 3 pixels of 32 bits need 12 bytes.
    if (qint64(perRiga) * 8 < qint64(larghezza) * bitPixel) return {};
    // Every pixel read below relies on this bound.
    if (inizio + qint64(perRiga) * altezza > d.size()) return {};

    const int passo = int(bitPixel / 8);
    QImage immagine(int(larghezza), int(altezza), QImage::Format_RGB32);
    const auto* dati = reinterpret_cast<const unsigned char*>(d.constData()) + inizio;
    const int sr = Spostamento(rosso), sv = Spostamento(verde), sb = Spostamento(blu);
    for (uint32_t y = 0; y < altezza; ++y) {
        // Rows advance by perRiga, not by width times pixel size, which skips the padding.
        const unsigned char* riga = dati + qint64(y) * perRiga;
        for (uint32_t x = 0; x < larghezza; ++x) {
            const unsigned char* p = riga + qint64(x) * passo;
            uint32_t v = 0;
            for (int b = 0; b < passo; ++b)
                v |= uint32_t(p[b]) << (ordine == 0 ? 8 * b : 8 * (passo - 1 - b));
            immagine.setPixel(int(x), int(y),
                              qRgb(int((v & rosso) >> sr), int((v & verde) >> sv),
                                   int((v & blu) >> sb)));
        }
    }
    return immagine;
}
