#include "FileAtomico.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "Costanti.h"

namespace fileatomico {
namespace {

// Le accodature del processo, una alla volta: il ritorno alla lunghezza di
// prima non deve tagliare quella di un altro thread.
std::mutex lucchettoAccoda;

struct Descrittore {
    int fd = -1;
    explicit Descrittore(int f) : fd(f) {}
    ~Descrittore() {
        if (fd >= 0) ::close(fd);
    }
    Descrittore(const Descrittore&) = delete;
    Descrittore& operator=(const Descrittore&) = delete;
};

int ScriviTutto(int fd, std::string_view dati) {
    const char* p = dati.data();
    std::size_t resto = dati.size();
    while (resto > 0) {
        ssize_t n = ::write(fd, p, resto);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        resto -= std::size_t(n);
    }
    return 0;
}

int SincronizzaCartella() {
    Descrittore d(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.fd < 0) return errno;
    // Alcuni file system non sincronizzano le cartelle: non e' un errore.
    if (::fsync(d.fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
    return 0;
}

bool StessoFile(int fd, const std::string& nome) {
    struct stat a, b;
    if (::fstat(fd, &a) != 0 || ::lstat(nome.c_str(), &b) != 0) return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Un temporaneo nuovo, aperto e bloccato: il blocco dice a PulisciTemporanei
// che qualcuno ci sta ancora scrivendo. In errore fd resta -1.
int ApriTemporaneo(const char* nome, std::string& temporaneo, int& fd) {
    static std::atomic<unsigned long> contatore{0};
    for (int tentativo = 0; tentativo < 100; ++tentativo) {
        temporaneo = std::string(".") + nome + "." + std::to_string(::getpid()) + "-" +
                     std::to_string(contatore.fetch_add(1)) + costanti::SUFFISSO_TEMPORANEO;
        fd = ::open(temporaneo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        if (::flock(fd, LOCK_EX) != 0) {
            int e = errno;
            ::close(fd);
            ::unlink(temporaneo.c_str());
            fd = -1;
            return e;
        }
        // Pulito da un altro processo fra la creazione e il blocco: da capo.
        // Il nome e' solo nostro (pid e contatore): se c'e' ancora, via.
        if (StessoFile(fd, temporaneo)) return 0;
        ::unlink(temporaneo.c_str());
        ::close(fd);
        fd = -1;
    }
    return EEXIST;
}

// Un temporaneo aperto, tolto alla distruzione se non e' stato portato sul
// nome: tolto prima di chiuderlo, finche' il blocco lo protegge ancora.
// Dopo un rename il nome non c'e' piu' (dopo un link si', e va tolto).
struct Temporaneo {
    std::string nome;
    int fd = -1;
    bool rinominato = false;
    Temporaneo() = default;
    Temporaneo(const Temporaneo&) = delete;
    Temporaneo& operator=(const Temporaneo&) = delete;
    ~Temporaneo() {
        if (fd < 0) return;
        if (!rinominato) ::unlink(nome.c_str());
        ::close(fd);
    }
};

int Scrivi(const char* nome, std::string_view dati, Temporaneo& t) {
    if (int e = ApriTemporaneo(nome, t.nome, t.fd)) return e;
    return ScriviTutto(t.fd, dati);
}

int Sincronizza(int fd) { return ::fdatasync(fd) == 0 ? 0 : errno; }

int Rinomina(Temporaneo& t, const char* a) {
    if (::rename(t.nome.c_str(), a) != 0) return errno;
    t.rinominato = true;
    return 0;
}

// Scrive il temporaneo e lo porta sul nome con `porta`. Con `disco` i dati
// sono sul disco prima che il nome li mostri.
template <class Porta>
int ScriviEPorta(const char* nome, std::string_view dati, bool disco, Porta porta) {
    Temporaneo t;
    int e = Scrivi(nome, dati, t);
    if (!e && disco) e = Sincronizza(t.fd);
    if (!e) e = porta(t, nome);
    return e;
}

// Thread d'aiuto che restano fra un compito e l'altro: crearne uno a ogni
// rivendicazione costava quasi quanto crivellare l'intervallo. Un compito
// non aspetta mai un altro compito, per cui se nessuno e' libero se ne crea
// uno nuovo: ce ne sono al piu' quanti compiti in volo insieme.
class Aiutanti {
public:
    explicit Aiutanti(const Aiutanti* padre) : padre(padre) {}

    // Senza un thread libero ne' uno nuovo, il compito si esegue qui.
    void Affida(std::function<void()> compito) {
        std::unique_lock chiave(lucchetto);
        coda.push_back(std::move(compito));
        if (coda.size() <= inAttesa) {
            pronto.notify_one();
            return;
        }
        try {
            std::thread([this] { Ciclo(); }).detach();
        } catch (const std::system_error&) {
            compito = std::move(coda.back());
            coda.pop_back();
            chiave.unlock();
            compito();
        }
    }

private:
    void Ciclo() {
        std::unique_lock chiave(lucchetto);
        for (;;) {
            ++inAttesa;
            pronto.wait(chiave, [this] { return !coda.empty(); });
            --inAttesa;
            std::function<void()> compito = std::move(coda.front());
            coda.pop_front();
            chiave.unlock();
            compito();
            compito = nullptr;
            chiave.lock();
        }
    }

    std::mutex lucchetto;
    std::condition_variable pronto;
    std::deque<std::function<void()>> coda;
    std::size_t inAttesa = 0;
    const Aiutanti* padre;  // quelli del padre restano raggiungibili, non persi
};

// Quelli di questo processo, mai distrutti: i thread vivono fino alla fine
// del processo. Un figlio nato da fork non ha i thread del padre (ne' forse
// un lucchetto libero): se ne fa di suoi.
Aiutanti*& AiutantiDelProcesso() {
    static Aiutanti* aiutanti = [] {
        ::pthread_atfork(nullptr, nullptr, [] { AiutantiDelProcesso() = new Aiutanti(AiutantiDelProcesso()); });
        return new Aiutanti(nullptr);
    }();
    return aiutanti;
}

}  // namespace

void Differita::Avvia(std::function<int()> compito) {
    Attendi();
    fatta = false;
    AiutantiDelProcesso()->Affida([this, compito = std::move(compito)] {
        const int e = compito();
        // Dopo questo blocco chi attende puo' distruggere *this.
        std::lock_guard chiave(lucchetto);
        errore = e;
        fatta = true;
        finita.notify_all();
    });
}

int Differita::Attendi() {
    // errore si scrive prima di fatta, e non cambia fino al compito seguente.
    if (fatta.load(std::memory_order_acquire)) return errore;
    std::unique_lock chiave(lucchetto);
    finita.wait(chiave, [this] { return fatta.load(); });
    return errore;
}

int Sostituisci(const char* nome, std::string_view dati) {
    if (int e = ScriviEPorta(nome, dati, true, Rinomina)) return e;
    return SincronizzaCartella();
}

namespace {

int SostituisciConTemporaneo(const char* nome, std::string_view dati, Differita& differita,
                             std::function<void()> rilascia) {
    auto t = std::make_shared<Temporaneo>();
    if (int e = Scrivi(nome, dati, *t)) {
        t.reset();
        rilascia();
        return e;
    }
    differita.Avvia([t, destinazione = std::string(nome), rilascia = std::move(rilascia)]() mutable {
        int e = Sincronizza(t->fd);
        if (!e) e = Rinomina(*t, destinazione.c_str());
        t.reset();
        rilascia();
        return e;
    });
    return 0;
}

// Il file di scambio aperto per scriverci: solo se e' un file nostro, con
// un solo nome, e non quello che `nome` mostra (dopo un arresto senza journal
// i due nomi possono restare sullo stesso inode). Altrimenti uno nuovo.
// `lunghezza`: quella che ha ora.
int ApriScambio(const std::string& scambio, const char* nome, int& fd, off_t& lunghezza) {
    fd = ::open(scambio.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    struct stat s, n;
    if (fd >= 0 && ::fstat(fd, &s) == 0 && S_ISREG(s.st_mode) && s.st_nlink == 1 &&
        !(::stat(nome, &n) == 0 && n.st_dev == s.st_dev && n.st_ino == s.st_ino)) {
        lunghezza = s.st_size;
        return 0;
    }
    if (fd >= 0) ::close(fd);
    lunghezza = 0;
    if (::unlink(scambio.c_str()) != 0 && errno != ENOENT) return errno;
    fd = ::open(scambio.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    return fd < 0 ? errno : 0;
}

// Porta lo scambio sul nome. Senza il file vecchio, o dove il file system non
// sa scambiare, un rename semplice: lo scambio rinascera' la volta dopo.
int Scambia(const std::string& scambio, const char* nome) {
    if (::renameat2(AT_FDCWD, scambio.c_str(), AT_FDCWD, nome, RENAME_EXCHANGE) == 0) return 0;
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
    return ::rename(scambio.c_str(), nome) == 0 ? 0 : errno;
}

}  // namespace

int SostituisciDopo(const char* nome, std::string_view dati, Differita& differita,
                    std::function<void()> rilascia) {
    const std::string scambio = std::string(".") + nome + ".scambio";
    int fd = -1;
    off_t lunghezza = 0;
    // Uno scambio che non si puo' usare (una cartella con quel nome, per
    // dire): un temporaneo nuovo.
    if (ApriScambio(scambio, nome, fd, lunghezza) != 0)
        return SostituisciConTemporaneo(nome, dati, differita, std::move(rilascia));
    // Aperto ora, si scrive dall'inizio, sopra il valore di due
    // rivendicazioni fa.
    int e = ScriviTutto(fd, dati);
    if (!e && lunghezza > off_t(dati.size()) && ::ftruncate(fd, off_t(dati.size())) != 0) e = errno;
    if (e) {
        ::close(fd);
        rilascia();
        return e;
    }
    differita.Avvia([fd, scambio, destinazione = std::string(nome), rilascia = std::move(rilascia)] {
        int e = Sincronizza(fd);
        if (!e) e = Scambia(scambio, destinazione.c_str());
        ::close(fd);
        rilascia();
        return e;
    });
    return 0;
}

namespace {

int Collega(Temporaneo& t, const char* a) {
    const char* da = t.nome.c_str();
    // Un collegamento non sostituisce mai: se `a` c'e' gia', EEXIST.
    if (::link(da, a) == 0) return 0;
    int e = errno;
    if (e == EEXIST) return e;
    // File system senza collegamenti: rename che non sostituisce.
    if (::renameat2(AT_FDCWD, da, AT_FDCWD, a, RENAME_NOREPLACE) == 0) return 0;
    return errno == EINVAL || errno == ENOSYS ? e : errno;
}

}  // namespace

int CreaNuovo(const char* nome, std::string_view dati) { return ScriviEPorta(nome, dati, false, Collega); }

int CreaNuovo(const char* nome, std::string_view dati, const std::function<bool()>& prima) {
    Temporaneo t;
    const int e = Scrivi(nome, dati, t);
    if (!prima()) return ECANCELED;
    return e ? e : Collega(t, nome);
}

int Pubblica(const char* nome, std::string_view dati, Pubblicato& come, const std::function<bool()>& prima) {
    Temporaneo t;
    const int e = Scrivi(nome, dati, t);
    if (prima && !prima()) return ECANCELED;
    if (e) return e;
    const int l = Collega(t, nome);
    if (l != EEXIST) {
        come = Pubblicato::Nuovo;
        return l;
    }
    if (Uguale(nome, dati)) {
        come = Pubblicato::Uguale;
        return 0;
    }
    come = Pubblicato::Sostituito;
    return Rinomina(t, nome);
}

int Accoda(const char* nome, std::string_view dati) {
    std::lock_guard lucchetto(lucchettoAccoda);
    Descrittore d(::open(nome, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (d.fd < 0) return errno;
    if (dati.empty()) return 0;
    struct stat prima;
    if (::fstat(d.fd, &prima) != 0) return errno;
    int e = ScriviTutto(d.fd, dati);
    // Se anche il taglio fallisce resta l'errore della scrittura.
    if (e && ::ftruncate(d.fd, prima.st_size) != 0) return e;
    return e;
}

int Leggi(const char* nome, std::string& dati, std::size_t massimo) {
    dati.clear();
    if (massimo == 0) return 0;
    Descrittore d(::open(nome, O_RDONLY | O_CLOEXEC));
    if (d.fd < 0) return errno;
    struct stat s;
    if (::fstat(d.fd, &s) != 0) return errno;
    if (S_ISDIR(s.st_mode)) return EISDIR;
    std::size_t previsti = s.st_size > 0 ? std::size_t(s.st_size) : 0;
    // Un byte oltre il previsto: il file puo' essere cresciuto nel frattempo.
    dati.resize(std::min(previsti, massimo - 1) + 1);
    std::size_t letti = 0;
    while (letti < massimo) {
        if (letti == dati.size()) dati.resize(dati.size() + std::min(massimo - letti, dati.size()));
        ssize_t n = ::read(d.fd, dati.data() + letti, dati.size() - letti);
        if (n < 0) {
            if (errno == EINTR) continue;
            dati.clear();
            return errno;
        }
        if (n == 0) break;
        letti += std::size_t(n);
    }
    dati.resize(letti);
    return 0;
}

namespace {

// Confronta `atteso` con l'inizio di `nome`; `tutto`: anche la lunghezza.
bool Confronta(const char* nome, std::string_view atteso, bool tutto) {
    Descrittore d(::open(nome, O_RDONLY | O_CLOEXEC));
    if (d.fd < 0) return false;
    char blocco[64 << 10];
    std::size_t letti = 0;
    for (;;) {
        // Per il solo inizio non si legge oltre: il resto non conta.
        const std::size_t chiesti = tutto ? sizeof blocco : std::min(sizeof blocco, atteso.size() - letti);
        if (!tutto && chiesti == 0) return true;
        const ssize_t n = ::read(d.fd, blocco, chiesti);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return letti == atteso.size();
        if (std::size_t(n) > atteso.size() - letti ||
            std::memcmp(blocco, atteso.data() + letti, std::size_t(n)) != 0)
            return false;
        letti += std::size_t(n);
    }
}

}  // namespace

bool Uguale(const char* nome, std::string_view atteso) { return Confronta(nome, atteso, true); }

bool IniziaCon(const char* nome, std::string_view atteso) { return Confronta(nome, atteso, false); }

bool Esiste(const char* nome) {
    struct stat s;
    return ::stat(nome, &s) == 0;
}

bool NomeTemporaneo(std::string_view nome) {
    std::string_view suffisso = costanti::SUFFISSO_TEMPORANEO;
    if (nome.size() <= suffisso.size() || nome.substr(nome.size() - suffisso.size()) != suffisso)
        return false;
    return nome.starts_with(std::string(".") + costanti::FILE_ULTIMO + ".") ||
           nome.starts_with(std::string(".") + costanti::PREFISSO_PRIMI);
}

void PulisciTemporanei() {
    DIR* cartella = ::opendir(".");
    if (!cartella) return;
    while (dirent* voce = ::readdir(cartella)) {
        std::string nome = voce->d_name;
        if (!NomeTemporaneo(nome)) continue;
        Descrittore d(::open(nome.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (d.fd < 0) continue;
        struct stat s;
        if (::fstat(d.fd, &s) != 0 || !S_ISREG(s.st_mode)) continue;
        if (::flock(d.fd, LOCK_EX | LOCK_NB) != 0) continue;  // qualcuno ci scrive
        if (StessoFile(d.fd, nome)) ::unlink(nome.c_str());
    }
    ::closedir(cartella);
}

Blocco::Blocco(const char* nome) {
    fd = ::open(nome, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) fd = ::open(nome, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errore = errno;
        return;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        errore = errno;
        ::close(fd);
        fd = -1;
        return;
    }
}

Blocco::~Blocco() { Rilascia(); }

void Blocco::Rilascia() {
    if (fd >= 0) ::close(fd);  // la chiusura scioglie il blocco
    fd = -1;
}

}  // namespace fileatomico
