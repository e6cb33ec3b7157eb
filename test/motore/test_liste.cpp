// Le operazioni sulle liste e i loro nodi. Il crivello della pagina, che
// cancella multipli o divide, si confronta con la divisione di prova numero
// per numero sugli interi nativi.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <unordered_map>

#include "NumeriPrimi.h"
#include "Riferimento.h"
#include "RiferimentoCrivello.h"

using riferimento::Libera;
using riferimento::Lista;
using riferimento::Nodi;
using riferimento::Valori;

namespace {

std::vector<int64_t> Primi(int64_t a, int64_t b) {
    std::vector<int64_t> v;
    for (uint64_t p : riferimento::PrimiTra(uint64_t(a), uint64_t(b))) v.push_back(int64_t(p));
    return v;
}

std::vector<int64_t> Consecutivi(int64_t a, int64_t b) {
    std::vector<int64_t> v;
    for (int64_t x = a; x <= b; ++x) v.push_back(x);
    return v;
}

// Un caso: la lista dei primi, la pagina, la fine data, la modalita'.
struct Caso {
    std::vector<int64_t> primi;
    std::vector<int64_t> pagina;
    int64_t fine;
    unsigned char estendi;
};

// Crivella il caso e lo confronta con la divisione di prova: valori, coda
// e nodi (i superstiti e gli spostati devono essere nodi della pagina).
void Confronta(const Caso& c) {
    SCOPED_TRACE(::testing::Message() << "pagina " << (c.pagina.empty() ? -1 : c.pagina.front())
                                      << ".." << (c.pagina.empty() ? -1 : c.pagina.back())
                                      << " primi " << c.primi.size() << " fine " << c.fine
                                      << " estendi " << int(c.estendi));
    const riferimento::Crivellata attesa = riferimento::CrivellaPerProva(c.primi, c.pagina, c.fine, c.estendi == 1);

    _myElement* coda = nullptr;
    _myElement* testa = Lista(c.primi, &coda);
    _myElement* pagina = Lista(c.pagina);
    std::unordered_map<const _myElement*, int64_t> prima;
    for (const _myElement* e : Nodi(pagina)) prima[e] = e->valore.Intero64();
    numeroGrande fine = numeroGrande::Da64(c.fine);
    NumeriPrimi::CrivellaPagina(&testa, &coda, &pagina, &fine, c.estendi);

    EXPECT_EQ(Valori(testa), attesa.lista);
    EXPECT_EQ(Valori(pagina), attesa.pagina);
    EXPECT_EQ(coda ? coda->valore.Intero64() : -1, attesa.lista.empty() ? -1 : attesa.lista.back());
    if (coda) {
        EXPECT_EQ(coda->successivo, nullptr);
    }
    EXPECT_EQ(fine.Intero64(), c.fine);

    // Ogni superstite e ogni spostato e' un nodo della pagina di prima.
    auto originale = [&](const _myElement* e) {
        auto it = prima.find(e);
        return it != prima.end() && it->second == e->valore.Intero64();
    };
    for (const _myElement* e : Nodi(pagina)) EXPECT_TRUE(originale(e));
    const auto lista = Nodi(testa);
    for (size_t i = c.primi.size(); i < lista.size(); ++i) EXPECT_TRUE(originale(lista[i]));

    Libera(testa);
    Libera(pagina);
}

}  // namespace

TEST(CreaPagina, NumeriConsecutiviDalPrimoAllUltimo) {
    struct {
        int64_t primo, ultimo;
    } casi[] = {{3, 1000}, {5, 5}, {0, 3}, {99999990, 100000010}, {1000000000000000, 1000000000001000},
                {214748364799998999, 214748364799999999}};
    for (auto c : casi) {
        _myElement* pagina = nullptr;
        NumeriPrimi::CreaPagina(numeroGrande::Da64(c.primo), numeroGrande::Da64(c.ultimo), &pagina);
        auto v = Valori(pagina);
        EXPECT_EQ(v, Consecutivi(c.primo, c.ultimo)) << c.primo;
        for (const _myElement* e : Nodi(pagina)) EXPECT_TRUE(e->valore.Normalizzato());
        Libera(pagina);
    }
}

