#include "primi_uscita.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>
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

}  // namespace primi
