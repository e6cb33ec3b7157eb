// La finestra "Avanzamento": le due righe, dove sono disegnate, aperture e
// chiusure, e i resoconti che arrivano dai thread mentre lei va e viene.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

#include "Ambiente.h"
#include "FAvanzamento.h"

using ambiente::ContaEventi;
using ambiente::Cornice;
using ambiente::Inchiostro;
using ambiente::Svuota;

namespace {

// Checks the progress window from its two lines of text down to its pixels, and its life while
// worker threads keep reporting. Reports go into a registry obtained from the frame; the window
// turns what the registry holds into two lines and paints them, so a test sets values, opens the
// window, empties the event queue and only then grabs the image. That image is compared with one
// painted here by another route, or searched for ink in chosen bands. The later tests open,
// replace, close and destroy the window, counting events and watching guarded pointers to see what
// is left behind.
std::string Testo(stringa s) { return s.Puntatore(); }

// The interval number is not a parameter and keeps its default, which is enough here because the
// two lines are made of these three values.
ValoriAvanzamento Valori(numeroGrande inizio, numeroGrande fine, numeroGrande avanzamento) {
    ValoriAvanzamento v;
    v.inizioIntervallo = inizio;
    v.fineIntervallo = fine;
    v.avanzamento = avanzamento;
    return v;
}

// L'area cliente disegnata come la disegna la finestra.
QImage Disegno(FAvanzamento* f) { return f->Area()->viewport()->grab().toImage(); }

// Serves both as the fill of the reference image and as the colour ink is measured against, so it
// is read from the live palette rather than fixed.
QRgb Sfondo(FAvanzamento* f) {
    return f->Area()->viewport()->palette().color(f->Area()->viewport()->backgroundRole()).rgb();
}

// Lo stesso contenuto disegnato per altra via: le righe allineate in alto a
// sinistra dentro rettangoli che partono dai due punti.
QImage Riferimento(FAvanzamento* f, const ValoriAvanzamento& v, QSize dimensione) {
    // A new QImage has undefined pixels, hence the fill before painting.
    QImage immagine(dimensione, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Sfondo(f));
    QPainter p(&immagine);
    p.setFont(f->fontNormale);
    p.setPen(f->Area()->viewport()->palette().color(QPalette::Text));
    RigheAvanzamento righe = CreaRighe(v);
    // The rectangle is far larger than the text, so it neither wraps nor clips it; only the edge
    // of the image cuts, as it does in the window. With AlignTop the baseline falls at 20 plus the
    // font's ascent.
    p.drawText(QRect(20, 20, 2000, 200), Qt::AlignLeft | Qt::AlignTop,
               QString::fromUtf8(righe.prima.Puntatore()));
    p.drawText(QRect(20, 60, 2000, 200), Qt::AlignLeft | Qt::AlignTop,
               QString::fromUtf8(righe.seconda.Puntatore()));
    return immagine;
}

int PixelDiversi(const QImage& a, const QImage& b) {
    // Both go to the same format without alpha, so that only visible colour can make a difference.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // Different sizes give -1, which also fails the callers' comparison with 0 and keeps the loop
    // from reading outside the smaller image.
    if (x.size() != y.size()) return -1;
    int diversi = 0;
    for (int r = 0; r < x.height(); ++r)
        for (int c = 0; c < x.width(); ++c) diversi += x.pixel(c, r) != y.pixel(c, r);
    return diversi;
}

}  // namespace

TEST(RigheAvanzamento, TestiDelleDueRighe) {
    struct Caso {
        ValoriAvanzamento valori;
        const char* prima;
        const char* seconda;
    };
    // The first case has values never set, which must read as zeros. In the last, numeroGrande(1,
    // 5) is 1 times 10^8 plus 5, so the low part needs padding to eight digits: 100000005, not 15.
    const Caso casi[] = {
        {ValoriAvanzamento{}, "   Avanzamento: 0", "Intervallo: 0  -  0"},
        {Valori(1000001, 2000000, 2001), "   Avanzamento: 2001", "Intervallo: 1000001  -  2000000"},
        {Valori(0, 1000000, 999000), "   Avanzamento: 999000", "Intervallo: 0  -  1000000"},
        // Le due parti del numero si uniscono senza separatori, con gli zeri
        // interni della parte bassa.
        {Valori(numeroGrande(1, 5), numeroGrande(2, 0), numeroGrande(1234, 56789012)),
         "   Avanzamento: 123456789012", "Intervallo: 100000005  -  200000000"},
    };
    for (const Caso& c : casi) {
        RigheAvanzamento r = CreaRighe(c.valori);
        EXPECT_EQ(Testo(r.prima), c.prima);
        EXPECT_EQ(Testo(r.seconda), c.seconda);
    }
}

