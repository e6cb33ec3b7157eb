// Il registro dell'avanzamento condiviso fra la cornice e le corse.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "Attese.h"
#include "RegistroAvanzamento.h"

namespace {

// Reduces a numeroGrande to a plain 64-bit integer, so that the checks compare and print ordinary
// numbers.
int64_t V(const numeroGrande& n) { return n.Intero64(); }

// Come la cornice: i valori nel registro, poi `ridisegno`.
template <class F>
void Inoltra(RegistroAvanzamento& r, F ridisegno) {
    // The hook keeps a reference to the registry, so the registry must outlive it. `ridisegno` is
    // copied into the hook, hence the tests capture their counters by reference. Memorizza comes
    // first so that a redraw reading the registry finds the new report.
    r.ImpostaInoltro([&r, ridisegno](int n, numeroGrande a, numeroGrande b, numeroGrande c) mutable {
        r.Memorizza({n, a, b, c});
        ridisegno();
    });
}

TEST(RegistroAvanzamento, PrimaDiOgniResocontoTuttoZero) {
    // Zero in numeroIntervallo also serves LetturaSempreCoerenteConMoltiThread as the sign that no
    // report has arrived yet.
    RegistroAvanzamento r;
    ValoriAvanzamento v = r.Leggi();
    EXPECT_EQ(v.numeroIntervallo, 0);
    EXPECT_EQ(V(v.inizioIntervallo), 0);
    EXPECT_EQ(V(v.fineIntervallo), 0);
    EXPECT_EQ(V(v.avanzamento), 0);
    EXPECT_FALSE(r.Chiuso());
}

TEST(RegistroAvanzamento, OgniResocontoSostituisceIQuattroValoriEChiedeUnRidisegno) {
    RegistroAvanzamento r;
    // A report made before any hook is installed must do no harm and leave no trace in the count:
    // three reports are made, but only two redraws are expected at the end.
    r.ImpostaAvanzamento(1, numeroGrande(5), numeroGrande(6), numeroGrande(7));  // nessun aggancio
    int ridisegni = 0;
    Inoltra(r, [&] { ++ridisegni; });
    r.ImpostaAvanzamento(3, numeroGrande(0), numeroGrande(1000000), numeroGrande(1000));
    r.ImpostaAvanzamento(4, numeroGrande::Da64(1000001), numeroGrande::Da64(2000000), numeroGrande(2001));
    ValoriAvanzamento v = r.Leggi();
    EXPECT_EQ(v.numeroIntervallo, 4);
    EXPECT_EQ(V(v.inizioIntervallo), 1000001);
    EXPECT_EQ(V(v.fineIntervallo), 2000000);
    EXPECT_EQ(V(v.avanzamento), 2001);
    EXPECT_EQ(ridisegni, 2);
}

TEST(RegistroAvanzamento, DopoChiudiNienteCambiaENessunAggancioSiChiama) {
    RegistroAvanzamento r;
    // One report and one end of run go through before Chiudi, so both counters stand at 1.
    // Whatever is tried after it must leave them there.
    int ridisegni = 0, fini = 0;
    Inoltra(r, [&] { ++ridisegni; });
    r.ImpostaAvvisoFine([&](const FineCorsa&) { ++fini; });
    r.ImpostaAvanzamento(2, numeroGrande(10), numeroGrande(20), numeroGrande(30));
    r.FineEsecuzione({2, Esito::Fatto, numeroGrande(10), {}});
    r.Chiudi();
    EXPECT_TRUE(r.Chiuso());

    r.ImpostaAvanzamento(9, numeroGrande(90), numeroGrande(91), numeroGrande(92));
    r.FineEsecuzione({9, Esito::Fatto, numeroGrande(90), {}});
    // A hook installed after the close must stay silent as well. Adding 100 instead of 1 tells in
    // a failure which hook ran: the new one would give 101, the old one 2.
    Inoltra(r, [&] { ridisegni += 100; });
    r.ImpostaAvanzamento(9, numeroGrande(90), numeroGrande(91), numeroGrande(92));

    ValoriAvanzamento v = r.Leggi();  // i valori dell'ultimo resoconto accettato restano
    EXPECT_EQ(v.numeroIntervallo, 2);
    EXPECT_EQ(V(v.inizioIntervallo), 10);
    EXPECT_EQ(V(v.fineIntervallo), 20);
    EXPECT_EQ(V(v.avanzamento), 30);
    EXPECT_EQ(ridisegni, 1);
    EXPECT_EQ(fini, 1);
}

TEST(RegistroAvanzamento, AvvisoFineRiceveIValoriDellaCorsa) {
    RegistroAvanzamento r;
    // The starting values differ from those sent below, so a hook that is not called, or that
    // skips a field, makes the comparisons fail.
    int numero = -1;
    Esito esito = Esito::InCorso;
    int64_t inizio = -1;
    Motivo motivo;
    r.ImpostaAvvisoFine([&](const FineCorsa& f) {
        numero = f.numeroIntervallo;
        esito = f.esito;
        inizio = V(f.inizioIntervallo);
        motivo = f.motivo;
    });
    const Motivo perche = motivi::File{Azione::Scrivere, "numeriPrimi3000001.txt", EIO};
    r.FineEsecuzione({7, Esito::FuoriIntervallo, numeroGrande::Da64(3000001), perche});
    EXPECT_EQ(numero, 7);
    EXPECT_EQ(esito, Esito::FuoriIntervallo);
    EXPECT_EQ(inizio, 3000001);
    EXPECT_EQ(motivo, perche);
}

// Chiudi torna solo quando l'aggancio in volo e' finito, e dopo non ne
// parte nessun altro.
TEST(RegistroAvanzamento, ChiudiAspettaLAggancioInVolo) {
    // The first hook is held open on a promise while one thread calls Chiudi and another reports.
    // `passo` hands out increasing numbers, so the order of events can be read afterwards: the end
    // of the hook must draw 0 and the return of Chiudi 1.
    RegistroAvanzamento r;
    std::promise<void> entrato, rilascia;
    std::shared_future<void> via = rilascia.get_future().share();
    std::atomic<int> passo{0};
    std::atomic<int> agganciFiniti{0};
    std::atomic<int> fineAggancio{-1}, ritornoChiudi{-1};
    bool primo = true;
    Inoltra(r, [&] {
        if (primo) {
            primo = false;
            entrato.set_value();
            via.wait();
            fineAggancio = passo++;
        }
        ++agganciFiniti;
    });
    std::thread corsa([&] { r.ImpostaAvanzamento(1, numeroGrande(1), numeroGrande(2), numeroGrande(3)); });
    // Waits until the hook is really running. If the closing thread started earlier, Chiudi could
    // run first and find nothing to wait for.
    entrato.get_future().wait();
    // The kernel thread ids let the test ask whether each thread is blocked, instead of sleeping
    // for a time and hoping that it is.
    std::atomic<pid_t> threadChiusura{0}, threadSeconda{0};
    std::atomic<bool> secondaFinita{false};
    std::thread chiusura([&] {
        threadChiusura = gettid();
        r.Chiudi();
        ritornoChiudi = passo++;
    });
    // Una seconda corsa riferisce mentre Chiudi aspetta: non deve passare dopo.
    std::thread seconda([&] {
        threadSeconda = gettid();
        r.ImpostaAvanzamento(2, numeroGrande(4), numeroGrande(5), numeroGrande(6));
        secondaFinita = true;
    });
    // Chiudi e la seconda corsa sono fermi ad aspettare, o finiti.
    EXPECT_TRUE(attese::Entro([&] {
        // Each thread may be either blocked or done. A Chiudi that returned too early therefore
        // ends the wait too, and the check that follows reports it.
        return (ritornoChiudi != -1 || attese::ThreadInAttesa(threadChiusura)) &&
               (secondaFinita || attese::ThreadInAttesa(threadSeconda));
    })) << "Chiudi o la seconda corsa non si fermano";
    // Not an ASSERT: leaving the test here would destroy threads still joinable, which ends the
    // process, and the hook would never be released.
    EXPECT_EQ(ritornoChiudi.load(), -1) << "Chiudi e' tornato con un aggancio in corso";
    rilascia.set_value();
    corsa.join();
    chiusura.join();
    seconda.join();
    EXPECT_EQ(fineAggancio.load(), 0);
    EXPECT_EQ(ritornoChiudi.load(), 1);
    EXPECT_TRUE(r.Chiuso());
    // La seconda corsa o e' passata prima di Chiudi, o non ha fatto nulla.
    ValoriAvanzamento v = r.Leggi();
    // If the second report got through, the registry shows interval 2 and two hooks have finished.
    // If Chiudi came before it, interval 1 remains and only the first hook has run.
    EXPECT_EQ(agganciFiniti.load(), v.numeroIntervallo == 2 ? 2 : 1);
    const int dopo = agganciFiniti.load();
    r.ImpostaAvanzamento(3, numeroGrande(7), numeroGrande(8), numeroGrande(9));
    EXPECT_EQ(agganciFiniti.load(), dopo);
}

// Molti thread riferiscono mentre un altro legge: ogni lettura e' un
// resoconto intero, mai un misto di due.
TEST(RegistroAvanzamento, LetturaSempreCoerenteConMoltiThread) {
    RegistroAvanzamento r;
    std::atomic<long> ridisegni{0};
    Inoltra(r, [&] { ++ridisegni; });
    std::atomic<bool> fine{false}, lettoreInCorsa{false};
    constexpr int THREAD = 4, RESOCONTI = 20000;
    long letture = 0, incoerenti = 0;
    // Il lettore parte per primo: su una macchina carica potrebbe non
    // arrivare a leggere prima che le corse finiscano.
    std::thread lettore([&] {
        // The body runs before `fine` is tested, so there is at least one reading however quickly
        // the writers finish.
        do {
            ValoriAvanzamento v = r.Leggi();
            ++letture;
            lettoreInCorsa = true;
            // In a do-while, `continue` jumps to the condition, so the loop can still stop on
            // `fine`. The writers are numbered from 1, which leaves 0 free to mean no report.
            if (v.numeroIntervallo == 0) continue;
            int64_t base = V(v.inizioIntervallo);
            // The other fields can all be derived from the start, so a mix of two reports shows
            // up. For thread 2 and i = 3 the start is 2000000003000: divided by 10^12 it gives 2,
            // the end is 2000001002999 and the progress 3000 + 2 = 3002.
            bool ok = base / 1000000000000LL == v.numeroIntervallo && V(v.fineIntervallo) == base + 999999 &&
                      V(v.avanzamento) == base % 1000000 + v.numeroIntervallo;
            if (!ok) ++incoerenti;
        } while (!fine.load());
    });
    while (!lettoreInCorsa) std::this_thread::yield();
    std::vector<std::thread> corse;
    for (int t = 1; t <= THREAD; ++t)
        corse.emplace_back([&r, t] {
            for (int i = 0; i < RESOCONTI; ++i) {
                // Valori oltre 10^8, cosi' anche le parti alte cambiano.
                int64_t base = int64_t(t) * 1000000000000LL + int64_t(i) * 1000;
                r.ImpostaAvanzamento(t, numeroGrande::Da64(base), numeroGrande::Da64(base + 999999),
                                     numeroGrande::Da64(base % 1000000 + t));
            }
        });
    // The writers are joined before `fine` is set, so the reader keeps reading for as long as
    // reports are being made.
    for (auto& c : corse) c.join();
    fine = true;
    lettore.join();
    EXPECT_EQ(incoerenti, 0);
    EXPECT_GT(letture, 0);
    // No redraw may be lost or merged: 4 threads with 20000 reports each give 80000.
    EXPECT_EQ(ridisegni.load(), long(THREAD) * RESOCONTI);
}

}  // namespace
