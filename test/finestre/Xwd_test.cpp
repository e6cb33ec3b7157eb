// Il convertitore delle istantanee di xwd usato dallo script nel server X.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Xwd.h"

namespace {

void Metti32(QByteArray& d, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) d.append(char((v >> s) & 0xff));
}

// Un'istantanea 3x2 con 32 bit per pixel, nell'ordine di byte dato.
QByteArray Istantanea(uint32_t ordine, const std::vector<uint32_t>& pixel) {
    const char nome[] = "prova";
    const uint32_t intestazione = 25 * 4 + sizeof nome;
    QByteArray d;
    const uint32_t campi[25] = {intestazione, 7, 2, 24, 3, 2, 0, ordine, 32, ordine, 32, 32,
                                3 * 4 + 4,  // righe con un'imbottitura di 4 byte
                                4, 0xff0000, 0x00ff00, 0x0000ff, 8, 256, 1, 3, 2, 0, 0, 0};
    for (uint32_t c : campi) Metti32(d, c);
    d.append(nome, sizeof nome);
    d.append(QByteArray(12, '\x55'));  // una voce della mappa dei colori
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const uint32_t v = pixel[size_t(y * 3 + x)];
            for (int b = 0; b < 4; ++b)
                d.append(char((v >> (ordine == 0 ? 8 * b : 8 * (3 - b))) & 0xff));
        }
        d.append(QByteArray(4, '\0'));
    }
    return d;
}

}  // namespace

TEST(Xwd, PixelNeiDueOrdiniDiByte) {
    const std::vector<uint32_t> pixel = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x123456, 0x000000};
    for (uint32_t ordine : {0u, 1u}) {
        SCOPED_TRACE(ordine);
        const QImage img = LeggiXwd(Istantanea(ordine, pixel));
        ASSERT_EQ(img.size(), QSize(3, 2));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(img.pixel(i % 3, i / 3) & 0xffffff, pixel[size_t(i)]) << i;
    }
}

TEST(Xwd, IstantaneeNonValide) {
    QByteArray buona = Istantanea(0, std::vector<uint32_t>(6, 0));
    EXPECT_TRUE(LeggiXwd(QByteArray()).isNull());
    EXPECT_TRUE(LeggiXwd(buona.left(buona.size() - 1)).isNull());
    QByteArray versione = buona;
    versione[7] = 6;
    EXPECT_TRUE(LeggiXwd(versione).isNull());
    QByteArray colori = buona;  // mappa dei colori enorme: oltre la fine
    colori[19 * 4] = char(0x7f);
    EXPECT_TRUE(LeggiXwd(colori).isNull());
}
