// Definite nell'eseguibile, queste funzioni prendono il posto di quelle
// della libc per il motore, che vi e' collegato staticamente.
#include "Interposte.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <memory>
#include <mutex>

namespace interposte {
namespace {

// Rule and observer travel together in one immutable block, so a thread that has picked up the
// block never sees the rule of one Con paired with the observer of another. Either of the two may
// be empty, and each is tested before it is called.
struct Regole {
    Regola regola;
    Osservatore osservatore;
};
std::mutex lucchetto;  // solo per scambiare le regole
std::shared_ptr<const Regole> regole;

// Returns a counted copy taken under the lock. The caller then runs the rule or the observer with
// the lock released, and the block lives until that call ends even if Con is destroyed meanwhile
// on another thread.
std::shared_ptr<const Regole> Attuali() {
    std::lock_guard chiave(lucchetto);
    return regole;
}

// Le chiamate che regola e osservatore fanno a loro volta passano dritte.
thread_local bool dentro = false;

// L'errno da dare a questa chiamata, o 0.
int Decidi(const Chiamata& c) {
    if (dentro) return 0;
    const auto r = Attuali();
    // An observer can be installed with an empty rule, as in Con({}, f): here every call goes
    // ahead and only Riferisci has work to do.
    if (!r || !r->regola) return 0;
    dentro = true;
    const int e = r->regola(c);
    dentro = false;
    return e;
}

// Dopo la chiamata vera: l'osservatore sente quelle riuscite.
template <class T>
T Riferisci(const Chiamata& c, T risultato) {
    // A result of -1 returns at once, so the errno set by the real call reaches the engine
    // unchanged. Calls made from inside a rule or an observer are not reported either, otherwise
    // an observer that opens a file would call itself again.
    if (risultato == T(-1) || dentro) return risultato;
    const auto r = Attuali();
    if (r && r->osservatore) {
        dentro = true;
        r->osservatore(c, long(risultato));
        dentro = false;
    }
    return risultato;
}

template <class F>
F Vera(const char* nome) {
    // RTLD_NEXT searches the objects loaded after this one and so finds the libc function. A plain
    // lookup by name would find the definition in this executable, and each wrapper would call
    // itself without end.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, nome));
}

}  // namespace

Con::Con(Regola r, Osservatore o) {
    auto nuove = std::make_shared<const Regole>(Regole{std::move(r), std::move(o)});
    std::lock_guard chiave(lucchetto);
    regole = std::move(nuove);
}

// Leaves no rules at all instead of bringing back earlier ones, so two Con must not overlap: the
// first one destroyed would switch off the other.
Con::~Con() {
    std::lock_guard chiave(lucchetto);
    regole.reset();
}

}  // namespace interposte

using interposte::Chiamata;
using interposte::Decidi;
using interposte::Riferisci;
using interposte::Vera;

// Ogni interposta: se la regola dice un errno, fallisce con quello senza
// toccare nulla; altrimenti chiama la vera, e l'osservatore ne sente l'esito.
#define GNP_INTERPOSTA(c, chiamata)      \
    if (int e_ = Decidi(c)) {            \
        errno = e_;                      \
        return -1;                       \
    }                                    \
    return Riferisci(c, chiamata)