TEST(CreaPagina, UnNumeroSoloEUnNodoSenzaSeguito) {
    _myElement* pagina = nullptr;
    NumeriPrimi::CreaPagina(numeroGrande(7), numeroGrande(7), &pagina);
    ASSERT_NE(pagina, nullptr);
    EXPECT_EQ(pagina->valore.Intero64(), 7);
    EXPECT_EQ(pagina->successivo, nullptr);
    Libera(pagina);
    // Con il primo oltre l'ultimo resta il primo nodo, come da algoritmo.
    NumeriPrimi::CreaPagina(numeroGrande(9), numeroGrande(4), &pagina);
    EXPECT_EQ(Valori(pagina), std::vector<int64_t>{9});
    Libera(pagina);
}

TEST(AccodaPagina, CasiDellaLista) {
    // Pagina vuota: niente cambia.
    _myElement* coda = nullptr;
    _myElement* testa = Lista({2, 3, 5}, &coda);
    _myElement* const codaPrima = coda;
    _myElement* pagina = nullptr;
    NumeriPrimi::AccodaPagina(&testa, &coda, &pagina);
    EXPECT_EQ(Valori(testa), (std::vector<int64_t>{2, 3, 5}));
    EXPECT_EQ(coda, codaPrima);

    // Pagina in fondo: la coda arriva all'ultimo nodo, la pagina resta al primo.
    pagina = Lista({7, 11, 13});
    _myElement* const primoPagina = pagina;
    NumeriPrimi::AccodaPagina(&testa, &coda, &pagina);
    EXPECT_EQ(Valori(testa), (std::vector<int64_t>{2, 3, 5, 7, 11, 13}));
    EXPECT_EQ(coda->valore.Intero64(), 13);
    EXPECT_EQ(pagina, primoPagina);
    NumeriPrimi::LiberaLista(testa);

    // Lista vuota: la pagina diventa la lista.
    testa = coda = nullptr;
    pagina = Lista({17});
    NumeriPrimi::AccodaPagina(&testa, &coda, &pagina);
    EXPECT_EQ(testa, pagina);
    EXPECT_EQ(coda, pagina);
    NumeriPrimi::LiberaLista(testa);
    NumeriPrimi::LiberaLista(nullptr);
}

// La prima pagina dei primi base: 3..1000 con la sola lista {2}.
TEST(CrivellaPagina, PrimaPaginaDeiPrimiBase) {
    const riferimento::Crivellata attesa = riferimento::CrivellaPerProva({2}, Consecutivi(3, 1000), 1000, true);
    // 37 entra nella lista ma e' gia' oltre il limite 32: non divide.
    EXPECT_EQ(attesa.rimossi, (riferimento::Rimossi{{2, 499}, {3, 166}, {5, 66}, {7, 37}, {11, 20}, {13, 16},
                                                    {17, 10}, {19, 8}, {23, 6}, {29, 2}, {31, 1}}));
    EXPECT_EQ(attesa.lista, Primi(2, 37));

    _myElement* coda = nullptr;
    _myElement* testa = Lista({2}, &coda);
    _myElement* pagina = nullptr;
    NumeriPrimi::CreaPagina(numeroGrande(3), numeroGrande(1000), &pagina);
    numeroGrande fine(1000);
    NumeriPrimi::CrivellaPagina(&testa, &coda, &pagina, &fine, 1);
    EXPECT_EQ(Valori(testa), Primi(2, 37));
    EXPECT_EQ(coda->valore.Intero64(), 37);
    EXPECT_EQ(Valori(pagina), Primi(41, 997));
    EXPECT_EQ(Valori(pagina).size(), 156u);
    EXPECT_EQ(Valori(pagina), attesa.pagina);

    NumeriPrimi::AccodaPagina(&testa, &coda, &pagina);
    EXPECT_EQ(Valori(testa).size(), 168u);
    EXPECT_EQ(coda->valore.Intero64(), 997);
    Libera(testa);
}