TEST_F(Cornice, FinestraConBordoBarreEBordoIncassato) {
    cornice->CmAvanzamento();
    FAvanzamento* f = cliente->FinestraAvanzamento();
    ASSERT_NE(f, nullptr);
    Svuota();
    EXPECT_EQ(f->windowTitle(), "Avanzamento");
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f->testAttribute(Qt::WA_DeleteOnClose));
    // Equal cache keys mean the two icons share the same contents, a stricter test than both being
    // non-empty.
    EXPECT_EQ(f->windowIcon().cacheKey(), cornice->windowIcon().cacheKey());
    AreaFinestra* a = f->Area();
    EXPECT_EQ(a->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(a->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(a->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(a->verticalScrollBar()->isVisible());
    // A maximum of 0 means there is nothing to scroll: the bars are there because of the policy,
    // not because the content overflows.
    EXPECT_EQ(a->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(a->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(a->frameShadow(), QFrame::Sunken);
    EXPECT_NE(a->frameShape(), QFrame::NoFrame);
    EXPECT_GT(a->frameWidth(), 0);
}

TEST_F(Cornice, QuattroFontTimesNewRoman) {
    cornice->CmAvanzamento();
    FAvanzamento* f = cliente->FinestraAvanzamento();
    ASSERT_NE(f, nullptr);
    struct Caso {
        const char* nome;
        QFont font;
        int altezza;
        int larghezza;
    };
    // The two numbers are the cell height and the average character width, in pixels.
    const Caso casi[] = {
        {"fontPiccolo", f->fontPiccolo, 18, 6},
        {"fontNormale", f->fontNormale, 20, 8},
        {"fontGrande", f->fontGrande, 50, 15},
        {"fontEnorme", f->fontEnorme, 90, 35},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.font.family(), "Times New Roman");
        EXPECT_EQ(c.font.weight(), QFont::Normal);
        EXPECT_FALSE(c.font.italic() || c.font.underline() || c.font.strikeOut());
        // L'altezza e' quella della cella: ascesa piu' discesa.
        const QFontMetrics m(c.font);
        // One pixel of slack absorbs the rounding of ascent and descent.
        EXPECT_NEAR(m.height(), c.altezza, 1);
        // Times New Roman ha le cifre larghe mezzo em e una larghezza media di
        // 821/2048 em: con la larghezza media chiesta una cifra e' larga
        // larghezza * 1024 / 821.
        const double cifra = QFontMetricsF(c.font).horizontalAdvance("0123456789") / 10;
        // For fontNormale, 8 * 1024 / 821 is about 9.98 pixels per digit, with a tolerance of 5
        // per cent, about half a pixel.
        EXPECT_NEAR(cifra, c.larghezza * 1024.0 / 821.0, 0.05 * c.larghezza * 1024.0 / 821.0);
        // Una faccia con le grazie: Liberation Serif ne fa le veci.
        EXPECT_TRUE(QFontInfo(c.font).family().contains("Serif") ||
                    QFontInfo(c.font).family() == "Times New Roman")
            << QFontInfo(c.font).family().toStdString();
    }
}

TEST_F(Cornice, DueRigheInVentiVentiEVentiSessanta) {
    // Reported before the window exists: the window must pick the values up from the registry when
    // it opens.
    cornice->ImpostaAvanzamento(0, numeroGrande(1000001), numeroGrande(2000000), numeroGrande(2001));
    cornice->CmAvanzamento();
    FAvanzamento* f = cliente->FinestraAvanzamento();
    ASSERT_NE(f, nullptr);
    f->resize(600, 300);
    Svuota();
    const QImage img = Disegno(f);
    const QRgb sfondo = Sfondo(f);
    const QFontMetrics m(f->fontNormale);

    // The bands meet at y = 40, halfway between the two starting points: rows 0 to 39 can hold
    // only the first line, rows 40 to 99 the second.
    const QRect prima = Inchiostro(img, sfondo, QRect(0, 0, img.width(), 40));
    const QRect seconda = Inchiostro(img, sfondo, QRect(0, 40, img.width(), 60));
    ASSERT_FALSE(prima.isNull());
    ASSERT_FALSE(seconda.isNull());
    // L'angolo in alto a sinistra del testo sta nel punto: l'inchiostro comincia
    // sotto y e a destra di x, e nella prima riga dopo i tre spazi.
    EXPECT_GE(prima.top(), 20);
    EXPECT_LT(prima.top(), 20 + m.ascent());
    EXPECT_LT(prima.bottom(), 20 + m.height());
    // The pixel of slack is for antialiasing, which may tint the column just before the letter.
    EXPECT_GE(prima.left(), 20 + m.horizontalAdvance("   ") - 1);
    EXPECT_LT(prima.left(), 20 + m.horizontalAdvance("   A"));
    EXPECT_GE(seconda.top(), 60);
    EXPECT_LT(seconda.top(), 60 + m.ascent());
    EXPECT_LT(seconda.bottom(), 60 + m.height());
    EXPECT_GE(seconda.left(), 20);
    EXPECT_LT(seconda.left(), 20 + m.horizontalAdvance("I"));
    // Niente altro nell'area.
    EXPECT_TRUE(Inchiostro(img, sfondo, QRect(0, 0, img.width(), 20)).isNull());
    // The strip between the two lines: with a cell 20 high it starts at 40 and covers the 20 rows
    // up to 59.
    EXPECT_TRUE(Inchiostro(img, sfondo, QRect(0, 20 + m.height(), img.width(), 60 - 20 - m.height())).isNull());
    // The height runs past the bottom on purpose; Inchiostro cuts the zone to the image.
    EXPECT_TRUE(Inchiostro(img, sfondo, QRect(0, 60 + m.height(), img.width(), img.height())).isNull());
    // E sono proprio quelle due righe, in quel font.
    EXPECT_EQ(PixelDiversi(img, Riferimento(f, cornice->Registro()->Leggi(), img.size())), 0);
}

TEST_F(Cornice, PrimaDiOgniResocontoTuttiZero) {
    cornice->CmAvanzamento();
    FAvanzamento* f = cliente->FinestraAvanzamento();
    ASSERT_NE(f, nullptr);
    Svuota();
    const QImage img = Disegno(f);
    EXPECT_EQ(PixelDiversi(img, Riferimento(f, ValoriAvanzamento{}, img.size())), 0);
}

TEST_F(Cornice, LaDimensioneNonSpostaLeRighe) {
    cornice->ImpostaAvanzamento(0, numeroGrande(0), numeroGrande(1000000), numeroGrande(5000));
    cornice->CmAvanzamento();
    FAvanzamento* f = cliente->FinestraAvanzamento();
    ASSERT_NE(f, nullptr);
    f->resize(700, 400);
    Svuota();
    const QImage grande = Disegno(f);
    f->resize(160, 110);
    Svuota();
    const QImage piccola = Disegno(f);
    // Without a real shrink the comparison below would match an image with itself and prove
    // nothing.
    ASSERT_LT(piccola.width(), grande.width());
    const QRect comune(QPoint(0, 0), piccola.size());
    // Only the top left corner common to both sizes is compared: lines that were centred, wrapped
    // or scaled to the window would differ there.
    EXPECT_EQ(PixelDiversi(piccola, grande.copy(comune)), 0);
    // Two blank images would also be equal, so the second line must still show some ink.
    EXPECT_FALSE(Inchiostro(piccola, Sfondo(f), QRect(0, 60, piccola.width(), 20)).isNull());
}

TEST_F(Cornice, AprireSostituisceChiudereToglie) {
    cornice->CmAvanzamento();
    // QPointer becomes null when its object is destroyed, so the test can ask about the old window
    // without touching freed memory.
    QPointer<FAvanzamento> prima = cliente->FinestraAvanzamento();
    ASSERT_FALSE(prima.isNull());
    EXPECT_EQ(cliente->activeSubWindow(), prima.data());
    EXPECT_EQ(cliente->subWindowList().size(), 1);

    // No Svuota between this call and the check: a deletion left to the event loop would still
    // show the old window alive.
    cornice->CmAvanzamento();
    // La vecchia se ne va subito, non a ciclo finito.
    EXPECT_TRUE(prima.isNull());
    QPointer<FAvanzamento> seconda = cliente->FinestraAvanzamento();
    ASSERT_FALSE(seconda.isNull());
    EXPECT_EQ(cliente->subWindowList().size(), 1);
    EXPECT_EQ(cliente->activeSubWindow(), seconda.data());
    EXPECT_TRUE(seconda->isVisible());

    // Tipi diversi da 1: nulla.
    cliente->ApriFinestra("Avanzamento", 2, *cornice->Registro());
    cliente->ChiudiFinestra(2);
    cliente->ChiudiFinestra(0);
    EXPECT_EQ(cliente->FinestraAvanzamento(), seconda.data());
    EXPECT_EQ(cliente->subWindowList().size(), 1);

    cliente->ChiudiFinestra(1);
    EXPECT_TRUE(seconda.isNull());
    EXPECT_EQ(cliente->FinestraAvanzamento(), nullptr);
    EXPECT_TRUE(cliente->subWindowList().isEmpty());
    cliente->ChiudiFinestra(1);  // gia' chiusa: nulla
    // Now with no window open: an unknown type must not create one either.
    cliente->ApriFinestra("Avanzamento", 7, *cornice->Registro());
    EXPECT_EQ(cliente->FinestraAvanzamento(), nullptr);
}

TEST_F(Cornice, IlClienteLaDimenticaComunqueSeNeVada) {
    struct Modo {
        const char* nome;
        std::function<void(DMDIClient*, FAvanzamento*)> chiudi;
    };
    // The ways differ in timing: close() on a window with WA_DeleteOnClose defers the deletion,
    // while delete acts at once. The client must forget the window in both cases.
    const Modo modi[] = {
        {"pulsante di chiusura", [](DMDIClient*, FAvanzamento* f) { f->close(); }},
        {"comando MDI chiudi attiva", [](DMDIClient* c, FAvanzamento*) { c->closeActiveSubWindow(); }},
        {"comando MDI chiudi tutte", [](DMDIClient* c, FAvanzamento*) { c->closeAllSubWindows(); }},
        {"ChiudiFinestra", [](DMDIClient* c, FAvanzamento*) { c->ChiudiFinestra(1); }},
        {"distrutta", [](DMDIClient*, FAvanzamento* f) { delete f; }},
    };
    for (const Modo& m : modi) {
        SCOPED_TRACE(m.nome);
        // Each turn opens a new window, so it also proves that the client can start again after
        // the previous way of closing.
        cornice->CmAvanzamento();
        QPointer<FAvanzamento> f = cliente->FinestraAvanzamento();
        ASSERT_FALSE(f.isNull());
        Svuota();
        m.chiudi(cliente, f.data());
        Svuota();
        EXPECT_TRUE(f.isNull());
        EXPECT_EQ(cliente->FinestraAvanzamento(), nullptr);
        EXPECT_TRUE(cliente->subWindowList().isEmpty());
    }
}

TEST_F(Cornice, RichiesteFinoAlDisegnoServiteDaUnDisegno) {
    cornice->CmAvanzamento();
    FAvanzamento* f = cliente->FinestraAvanzamento();
    ASSERT_NE(f, nullptr);
    Svuota();
    // Qt delivers a call queued for an object as a MetaCall event, so this counts the redraw
    // requests that reach the client. The counters start after Svuota, or the events of the
    // opening would be included.
    ContaEventi richieste(cliente, QEvent::MetaCall);
    ContaEventi disegni(f->Area()->viewport(), QEvent::Paint);
    auto registro = cornice->Registro();
    std::vector<std::thread> thread;
    for (int t = 0; t < 3; ++t)
        thread.emplace_back([registro, t] {
            // Every thread ends on 500 * 1000 + 1 = 500001, so the final value is the same
            // whichever thread reports last.
            for (int i = 1; i <= 500; ++i)
                registro->ImpostaAvanzamento(t, numeroGrande(1000001), numeroGrande(2000000),
                                             numeroGrande(i * 1000 + 1));
        });
    // The join does not serve the event queue, so whatever the threads asked for is still waiting
    // when the count is read.
    for (auto& t : thread) t.join();
    // Nessun disegno sui thread di lavoro.
    EXPECT_EQ(disegni.conteggio, 0);
    Svuota();
    // 1500 reports, one request and one paint: while a request is pending, further reports add no
    // other.
    EXPECT_EQ(richieste.conteggio, 1);
    EXPECT_EQ(disegni.conteggio, 1);
    EXPECT_EQ(cornice->Registro()->Leggi().avanzamento, 500001);
}

TEST_F(Cornice, ResocontiAFinestraChiusaPoiRiaperta) {
    cornice->CmAvanzamento();
    ASSERT_NE(cliente->FinestraAvanzamento(), nullptr);
    cliente->FinestraAvanzamento()->close();
    Svuota();
    ASSERT_EQ(cliente->FinestraAvanzamento(), nullptr);

    ContaEventi richieste(cliente, QEvent::MetaCall);
    auto registro = cornice->Registro();
    // The last report is 200 * 1000 + 1 = 200001, the value the reopened window must show.
    std::thread([registro] {
        for (int i = 1; i <= 200; ++i)
            registro->ImpostaAvanzamento(0, numeroGrande(2000001), numeroGrande(3000000),
                                         numeroGrande(i * 1000 + 1));
    }).join();
    Svuota();
    // With no window to redraw, reports must not queue anything for the client.
    EXPECT_EQ(richieste.conteggio, 0);

    cornice->CmAvanzamento();
    FAvanzamento* f = cliente->FinestraAvanzamento();
    ASSERT_NE(f, nullptr);
    Svuota();
    const QImage img = Disegno(f);
    EXPECT_EQ(PixelDiversi(img, Riferimento(f, Valori(2000001, 3000000, 200001), img.size())), 0);
}

TEST_F(Cornice, ResocontiDaPiuThreadMentreLaFinestraVaEViene) {
    auto registro = cornice->Registro();
    std::atomic<bool> basta{false};
    std::atomic<long> resoconti{0};
    std::vector<std::thread> thread;
    for (int t = 0; t < 4; ++t)
        thread.emplace_back([registro, t, &basta, &resoconti] {
            for (int i = 0; !basta.load(); ++i) {
                // Start and end both follow from t, so a mix of two threads' reports can be
                // recognised: for t = 3 the interval is 3000001 - 4000000.
                const numeroGrande inizio(t * 1000000 + 1);
                registro->ImpostaAvanzamento(t, inizio, inizio + 999999, numeroGrande(i % 1000000));
                resoconti.fetch_add(1);
            }
        });
    for (int giro = 0; giro < 150; ++giro) {
        switch (giro % 4) {
        case 0: cornice->CmAvanzamento(); break;  // sostituisce
        case 1:
            if (auto* f = cliente->FinestraAvanzamento()) f->close();
            break;
        case 2: cornice->CmAvanzamento(); break;
        case 3: cliente->ChiudiFinestra(1); break;
        }
        // Serves the requests queued by the threads, some of which may concern a window closed in
        // this same turn.
        QCoreApplication::processEvents();
        if (auto* f = cliente->FinestraAvanzamento()) (void)Disegno(f);
    }
    // La cornice si chiude e poi sparisce con i thread ancora al lavoro.
    cornice->CmAvanzamento();
    cornice->close();
    EXPECT_TRUE(registro->Chiuso());
    // Taken once the registry is closed: from here on it must stay as it is, though the threads go
    // on reporting.
    const ValoriAvanzamento dopo = registro->Leggi();
    const long contatiAllaChiusura = resoconti.load();
    // The threads work on their own copy of registro and never touch the frame, so it can be
    // destroyed under them. The wait that follows lets 1000 more reports through, so that reports
    // made after the closing are really exercised.
    ambiente::Applicazione()->ImpostaFinestraPrincipale(nullptr);
    while (resoconti.load() < contatiAllaChiusura + 1000) std::this_thread::yield();
    basta = true;
    // The threads hold references to basta and resoconti, locals of this test, and must end before
    // it returns.
    for (auto& t : thread) t.join();
    Svuota();
    // Dopo la chiusura i resoconti non cambiano nulla.
    const ValoriAvanzamento fine = registro->Leggi();
    EXPECT_EQ(fine.numeroIntervallo, dopo.numeroIntervallo);
    EXPECT_EQ(fine.avanzamento, dopo.avanzamento);
    // I valori restano quelli di un resoconto intero, mai un misto.
    EXPECT_EQ(fine.fineIntervallo, fine.inizioIntervallo + 999999);
    // Ties the interval number to its start as well: number 2 must go with 2000001.
    EXPECT_EQ(fine.inizioIntervallo, numeroGrande(fine.numeroIntervallo * 1000000 + 1));
}
