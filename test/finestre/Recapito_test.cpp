// Il recapito dai thread di lavoro: in coda al thread principale, e mai a un
// destinatario che non c'e' piu'.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include <QObject>

#include "Ambiente.h"
#include "Recapito.h"

TEST(Recapito, InCodaAlThreadPrincipale) {
    QObject destinatario;
    auto recapito = std::make_shared<Recapito>(&destinatario);
    std::thread::id dove;
    std::thread([recapito, &dove] { recapito->Invia([&dove] { dove = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(dove, std::thread::id());  // non ancora: aspetta la coda
    ambiente::Svuota();
    EXPECT_EQ(dove, std::this_thread::get_id());
}

TEST(Recapito, NienteDopoChiudiNeDopoLaDistruzione) {
    int chiamate = 0;
    auto destinatario = std::make_unique<QObject>();
    auto recapito = std::make_shared<Recapito>(destinatario.get());
    // Una gia' in coda quando il destinatario se ne va, una dopo Chiudi.
    std::thread([recapito, &chiamate] { recapito->Invia([&chiamate] { ++chiamate; }); }).join();
    recapito->Chiudi();
    destinatario.reset();
    std::thread([recapito, &chiamate] { recapito->Invia([&chiamate] { ++chiamate; }); }).join();
    ambiente::Svuota();
    EXPECT_EQ(chiamate, 0);
}