// Rimedio: un numero della pagina uguale al suo divisore resta. Con la
// regola di toglierlo, da 6 in poi si perderebbero 7..31.
TEST(CrivellaPagina, IlNumeroUgualeAlDivisoreResta) {
    for (unsigned char estendi : {0, 1}) {
        _myElement* coda = nullptr;
        _myElement* testa = Lista(Primi(2, 1000), &coda);
        _myElement* pagina = Lista(Consecutivi(6, 1000));
        numeroGrande fine(1000);
        NumeriPrimi::CrivellaPagina(&testa, &coda, &pagina, &fine, estendi);
        EXPECT_EQ(Valori(pagina), Primi(6, 1000));
        EXPECT_EQ(Valori(testa), Primi(2, 1000));
        Libera(testa);
        Libera(pagina);
    }
    Confronta({Primi(2, 1000), Consecutivi(6, 1000), 1000, 0});
    Confronta({{2, 3, 5, 7}, Consecutivi(2, 60), 60, 0});
}

TEST(CrivellaPagina, CasiLimite) {
    const Caso casi[] = {
        // Fine sotto 4: limite al massimo 2, nulla si divide.
        {{2, 3}, {0, 1, 2, 3}, 3, 0},
        {{2, 3}, {2, 3}, 3, 1},
        {{2}, {1}, 1, 1},
        // Lista vuota: la pagina resta com'e', anche nei primi base.
        {{}, Consecutivi(3, 1000), 1000, 0},
        {{}, Consecutivi(3, 1000), 1000, 1},
        // Pagine di un numero.
        {{2}, {4}, 4, 0},
        {{2}, {2}, 4, 0},
        {{2}, {9}, 9, 1},
        {{2, 3}, {9}, 9, 1},
        {{2, 3, 5, 7}, {1000003}, 1000003, 0},
        {Primi(2, 1000), {1000001}, 1000001, 0},
        // Lo zero e' multiplo di tutto; l'uno di nessuno.
        {{2, 3}, Consecutivi(0, 10), 10, 0},
        {{2, 3}, Consecutivi(0, 10), 10, 1},
        // Pagina svuotata nei primi base: niente si sposta.
        {{2}, {4, 6, 8}, 8, 1},
        // Liste parziali, con buchi o che non partono da 2.
        {{3, 7}, Consecutivi(3, 200), 200, 1},
        {{5}, Consecutivi(2, 100), 100, 1},
        {{11, 13, 1009}, Consecutivi(1000, 2000), 2000, 0},
        // Una lista con un composto e un divisore oltre il limite.
        {{2, 9, 100}, Consecutivi(1, 120), 120, 1},
        {{1}, Consecutivi(1, 20), 20, 0},
        // Un divisore uguale al limite, radice di 24 piu' uno, non divide.
        {{2, 3, 5}, {10, 25, 35}, 24, 0},
        {{5}, Consecutivi(10, 40), 24, 1},
        // Fine diversa dall'ultimo numero della pagina.
        {Primi(2, 100), Consecutivi(1000, 1100), 50, 0},
        {Primi(2, 100), Consecutivi(1000, 1100), 10000, 1},
        // Pagine che non sono numeri consecutivi.
        {Primi(2, 50), {10, 15, 21, 49, 97, 121, 169}, 200, 0},
        {{2}, {9, 25, 27, 35, 49, 77}, 100, 1},
        {{2, 3}, {5, 5, 25}, 30, 1},
        // In cima ai numeri.
        {{2, 3, 5, 7, 11, 13}, Consecutivi(214748364799998999, 214748364799999999), 214748364799999999,
         0},
        {{2, 3}, Consecutivi(99999990, 100000020), 100000020, 1},
    };
    for (const Caso& c : casi) Confronta(c);
}

