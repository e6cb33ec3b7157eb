// Il descrittore che si chiude da se': una volta sola, da chi lo tiene, e
// senza cambiare l'errno che chi chiama sta per dire.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "Descrittore.h"

namespace {

using fileatomico::Descrittore;

bool Aperto(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

TEST(Descrittore, SpostatoSiChiudeUnaVoltaDaChiLoTiene) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        Descrittore fuori;
        {
            Descrittore dentro(fd);
            fuori = std::move(dentro);
            EXPECT_FALSE(dentro.Aperto());
        }
        EXPECT_TRUE(Aperto(fd)) << "chiuso da chi non lo teneva piu'";
        Descrittore costruito(std::move(fuori));
        EXPECT_EQ(costruito.Fd(), fd);
    }
    EXPECT_FALSE(Aperto(fd));
}

TEST(Descrittore, CedutoNonSiChiude) {
    int fd = -1;
    {
        Descrittore d(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        ASSERT_TRUE(d.Aperto());
        fd = d.Cedi();
    }
    EXPECT_TRUE(Aperto(fd));
    ::close(fd);
}

// Anche quando la chiusura fallisce (qui EBADF: il numero e' gia' libero).
TEST(Descrittore, LaChiusuraNonToccaErrno) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::close(fd);
    Descrittore d(fd);
    errno = ENOSPC;
    d.Reimposta();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(d.Aperto());
}

}  // namespace
