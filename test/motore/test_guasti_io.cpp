// Un errore a ogni chiamata di sistema di una corsa, una alla volta: nessun
// file di primi sbagliato compare con il suo nome, lo stato resta quello di
// prima o quello nuovo, e un errore non passa mai per un successo. Dopo,
// una corsa e una riparazione senza guasti lasciano la cartella giusta.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "Esame.h"
#include "Attese.h"
#include "FileListe.h"
#include "Frasi.h"
#include "AiutiCorsa.h"
#include "Cartella.h"
#include "Motore.h"
#include "FileAtomico.h"
#include "Temporaneo.h"
#include "Interposte.h"
#include "NumeriPrimi.h"
#include "Rivendicazione.h"
#include "Stato.h"

namespace {

namespace fs = std::filesystem;
using riferimento::LeggiFile;
using riferimento::ScriviFile;

// Conta le chiamate di ogni funzione e fa fallire la `volta`-esima di
// `funzione` (nessuna se volta e' 0).
class Guasto {
public:
    Guasto(std::string funzione, int volta, int errore) : funzione(std::move(funzione)), volta(volta), errore(errore) {}

    int operator()(const interposte::Chiamata& c) {
        std::lock_guard chiave(lucchetto);
        const int n = ++conteggi[c.funzione];
        if (c.funzione == funzione && n == volta) {
            colpito = true;
            return errore;
        }
        return 0;
    }
    std::map<std::string, int> Conteggi() {
        std::lock_guard chiave(lucchetto);
        return conteggi;
    }
    bool Colpito() {
        std::lock_guard chiave(lucchetto);
        return colpito;
    }

private:
    const std::string funzione;
    const int volta;
    const int errore;
    std::mutex lucchetto;
    std::map<std::string, int> conteggi;
    bool colpito = false;
};

struct Scenario {
    const char* nome;
    std::function<void()> prepara;
    // Esegue; true se dice di esserci riuscito. `motivo` riceve il suo perche'.
    std::function<bool(std::string& motivo)> esegui;
    int64_t inizio;  // il file che scrive
    // La cartella trattata come condivisa: lo stato riscritto al suo posto.
    bool condivisa = false;
};

// Vale finche' vive, con la ripresa dopo il guasto: la cartella e' di piu'
// macchine per tutti.
class Finta {
public:
    explicit Finta(bool condivisa) {
        if (condivisa) cartella::FingiCondivisa(true);
    }
    ~Finta() { cartella::SmettiDiFingere(); }
    Finta(const Finta&) = delete;
    Finta& operator=(const Finta&) = delete;
};

bool Riuscita(NumeriPrimi& m, std::string& motivo) {
    motivo = frasi::Spiega(m.OttieniMotivo());
    return m.OttieniEsito() == Esito::Fatto;
}

const std::string& Giusto(int64_t inizio) {
    static std::map<int64_t, std::string> cache;
    auto& t = cache[inizio];
    if (t.empty()) t = atteso::File(uint64_t(inizio));
    return t;
}

std::vector<Scenario> Scenari() {
    const auto corsa = [](std::string& motivo) {
        NumeriPrimi m;
        m.Esegui();
        return Riuscita(m, motivo);
    };
    const auto base = [](const char* stato) {
        return [stato] {
            ScriviFile("numeriPrimi0.txt", atteso::File(0));
            ScriviFile("ultimo.txt", stato);
        };
    };
    const auto ricalcola = [](std::string& motivo) {
        NumeriPrimi m;
        m.Ricalcola(numeroGrande::Da64(2000001));
        return Riuscita(m, motivo);
    };
    return {
        {"prima corsa", [] {}, corsa, 0},
        {"corsa", base("1000000"), corsa, 1000001},
        {"file diverso sulla strada",
         [base] {
             base("1000000")();
             ScriviFile(atteso::Nome(1000001), Giusto(1000001).substr(0, 607));
         },
         corsa, 1000001},
        {"file uguale sulla strada",
         [base] {
             base("1000000")();
             ScriviFile(atteso::Nome(1000001), Giusto(1000001));
         },
         corsa, 1000001},
        {"corsa condivisa", base("1000000"), corsa, 1000001, true},
        {"prima corsa condivisa", [] {}, corsa, 0, true},
        {"ricalcola", base("3000000"), ricalcola, 2000001},
        {"ricalcola condivisa", base("3000000"), ricalcola, 2000001, true},
        // La riparazione non guarda il file system: e' la stessa ovunque.
        {"ripara",
         [base] {
             base("3000000")();
             ScriviFile(atteso::Nome(2000001), "2000003\t");
         },
         [](std::string& motivo) {
             int errore = 0;
             esame::Verifica(2, true, errore);
             motivo = errore ? "errno " + std::to_string(errore) : "";
             return errore == 0;
         },
         2000001},
    };
}

// I file di primi visibili, con il loro contenuto.
std::map<std::string, std::string> FileDiPrimi() {
    std::map<std::string, std::string> f;
    for (const auto& n : atteso::FileVisibili())
        if (n.starts_with("numeriPrimi")) f[n] = fs::is_regular_file(n) ? LeggiFile(n) : "<altro>";
    return f;
}

int64_t StatoOra() {
    const stato::Lettura l = stato::Leggi();
    EXPECT_TRUE(l.tipo == stato::Tipo::Valore || l.tipo == stato::Tipo::Assente) << frasi::Spiega(l.motivo);
    return l.valore;
}

// Uno scenario con la `volta`-esima chiamata di `funzione` che fallisce.
void Prova(const Scenario& s, const std::string& funzione, int volta, int errore) {
    SCOPED_TRACE(std::string(s.nome) + ": " + funzione + " n. " + std::to_string(volta) + ", errno " +
                 std::to_string(errore));
    riferimento::CartellaTemporanea cartella;
    const Finta finta(s.condivisa);
    s.prepara();
    const auto prima = FileDiPrimi();
    const int64_t statoPrima = StatoOra();
    std::string motivo;
    bool riuscita;
    bool colpito;
    {
        auto guasto = std::make_shared<Guasto>(funzione, volta, errore);
        interposte::Con regola([guasto](const interposte::Chiamata& c) { return (*guasto)(c); });
        riuscita = s.esegui(motivo);
        colpito = guasto->Colpito();
    }
    if (!colpito) return;  // questa volta la chiamata non c'e' stata

    // Ogni file di primi con il suo nome e' giusto, o com'era prima.
    for (const auto& [nome, testo] : FileDiPrimi()) {
        const auto p = prima.find(nome);
        const int64_t inizio = std::stoll(nome.substr(11));
        EXPECT_TRUE(testo == Giusto(inizio) || (p != prima.end() && p->second == testo)) << nome;
    }
    const int64_t statoDopo = StatoOra();
    EXPECT_TRUE(statoDopo == statoPrima || statoDopo == statoPrima + 1000000) << statoDopo;
    if (riuscita) {
        EXPECT_TRUE(fs::exists(atteso::Nome(s.inizio)) && LeggiFile(atteso::Nome(s.inizio)) == Giusto(s.inizio))
            << "riuscita senza il suo file";
    } else {
        EXPECT_FALSE(motivo.empty()) << "fallita senza dire perche'";
    }

    // Senza guasti, come farebbe il processo seguente: i temporanei che un
    // unlink fallito ha lasciato, una corsa, poi la riparazione.
    fileatomico::PulisciTemporanei();
    NumeriPrimi().Esegui();
    const esame::Inventario c = *esameinterno::Scorri(StatoOra()).inventario;
    esame::Percorri(
        c,
        [](int64_t primo, int64_t ultimo) {
            for (int64_t k = primo; k <= ultimo; ++k) {
                int e = 0;
                esame::Verifica(k, true, e);
            }
            return true;
        },
        [](int64_t k) {
            int e = 0;
            esame::Verifica(k, true, e);
            return true;
        });
    EXPECT_TRUE(aiuti::Lacune().empty());
    for (const auto& [nome, testo] : FileDiPrimi()) EXPECT_TRUE(testo == Giusto(std::stoll(nome.substr(11)))) << nome;
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// Sotto ThreadSanitizer ogni corsa costa decine di volte tanto: li' bastano
// la corsa, con il thread d'aiuto della rivendicazione, e un errno solo.
#if defined(__SANITIZE_THREAD__)
constexpr bool RIDOTTO = true;
#else
constexpr bool RIDOTTO = false;
#endif

TEST(GuastiIO, UnErroreAOgniChiamata) {
    aiuti::PoliticaBreve breve(riprova::statoSulServer);
    for (const Scenario& s : Scenari()) {
        if (RIDOTTO && std::string(s.nome) != "corsa") continue;
        // Quante chiamate fa lo scenario senza guasti.
        std::map<std::string, int> conteggi;
        {
            riferimento::CartellaTemporanea cartella;
            const Finta finta(s.condivisa);
            s.prepara();
            auto conta = std::make_shared<Guasto>("", 0, 0);
            std::string motivo;
            {
                interposte::Con regola([conta](const interposte::Chiamata& c) { return (*conta)(c); });
                ASSERT_TRUE(s.esegui(motivo)) << s.nome << ": " << motivo;
            }
            conteggi = conta->Conteggi();
        }
        // Nella cartella condivisa lo stato si legge dal server (pread),
        // dopo aver guardato il file system (statfs); in una corsa il segno
        // e' un blocco OFD (fcntl), e lo stato che c'e' si riscrive al suo
        // posto (pwrite).
        if (s.condivisa) {
            EXPECT_TRUE(conteggi.contains("statfs")) << s.nome;
            EXPECT_EQ(conteggi.contains("pread"), s.inizio > 0) << s.nome;
        }
        if (s.condivisa && std::string_view(s.nome).find("corsa") != std::string_view::npos) {
            EXPECT_TRUE(conteggi.contains("fcntl")) << s.nome;
            EXPECT_EQ(conteggi.contains("pwrite"), s.inizio > 0) << s.nome;
        }
        int prove = 0;
        for (const auto& [funzione, quante] : conteggi)
            for (int volta = 1; volta <= quante; ++volta)
                for (int errore : {EIO, ENOSPC}) {
                    if (RIDOTTO && errore != EIO) continue;
                    Prova(s, funzione, volta, errore);
                    ++prove;
                }
        RecordProperty(s.nome, prove);
        EXPECT_GT(prove, 10) << s.nome;
    }
}

// I primi base che mancano e non si possono scrivere non tolgono il file
// alla corsa: la corsa lo dice, con il file dei primi base come perche'.
TEST(GuastiIO, PrimiBaseNonScrittiIntervalloSi) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("ultimo.txt", "1000000");
    interposte::Con regola([](const interposte::Chiamata& c) {
        const std::string f = c.funzione;
        return (f == "link" || f == "renameat2") && std::string(c.percorso) == "numeriPrimi0.txt" ? ENOSPC : 0;
    });
    const FineCorsa f = CalcolaIntervallo(nullptr);
    EXPECT_EQ(f.esito, Esito::ErroreFile);
    EXPECT_TRUE(f.fileScritto);
    EXPECT_EQ(f.inizioIntervallo.Intero64(), 1000001);
    EXPECT_EQ(f.motivo, Motivo(motivi::File{Azione::Scrivere, "numeriPrimi0.txt", ENOSPC})) << frasi::Spiega(f.motivo);
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
    EXPECT_FALSE(fs::exists("numeriPrimi0.txt"));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// Un salto che non arriva in ultimo.txt non resta fra i saltati: li'
// nasconderebbe le lacune degli intervalli che le corse rivendicheranno.
TEST(GuastiIO, SaltoSenzaStatoNonLasciaSaltati) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi0.txt", atteso::File(0));
    ScriviFile("ultimo.txt", "2000000");
    ScriviFile("saltati.txt", "1000001\n");
    {
        interposte::Con regola([](const interposte::Chiamata& c) {
            const std::string f = c.funzione;
            const bool stato = std::string(c.percorso) == "ultimo.txt" || std::string(c.da) == "ultimo.txt";
            return (f == "rename" || f == "renameat2") && stato ? EIO : 0;
        });
        const Salto r = SaltaA(9000000);
        EXPECT_EQ(r.esito, Esito::ErroreFile);
        EXPECT_EQ(r.motivo, Motivo(motivi::File{Azione::Scrivere, "ultimo.txt", EIO})) << frasi::Spiega(r.motivo);
        EXPECT_FALSE(r.restanoSaltati);
    }
    EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");
    EXPECT_EQ(LeggiFile("saltati.txt"), "1000001\n");
    EXPECT_FALSE(atteso::CiSonoTemporanei());
    // Se anche "saltati.txt" non torna com'era, il salto dice quali
    // intervalli vi restano.
    {
        int riscritture = 0;
        interposte::Con regola([&riscritture](const interposte::Chiamata& c) {
            const std::string f = c.funzione;
            if (f != "rename" && f != "renameat2") return 0;
            const std::string nome = c.percorso;
            if (nome == "ultimo.txt") return EIO;
            return nome == "saltati.txt" && ++riscritture > 1 ? ENOSPC : 0;
        });
        const Salto r = SaltaA(9000000);
        EXPECT_EQ(r.esito, Esito::ErroreFile);
        ASSERT_TRUE(r.restanoSaltati);
        EXPECT_EQ(r.restanoSaltati->primo, 2);
        EXPECT_EQ(r.restanoSaltati->ultimo, 8);
        EXPECT_EQ(r.erroreRestanoSaltati, ENOSPC);
    }
    EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");
    EXPECT_EQ(LeggiFile("saltati.txt"), "1000001\n2000001-8000001\n");
    ScriviFile("saltati.txt", "1000001\n");
    // Senza guasti lo stesso salto riesce, e i saltati lo contano.
    EXPECT_EQ(SaltaA(9000000).esito, Esito::Fatto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "9000000");
    EXPECT_EQ(LeggiFile("saltati.txt"), "1000001\n2000001-8000001\n");
}

}  // namespace