// Pagine a caso, liste a caso: prefissi dei primi, sottoinsiemi, liste che
// partono oltre 2, con e senza estensione, a inizi piccoli e grandi. Un giro
// su due anche la stessa pagina con dei buchi e qualche doppione, che non
// si crivella cancellando ma dividendo.
TEST(CrivellaPagina, DifferenzialeCasuale) {
    std::mt19937_64 caso(20260501), buchi(20260502);
    const std::vector<int64_t> piccoli = Primi(2, 20000);
    const int64_t inizi[] = {0, 2, 1000, 1000000, 1000000000, 1000000000000, 1002003004005006,
                             214748364799000000};
    for (int giro = 0; giro < 400; ++giro) {
        const int64_t zona = inizi[caso() % std::size(inizi)];
        const int64_t a = zona + int64_t(caso() % 100000);
        const int64_t lun = 1 + int64_t(caso() % (caso() % 4 == 0 ? 3 : 1200));
        const int64_t b = a + lun - 1;
        Caso c;
        c.pagina = Consecutivi(a, b);
        c.estendi = (caso() % 2);
        switch (caso() % 4) {
            case 0: c.fine = b; break;
            case 1: c.fine = b + int64_t(caso() % 5000); break;
            case 2: c.fine = std::max<int64_t>(0, b - int64_t(caso() % 2000)); break;
            default: c.fine = int64_t(caso() % 3000000); break;
        }
        // Liste corte in alto, dove ogni numero costa una divisione per divisore.
        const size_t massimo = zona >= 1000000000000 ? 150 : piccoli.size();
        switch (caso() % 4) {
            case 0: {  // un prefisso
                size_t n = caso() % (massimo + 1);
                c.primi.assign(piccoli.begin(), piccoli.begin() + n);
                break;
            }
            case 1: {  // un sottoinsieme
                for (size_t i = 0; i < massimo && c.primi.size() < 300; ++i)
                    if (caso() % 3 == 0) c.primi.push_back(piccoli[i]);
                break;
            }
            case 2: {  // da un primo a caso in su
                size_t da = caso() % 200;
                size_t n = caso() % 100;
                for (size_t i = da; i < da + n; ++i) c.primi.push_back(piccoli[i]);
                break;
            }
            default: {  // numeri qualunque, crescenti
                int64_t v = 1 + int64_t(caso() % 5);
                for (int i = 0; i < int(caso() % 40); ++i, v += 1 + int64_t(caso() % 30))
                    c.primi.push_back(v);
                break;
            }
        }
        Confronta(c);
        if (giro % 2 == 0) {
            Caso bucata = c;
            bucata.pagina.clear();
            for (int64_t v : c.pagina)
                if (buchi() % 8 == 0) bucata.pagina.insert(bucata.pagina.end(), buchi() % 16 == 0 ? 2 : 1, v);
            Confronta(bucata);
        }
    }
}

// I primi base interi da {2}, pagina dopo pagina come la prima corsa.
TEST(CrivellaPagina, PrimiBaseDaDue) {
    _myElement* testa = Lista({2});
    _myElement* coda = testa;
    int64_t inizio = 3, fine = 1000;
    int pagine = 0;
    while (coda->valore.Intero64() < 1000000) {
        _myElement* pagina = nullptr;
        NumeriPrimi::CreaPagina(numeroGrande::Da64(inizio), numeroGrande::Da64(fine), &pagina);
        numeroGrande f = numeroGrande::Da64(fine);
        NumeriPrimi::CrivellaPagina(&testa, &coda, &pagina, &f, 1);
        NumeriPrimi::AccodaPagina(&testa, &coda, &pagina);
        inizio = fine + 1;
        fine += 1000;
        ++pagine;
    }
    EXPECT_EQ(pagine, 1001);
    EXPECT_EQ(Valori(testa), Primi(2, 1000999));
    Libera(testa);
}

// Le prime pagine dei primi base anche contro la divisione.
TEST(CrivellaPagina, PrimePagineDeiPrimiBaseComeLaDivisione) {
    std::vector<int64_t> primi = {2};
    for (int64_t inizio = 3, fine = 1000; fine <= 6000; inizio = fine + 1, fine += 1000) {
        Confronta({primi, Consecutivi(inizio, fine), fine, 1});
        for (int64_t p : Primi(inizio, fine)) primi.push_back(p);
    }
}
