// Definite nell'eseguibile, queste funzioni prendono il posto di quelle
// della libc per il motore, che vi e' collegato staticamente.
#include "Interposte.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <memory>
#include <mutex>

namespace interposte {
namespace {

std::mutex lucchetto;  // solo per scambiare la regola
std::shared_ptr<const Regola> regola;

// L'errno da dare a questa chiamata, o 0.
int Decidi(const char* funzione, const char* percorso, unsigned opzioni = 0) {
    std::shared_ptr<const Regola> r;
    {
        std::lock_guard chiave(lucchetto);
        r = regola;
    }
    return r ? (*r)(Chiamata{funzione, percorso ? percorso : "", opzioni}) : 0;
}

template <class F>
F Vera(const char* nome) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

}  // namespace

Con::Con(Regola r) {
    auto nuova = std::make_shared<const Regola>(std::move(r));
    std::lock_guard chiave(lucchetto);
    regola = std::move(nuova);
}

Con::~Con() {
    std::lock_guard chiave(lucchetto);
    regola.reset();
}

}  // namespace interposte

using interposte::Decidi;
using interposte::Vera;

// Ogni interposta: se la regola dice un errno, fallisce con quello senza
// toccare nulla; altrimenti chiama la vera.
#define GNP_FALLISCI(...)                            \
    if (int e_ = Decidi(__VA_ARGS__)) {              \
        errno = e_;                                  \
        return -1;                                   \
    }

extern "C" {

int open(const char* percorso, int flag, ...) {
    static auto vera = Vera<int (*)(const char*, int, ...)>("open");
    mode_t modo = 0;
    if (flag & (O_CREAT | __O_TMPFILE)) {
        va_list a;
        va_start(a, flag);
        modo = mode_t(va_arg(a, int));
        va_end(a);
    }
    GNP_FALLISCI("open", percorso, unsigned(flag));
    return vera(percorso, flag, modo);
}

ssize_t read(int fd, void* dati, size_t n) {
    static auto vera = Vera<ssize_t (*)(int, void*, size_t)>("read");
    GNP_FALLISCI("read", "");
    return vera(fd, dati, n);
}

ssize_t write(int fd, const void* dati, size_t n) {
    static auto vera = Vera<ssize_t (*)(int, const void*, size_t)>("write");
    GNP_FALLISCI("write", "");
    return vera(fd, dati, n);
}

int fsync(int fd) {
    static auto vera = Vera<int (*)(int)>("fsync");
    GNP_FALLISCI("fsync", "");
    return vera(fd);
}

int fdatasync(int fd) {
    static auto vera = Vera<int (*)(int)>("fdatasync");
    GNP_FALLISCI("fdatasync", "");
    return vera(fd);
}

int ftruncate(int fd, off_t lunghezza) {
    static auto vera = Vera<int (*)(int, off_t)>("ftruncate");
    GNP_FALLISCI("ftruncate", "");
    return vera(fd, lunghezza);
}

int flock(int fd, int operazione) {
    static auto vera = Vera<int (*)(int, int)>("flock");
    GNP_FALLISCI("flock", "", unsigned(operazione));
    return vera(fd, operazione);
}

int link(const char* da, const char* a) {
    static auto vera = Vera<int (*)(const char*, const char*)>("link");
    GNP_FALLISCI("link", a);
    return vera(da, a);
}

int rename(const char* da, const char* a) {
    static auto vera = Vera<int (*)(const char*, const char*)>("rename");
    GNP_FALLISCI("rename", a);
    return vera(da, a);
}

int renameat2(int dirDa, const char* da, int dirA, const char* a, unsigned int opzioni) {
    static auto vera = Vera<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    GNP_FALLISCI("renameat2", a, opzioni);
    return vera(dirDa, da, dirA, a, opzioni);
}

int unlink(const char* percorso) {
    static auto vera = Vera<int (*)(const char*)>("unlink");
    GNP_FALLISCI("unlink", percorso);
    return vera(percorso);
}

int fstat(int fd, struct stat* s) {
    static auto vera = Vera<int (*)(int, struct stat*)>("fstat");
    GNP_FALLISCI("fstat", "");
    return vera(fd, s);
}

int stat(const char* percorso, struct stat* s) {
    static auto vera = Vera<int (*)(const char*, struct stat*)>("stat");
    GNP_FALLISCI("stat", percorso);
    return vera(percorso, s);
}

int lstat(const char* percorso, struct stat* s) {
    static auto vera = Vera<int (*)(const char*, struct stat*)>("lstat");
    GNP_FALLISCI("lstat", percorso);
    return vera(percorso, s);
}

DIR* opendir(const char* percorso) {
    static auto vera = Vera<DIR* (*)(const char*)>("opendir");
    if (int e = Decidi("opendir", percorso)) {
        errno = e;
        return nullptr;
    }
    return vera(percorso);
}

}  // extern "C"