extern "C" {

int open(const char* percorso, int flag, ...) {
    static auto vera = Vera<int (*)(const char*, int, ...)>("open");
    mode_t modo = 0;
    // The mode argument exists only with these flags, and reading it otherwise is undefined. The
    // test uses __O_TMPFILE because O_TMPFILE also contains the O_DIRECTORY bit, and a plain
    // directory open would match it.
    if (flag & (O_CREAT | __O_TMPFILE)) {
        va_list a;
        va_start(a, flag);
        modo = mode_t(va_arg(a, int));
        va_end(a);
    }
    const Chiamata c{"open", percorso, unsigned(flag)};
    GNP_INTERPOSTA(c, vera(percorso, flag, modo));
}

ssize_t read(int fd, void* dati, size_t n) {
    static auto vera = Vera<ssize_t (*)(int, void*, size_t)>("read");
    // Only the descriptor is known here. A rule that needs the file name must work it out from fd,
    // for instance through /proc/self/fd.
    const Chiamata c{"read", "", 0, fd};
    GNP_INTERPOSTA(c, vera(fd, dati, n));
}

ssize_t write(int fd, const void* dati, size_t n) {
    static auto vera = Vera<ssize_t (*)(int, const void*, size_t)>("write");
    // quanti is the length requested, while the observer's result is the length written: if 100
    // bytes are asked for and 40 are stored, it gets 100 and 40.
    const Chiamata c{"write", "", 0, fd, "", dati, long(n)};
    GNP_INTERPOSTA(c, vera(fd, dati, n));
}

int fsync(int fd) {
    static auto vera = Vera<int (*)(int)>("fsync");
    const Chiamata c{"fsync", "", 0, fd};
    GNP_INTERPOSTA(c, vera(fd));
}

int fdatasync(int fd) {
    static auto vera = Vera<int (*)(int)>("fdatasync");
    const Chiamata c{"fdatasync", "", 0, fd};
    GNP_INTERPOSTA(c, vera(fd));
}

int ftruncate(int fd, off_t lunghezza) {
    static auto vera = Vera<int (*)(int, off_t)>("ftruncate");
    const Chiamata c{"ftruncate", "", 0, fd, "", nullptr, long(lunghezza)};
    GNP_INTERPOSTA(c, vera(fd, lunghezza));
}

int flock(int fd, int operazione) {
    static auto vera = Vera<int (*)(int, int)>("flock");
    const Chiamata c{"flock", "", unsigned(operazione), fd};
    GNP_INTERPOSTA(c, vera(fd, operazione));
}

int link(const char* da, const char* a) {
    static auto vera = Vera<int (*)(const char*, const char*)>("link");
    const Chiamata c{"link", a, 0, -1, da};
    GNP_INTERPOSTA(c, vera(da, a));
}

int rename(const char* da, const char* a) {
    static auto vera = Vera<int (*)(const char*, const char*)>("rename");
    const Chiamata c{"rename", a, 0, -1, da};
    GNP_INTERPOSTA(c, vera(da, a));
}

int renameat2(int dirDa, const char* da, int dirA, const char* a, unsigned int opzioni) {
    static auto vera = Vera<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    // The two directory descriptors are not passed on, so a rule sees the names exactly as the
    // caller wrote them. The flags let it refuse RENAME_NOREPLACE alone.
    const Chiamata c{"renameat2", a, opzioni, -1, da};
    GNP_INTERPOSTA(c, vera(dirDa, da, dirA, a, opzioni));
}

int unlink(const char* percorso) {
    static auto vera = Vera<int (*)(const char*)>("unlink");
    const Chiamata c{"unlink", percorso};
    GNP_INTERPOSTA(c, vera(percorso));
}

int fstat(int fd, struct stat* s) {
    static auto vera = Vera<int (*)(int, struct stat*)>("fstat");
    const Chiamata c{"fstat", "", 0, fd};
    GNP_INTERPOSTA(c, vera(fd, s));
}

int stat(const char* percorso, struct stat* s) {
    static auto vera = Vera<int (*)(const char*, struct stat*)>("stat");
    const Chiamata c{"stat", percorso};
    GNP_INTERPOSTA(c, vera(percorso, s));
}

int lstat(const char* percorso, struct stat* s) {
    static auto vera = Vera<int (*)(const char*, struct stat*)>("lstat");
    const Chiamata c{"lstat", percorso};
    GNP_INTERPOSTA(c, vera(percorso, s));
}

int fstatat(int cartella, const char* percorso, struct stat* s, int flag) {
    static auto vera = Vera<int (*)(int, const char*, struct stat*, int)>("fstatat");
    // Here fd is the directory the path is relative to, not the file being examined.
    const Chiamata c{"fstatat", percorso, unsigned(flag), cartella};
    GNP_INTERPOSTA(c, vera(cartella, percorso, s, flag));
}

// La libc apre il file di mkstemp con la sua open interna, che qui non passa.
int mkstemp(char* modello) {
    static auto vera = Vera<int (*)(char*)>("mkstemp");
    // percorso points at the caller's own buffer, which mkstemp fills in: the rule sees the
    // template with its X characters, the observer the final name.
    const Chiamata c{"mkstemp", modello, unsigned(O_CREAT | O_EXCL)};
    GNP_INTERPOSTA(c, vera(modello));
}

// La memoria grande del motore (memoria::Prendi): fallisce come sotto ulimit -v.
// Non sotto ThreadSanitizer, che chiama mmap prima di essere pronto.
#if !defined(__SANITIZE_THREAD__)
void* mmap(void* dove, size_t quanti, int protezione, int flag, int fd, off_t scostamento) {
    static auto vera = Vera<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
    // Written out without the macro because failure here is MAP_FAILED, a pointer. The rule gets
    // the size and can refuse only large requests; the observer is not told about mappings.
    if (int e = Decidi(Chiamata{"mmap", "", 0, fd, "", nullptr, long(quanti)})) {
        errno = e;
        return MAP_FAILED;
    }
    return vera(dove, quanti, protezione, flag, fd, scostamento);
}
#endif

ssize_t pread(int fd, void* dati, size_t n, off_t da) {
    static auto vera = Vera<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    const Chiamata c{"pread", "", 0, fd};
    GNP_INTERPOSTA(c, vera(fd, dati, n, da));
}

ssize_t pwrite(int fd, const void* dati, size_t n, off_t da) {
    static auto vera = Vera<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    // The offset is not part of Chiamata, so a rule can tell pwrite calls apart by descriptor,
    // bytes and length only.
    const Chiamata c{"pwrite", "", 0, fd, "", dati, long(n)};
    GNP_INTERPOSTA(c, vera(fd, dati, n, da));
}

// I comandi del motore (i blocchi OFD) passano tutti un puntatore.
int fcntl(int fd, int comando, ...) {
    static auto vera = Vera<int (*)(int, int, ...)>("fcntl");
    va_list a;
    va_start(a, comando);
    void* argomento = va_arg(a, void*);
    va_end(a);
    // The command goes into opzioni; the pointed-to lock structure is not shown to the rule.
    const Chiamata c{"fcntl", "", unsigned(comando), fd};
    GNP_INTERPOSTA(c, vera(fd, comando, argomento));
}

int statfs(const char* percorso, struct statfs* s) {
    static auto vera = Vera<int (*)(const char*, struct statfs*)>("statfs");
    const Chiamata c{"statfs", percorso};
    GNP_INTERPOSTA(c, vera(percorso, s));
}

int fstatfs(int fd, struct statfs* s) {
    static auto vera = Vera<int (*)(int, struct statfs*)>("fstatfs");
    const Chiamata c{"fstatfs", "", 0, fd};
    GNP_INTERPOSTA(c, vera(fd, s));
}

// Come su Linux: anche quando close dice un errore il descrittore e' chiuso.
int close(int fd) {
    static auto vera = Vera<int (*)(int)>("close");
    const Chiamata c{"close", "", 0, fd};
    const int e = Decidi(c);
    // Runs whatever the rule said, or a simulated failure would leak the descriptor. errno is set
    // afterwards because the real close may change it.
    const int r = vera(fd);
    if (e == 0) return Riferisci(c, r);
    errno = e;
    return -1;
}

dirent* readdir(DIR* cartella) {
    static auto vera = Vera<dirent* (*)(DIR*)>("readdir");
    // A null return also means the end of the directory. Only errno tells the two apart, so a
    // caller must clear it before calling.
    if (int e = Decidi(Chiamata{"readdir"})) {
        errno = e;
        return nullptr;
    }
    return vera(cartella);
}

int closedir(DIR* cartella) {
    static auto vera = Vera<int (*)(DIR*)>("closedir");
    const int e = Decidi(Chiamata{"closedir"});
    // As with close, the directory is released even when the rule asks for a failure. The observer
    // does not hear about it.
    const int r = vera(cartella);
    if (e == 0) return r;
    errno = e;
    return -1;
}

DIR* opendir(const char* percorso) {
    static auto vera = Vera<DIR* (*)(const char*)>("opendir");
    // The path lets a rule act at the moment one given directory is about to be listed, before any
    // entry is read.
    if (int e = Decidi(Chiamata{"opendir", percorso, 0})) {
        errno = e;
        return nullptr;
    }
    return vera(percorso);
}

}  // extern "C"