namespace {

// Un'accodatura fallita torna alla lunghezza di prima senza tagliare quella
// che un altro processo ha fatto nel frattempo: le accodature allo stesso
// file si aspettano.
TEST(GuastiIO, AccodaturaFallitaNonTaglialAltrui) {
    riferimento::CartellaTemporanea cartella;
    ScriviFile("numeriPrimi9.txt", "2\t3\t");
    int via[2];
    ASSERT_EQ(pipe(via), 0);
    const pid_t genitore = getpid();
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        char c;
        const bool parti = read(via[0], &c, 1) == 1;
        _exit(parti && fileliste::Accoda("numeriPrimi9.txt", "7\t11\t") == 0 ? 0 : 1);
    }
    // Il figlio accoda mentre la scrittura del padre e' in corso: finisce, o
    // resta fermo ad aspettare con il file aperto; poi quella del padre fallisce.
    const auto fermoOFinito = [figlio] {
        for (int volta = 0; volta < 3; ++volta) {
            const char s = attese::StatoProcesso(figlio);
            if (s == 'Z') return true;
            if (s != 'S' || attese::Aperture(figlio, "numeriPrimi9.txt") == 0) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    int scritture = 0;
    {
        interposte::Con regola([&](const interposte::Chiamata& c) {
            if (getpid() != genitore || std::string(c.funzione) != "write" || scritture++ > 0) return 0;
            EXPECT_EQ(write(via[1], "x", 1), 1);
            EXPECT_TRUE(attese::Entro(fermoOFinito)) << "il figlio non arriva all'accodatura";
            return EIO;
        });
        EXPECT_EQ(fileliste::Accoda("numeriPrimi9.txt", "5\t"), EIO);
    }
    int uscita = -1;
    ASSERT_EQ(waitpid(figlio, &uscita, 0), figlio);
    EXPECT_TRUE(WIFEXITED(uscita) && WEXITSTATUS(uscita) == 0);
    EXPECT_EQ(LeggiFile("numeriPrimi9.txt"), "2\t3\t7\t11\t");
    close(via[0]);
    close(via[1]);
}

}  // namespace
