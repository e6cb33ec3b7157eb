/*
 * Gives std::cout an 8 KiB buffer that writes straight to descriptor 1 and keeps the errno of its
 * first failed write. PipeChiusa uses that errno to notice a departed reader, and the process can
 * then end by signal. Until PreparaStdout runs, nothing reaches this buffer.
 */
#include "primi_uscita.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <csignal>
#include <streambuf>

namespace primi {
namespace {

class BufferStdout : public std::streambuf {
public:
    BufferStdout() { setp(dati, dati + sizeof dati); }
    int errore = 0;

protected:
    int_type overflow(int_type c) override {
        if (Svuota() != 0) return traits_type::eof();
        // Svuota has just reset the area, so this sputc finds room and cannot re-enter overflow.
        if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override { return Svuota(); }

private:
    int Svuota() {
        const char* p = pbase();
        while (p < pptr() && !errore) {
            const ssize_t n = ::write(STDOUT_FILENO, p, std::size_t(pptr() - p));
            if (n > 0) p += n;
            else if (errno != EINTR) errore = errno;
        }
        // Reset even after an error: unsent bytes are dropped and later output is discarded
        // without another write.
        setp(dati, dati + sizeof dati);
        return errore ? -1 : 0;
    }

    char dati[1 << 13];
};

// Mai distrutto: std::cout si svuota ancora all'uscita, dopo gli oggetti
// statici del programma.
BufferStdout& Buffer() {
    static BufferStdout* b = new BufferStdout;
    return *b;
}

}  // namespace

void PreparaStdout() { std::cout.rdbuf(&Buffer()); }

int ErroreStdout() { return Buffer().errore; }

// Una pipe senza piu' lettori segna POLLERR dal lato di chi scrive.
bool PipeChiusa() {
    if (ErroreStdout() == EPIPE) return true;
    pollfd fd{STDERR_FILENO, 0, 0};
    return !std::cerr && ::poll(&fd, 1, 0) == 1 && (fd.revents & POLLERR);
}

void FinisciPerSegnale(int segnale) {
    std::signal(segnale, SIG_DFL);
    // EseguiCorse blocks SIGINT and SIGTERM; still blocked, the raised signal would stay pending.
    sigset_t solo;
    sigemptyset(&solo);
    sigaddset(&solo, segnale);
    ::pthread_sigmask(SIG_UNBLOCK, &solo, nullptr);
    ::raise(segnale);
    // Reached only if the signal did not kill: SIGINT, 2, gives 130.
    std::_Exit(128 + segnale);
}

void FinisciPerLaPipe() { FinisciPerSegnale(SIGPIPE); }

}  // namespace primi
