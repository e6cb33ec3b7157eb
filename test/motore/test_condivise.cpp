// Le cartelle di piu' macchine e le chiavette: la rivendicazione riscritta
// al suo posto dove la cartella e' condivisa, i file system senza
// collegamenti, gli ESTALE di un nome sostituito da un altro client, e gli
// errno che l'utente legge.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "Esame.h"
#include "Frasi.h"
#include "AiutiCorsa.h"
#include "Cartella.h"
#include "Motore.h"
#include "InCorso.h"
#include "Interposte.h"

namespace {

using riferimento::LeggiFile;

ino_t Inode(const char* nome) {
    struct stat s {};
    EXPECT_EQ(::stat(nome, &s), 0) << nome;
    return s.st_ino;
}

// Vale finche' vive: la cartella corrente trattata come condivisa.
struct Condivisa {
    Condivisa() { cartella::FingiCondivisa(true); }
    ~Condivisa() { cartella::SmettiDiFingere(); }
};

// In una cartella condivisa ultimo.txt non cambia mai inode: un nome
// sostituito resterebbe vecchio nelle cache degli altri client.
TEST(Condivise, StatoRiscrittoAlSuoPosto) {
    riferimento::CartellaTemporanea cartella;
    Condivisa condivisa;
    NumeriPrimi().Esegui();  // i primi base: lo stato nasce
    const ino_t primo = Inode("ultimo.txt");
    for (int corsa = 2; corsa <= 4; ++corsa) {
        NumeriPrimi motore;
        motore.Esegui();
        EXPECT_EQ(motore.OttieniEsito(), Esito::Fatto) << corsa;
        EXPECT_EQ(Inode("ultimo.txt"), primo) << corsa;
    }
    EXPECT_EQ(LeggiFile("ultimo.txt"), "4000000");
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 3000001));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// Uno stato scritto a mano piu' lungo (con il suo a capo) si accorcia
// intero; un collegamento simbolico non si scrive attraverso.
TEST(Condivise, StatoPiuCortoECollegamentoSimbolico) {
    riferimento::CartellaTemporanea cartella;
    Condivisa condivisa;
    NumeriPrimi().Esegui();
    riferimento::ScriviFile("ultimo.txt", "0000002000000\r\n");
    NumeriPrimi().Esegui();
    EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000");

    riferimento::ScriviFile("vero.txt", "3000000");
    ASSERT_EQ(::unlink("ultimo.txt"), 0);
    ASSERT_EQ(::symlink("vero.txt", "ultimo.txt"), 0);
    NumeriPrimi().Esegui();
    EXPECT_EQ(LeggiFile("vero.txt"), "3000000");
    EXPECT_EQ(LeggiFile("ultimo.txt"), "4000000");
}

std::atomic<int> stantii{0};  // quanti ESTALE dare ancora a ultimo.txt
std::atomic<bool> sincroniaRotta{false};

int Guasti(const interposte::Chiamata& c) {
    const std::string f = c.funzione;
    if (f == "open" && std::strcmp(c.percorso, "ultimo.txt") == 0 && stantii > 0) {
        --stantii;
        return ESTALE;
    }
    if (f == "fdatasync" && sincroniaRotta) return EIO;
    return 0;
}

// Un altro client ha sostituito il nome: si riapre, poche volte, poi si dice
// il perche' senza rivendicare e senza consigli impossibili.
TEST(Condivise, EstaleRiprovatoPoiDetto) {
    interposte::Con regola(Guasti);
    aiuti::PoliticaBreve breve(riprova::statoSulServer);
    for (bool condivisa : {false, true}) {
        SCOPED_TRACE(condivisa);
        riferimento::CartellaTemporanea cartella;
        cartella::FingiCondivisa(condivisa);
        NumeriPrimi().Esegui();
        stantii = 2;
        NumeriPrimi riuscita;
        riuscita.Esegui();
        EXPECT_EQ(riuscita.OttieniEsito(), Esito::Fatto);
        EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");

        stantii = 1000;
        const FineCorsa f = CalcolaIntervallo(nullptr);
        stantii = 0;
        EXPECT_EQ(f.esito, Esito::ErroreFile);
        EXPECT_FALSE(f.rivendicato);
        EXPECT_EQ(f.motivo, Motivo(motivi::File{Azione::Leggere, "ultimo.txt", ESTALE})) << frasi::Spiega(f.motivo);
        EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");
        cartella::SmettiDiFingere();
    }
}

// Il disco rifiuta la sincronia del nuovo stato: torna quello di prima,
// l'intervallo non e' di nessuno, e la corsa dopo lo prende.
TEST(Condivise, SincroniaFallitaRimetteLoStato) {
    interposte::Con regola(Guasti);
    riferimento::CartellaTemporanea cartella;
    Condivisa condivisa;
    NumeriPrimi().Esegui();
    sincroniaRotta = true;
    const FineCorsa f = CalcolaIntervallo(nullptr);
    sincroniaRotta = false;
    EXPECT_EQ(f.esito, Esito::ErroreFile);
    EXPECT_FALSE(f.rivendicato);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "1000000");
    EXPECT_EQ(atteso::FileVisibili(), (std::set<std::string>{"ultimo.txt", "numeriPrimi0.txt"}));
    NumeriPrimi dopo;
    dopo.Esegui();
    EXPECT_EQ(dopo.OttieniEsito(), Esito::Fatto);
    EXPECT_EQ(LeggiFile("ultimo.txt"), "2000000");
}

// FAT ed exFAT: niente link (EPERM) ne' RENAME_NOREPLACE (EINVAL). I file
// nascono interi lo stesso, e uno che c'e' gia' non si sovrascrive di nascosto.
int SenzaCollegamenti(const interposte::Chiamata& c) {
    const std::string f = c.funzione;
    if (f == "link") return EPERM;
    if (f == "renameat2" && (c.opzioni & RENAME_NOREPLACE)) return EINVAL;
    if (f == "renameat2" && (c.opzioni & RENAME_EXCHANGE)) return EINVAL;
    return 0;
}

TEST(Condivise, ChiavettaSenzaCollegamenti) {
    interposte::Con regola(SenzaCollegamenti);
    riferimento::CartellaTemporanea cartella;
    for (int corsa = 0; corsa < 3; ++corsa) {
        NumeriPrimi motore;
        motore.Esegui();
        EXPECT_TRUE(Riuscito(motore.OttieniEsito())) << corsa << ": " << frasi::Spiega(motore.Fine().motivo);
    }
    EXPECT_EQ(LeggiFile("ultimo.txt"), "3000000");
    EXPECT_TRUE(LeggiFile(atteso::Nome(0)) == atteso::File(0));
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 2000001));
    // Un file rotto al posto di uno giusto: sostituito intero.
    riferimento::ScriviFile(atteso::Nome(1000001), "2\t3\t");
    EXPECT_EQ(RicalcolaIntervallo(1000001, nullptr).esito, Esito::Fatto);
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}

// Dove il blocco resta su questa macchina non si rivendica: la decisione
// presa da righe di /proc/self/mountinfo come le scrive il kernel.
TEST(Condivise, BloccoCheNonArrivaAgliAltri) {
    using P = motivi::BloccoSoloQui::Perche;
    const std::string nfs4 = "95 29 0:53 / /mnt/nfs rw,relatime shared:50 - nfs4 server:/dati "
                             "rw,vers=4.2,rsize=1048576,wsize=1048576,namlen=255,hard,";
    const std::string nfs4Fine = "proto=tcp,timeo=600,retrans=2,sec=sys,clientaddr=10.0.0.2,";
    const struct {
        std::string riga;
        const char* tipo;
        std::optional<P> perche;
    } casi[] = {
        {nfs4 + nfs4Fine + "local_lock=none,addr=10.0.0.1", "nfs4", std::nullopt},
        {nfs4 + "nolock," + nfs4Fine + "local_lock=all,addr=10.0.0.1", "nfs4", P::NoLock},
        {nfs4 + nfs4Fine + "local_lock=flock,addr=10.0.0.1", "nfs4", P::LocalLock},
        {nfs4 + nfs4Fine + "local_lock=all,addr=10.0.0.1", "nfs4", P::LocalLock},
        {nfs4 + nfs4Fine + "local_lock=posix,addr=10.0.0.1", "nfs4", P::LocalLock},
        {"96 29 0:54 / /mnt/vecchio rw,relatime shared:51 - nfs server:/dati rw,vers=3,hard,proto=tcp,"
         "mountaddr=10.0.0.1,mountvers=3,mountport=20048,mountproto=udp,local_lock=none,addr=10.0.0.1",
         "nfs", std::nullopt},
        {"97 29 0:55 / /mnt/vecchio rw,relatime shared:52 - nfs server:/dati rw,vers=3,hard,nolock,proto=tcp,"
         "local_lock=all,addr=10.0.0.1",
         "nfs", P::NoLock},
        {"101 29 0:56 / /mnt/ceph rw,relatime shared:60 - ceph admin@0f1e.cephfs=/ rw,name=admin,secret=<hidden>,acl",
         "ceph", std::nullopt},
        {"102 29 0:57 / /mnt/ceph-fuse rw,nosuid,nodev,relatime shared:61 - fuse.ceph-fuse ceph-fuse "
         "rw,user_id=0,group_id=0,allow_other",
         "fuse.ceph-fuse", std::nullopt},
        {"71 46 0:42 / /mnt/gnp rw,relatime shared:40 - fuse.glusterfs gnp-cluster:/gnp "
         "rw,user_id=0,group_id=0,default_permissions,allow_other,max_read=131072",
         "fuse.glusterfs", std::nullopt},
        {"88 29 0:51 / /home/anna/remoto rw,nosuid,nodev,relatime shared:45 - fuse.sshfs anna@server:/dati "
         "rw,user_id=1000,group_id=1000",
         "fuse.sshfs", P::SenzaBlocchi},
        {"89 29 0:52 / /mnt/nuvola rw,relatime shared:46 - fuse.rclone nuvola: rw,user_id=0,group_id=0",
         "fuse.rclone", P::SenzaBlocchi},
        {"29 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard", "ext4", std::nullopt},
        {"90 29 8:17 / /media/chiavetta rw,relatime shared:47 - fuseblk /dev/sdb1 rw,user_id=0,allow_other",
         "fuseblk", std::nullopt},
        // Nessun campo facoltativo, piu' d'uno, uno spazio nel punto di mount.
        {"40 29 0:60 / /mnt/con\\040spazio rw - nfs4 s:/e rw,local_lock=flock", "nfs4", P::LocalLock},
        {"41 29 0:61 / /mnt/b rw shared:3 master:2 - nfs4 s:/e rw,vers=4.1,local_lock=none", "nfs4", std::nullopt},
    };
    for (const auto& c : casi) {
        const auto m = cartella::LeggiMontaggio(c.riga);
        ASSERT_TRUE(m) << c.riga;
        EXPECT_EQ(m->tipo, c.tipo) << c.riga;
        const auto soloQui = cartella::BlocchiLocali(m->tipo, m->opzioni);
        EXPECT_EQ(soloQui ? std::optional(soloQui->perche) : std::nullopt, c.perche) << c.riga;
        if (soloQui) {
            EXPECT_EQ(soloQui->tipo, c.tipo);
        }
    }
    EXPECT_EQ(cartella::LeggiMontaggio(casi[0].riga)->dispositivo, "0:53");
    // Righe senza il "-" o senza il tipo dopo: non sono di mountinfo.
    for (const char* r : {"", "95 29 0:53 / /mnt rw shared:50", "95 29 0:53 / /mnt rw -"})
        EXPECT_FALSE(cartella::LeggiMontaggio(r)) << r;
}

}  // namespace

namespace {

std::set<int64_t> Lacune(const esame::Inventario& cartella) {
    std::set<int64_t> trovate;
    esame::Lacune(
        cartella,
        [&](esame::Lacuna t) {
            for (int64_t k = t.primo; k <= t.ultimo; ++k) trovate.insert(k);
            return true;
        },
        [](int64_t, controllo::Difetto) {});
    return trovate;
}

}  // namespace

// Un intervallo che una corsa viva sta calcolando non e' una lacuna; quando
// la corsa non c'e' piu' (anche uccisa), lo e'.
TEST(InCorso, LacuneAccantoAUnaCorsaViva) {
    riferimento::CartellaTemporanea cartella;
    for (int i = 0; i < 3; ++i) NumeriPrimi().Esegui();
    riferimento::ScriviFile("ultimo.txt", "5000000");  // 3000001 e 4000001 senza file
    {
        incorso::Segno viva(4);
        EXPECT_EQ(esameinterno::Scorri(5000000).inventario->inCorso, (std::vector<int64_t>{4}));
        EXPECT_EQ(Lacune(*esameinterno::Scorri(5000000).inventario), (std::set<int64_t>{3}));
    }
    EXPECT_TRUE(esameinterno::Scorri(5000000).inventario->inCorso.empty());
    EXPECT_EQ(Lacune(*esameinterno::Scorri(5000000).inventario), (std::set<int64_t>{3, 4}));
}

// Una corsa da' il nome al suo file e lascia il segno proprio fra l'elenco
// della cartella e la prova dei segni, in qualunque ordine l'esame li
// faccia: il suo intervallo non e' una lacuna.
TEST(InCorso, NomeFraElencoESegni) {
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi().Esegui();
    riferimento::ScriviFile("ultimo.txt", "2000000");  // 1000001 e' della corsa viva
    auto viva = std::make_unique<incorso::Segno>(1);
    int passi = 0;  // l'elenco e la prova dei segni, come arrivano
    interposte::Con regola([&](const interposte::Chiamata& c) {
        const std::string_view funzione = c.funzione, percorso = c.percorso;
        const bool elenco = funzione == "opendir" && percorso == ".";
        const bool segni = funzione == "open" && percorso == nomi::BLOCCO_CORSE && (c.opzioni & O_ACCMODE) == O_RDONLY;
        if ((elenco || segni) && ++passi == 2) {
            riferimento::ScriviFile(atteso::Nome(1000001), atteso::File(1000001));
            viva.reset();
        }
        return 0;
    });
    const esame::Inventario c = *esameinterno::Scorri(2000000).inventario;
    EXPECT_EQ(passi, 2);
    EXPECT_EQ(Lacune(c), (std::set<int64_t>{}));
}

// Una corsa vera tiene il segno del suo intervallo mentre crivella, e lo
// lascia alla fine.
TEST(InCorso, LaCorsaTieneIlSuoSegno) {
    riferimento::CartellaTemporanea cartella;
    NumeriPrimi().Esegui();
    struct Guarda : Proprietario {
        std::vector<int64_t> visti;
        void ImpostaAvanzamento(int, numeroGrande, numeroGrande, numeroGrande) override {
            if (visti.empty()) visti = esameinterno::Scorri(2000000).inventario->inCorso;
        }
    };
    auto guarda = std::make_shared<Guarda>();
    EXPECT_EQ(CalcolaIntervallo(guarda).esito, Esito::Fatto);
    EXPECT_EQ(guarda->visti, (std::vector<int64_t>{1}));
    EXPECT_TRUE(incorso::Tenuti(0, 10).empty());
}

// Uno stato che dice libero un intervallo che una corsa viva calcola gia'
// (la cache vecchia di un client, un blocco che non ha escluso un'altra
// macchina) non lo fa rivendicare di nuovo: si rilegge finche' lo stato
// avanza, e se non avanza la corsa non parte.
TEST(InCorso, NonRivendicaUnIntervalloGiaInCorso) {
    aiuti::PoliticaBreve breve(riprova::statoVecchio);
    for (const bool avanza : {true, false}) {
        SCOPED_TRACE(avanza ? "lo stato avanza" : "lo stato resta");
        riferimento::CartellaTemporanea cartella;
        NumeriPrimi().Esegui();
        auto altra = std::make_unique<incorso::Segno>(1);  // ha gia' preso 1000001
        // L'altra scrive il suo stato appena la rivendicazione ha aperto
        // quello vecchio sotto il blocco: la lettura vede il vecchio, la
        // rilettura il nuovo.
        std::atomic<int> aperture{0};
        interposte::Con scrive({}, [&](const interposte::Chiamata& c, long) {
            if (!avanza || std::strcmp(c.funzione, "open") != 0 || std::strcmp(c.percorso, "ultimo.txt") != 0) return;
            if (++aperture != 2) return;
            riferimento::ScriviFile("ultimo.nuovo", "2000000");  // intero, come lo scrive l'altra
            std::filesystem::rename("ultimo.nuovo", "ultimo.txt");
        });
        const FineCorsa fine = CalcolaIntervallo(std::make_shared<aiuti::Registratore>());
        altra.reset();
        if (avanza) {
            EXPECT_EQ(fine.esito, Esito::Fatto) << frasi::Spiega(fine.motivo);
            EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "3000000");
            EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 2000001));
            EXPECT_FALSE(std::filesystem::exists("numeriPrimi1000001.txt"));
        } else {
            EXPECT_EQ(fine.esito, Esito::NonRivendicabile);
            EXPECT_EQ(fine.motivo, Motivo(motivi::StatoFermo{1000000})) << frasi::Spiega(fine.motivo);
            EXPECT_EQ(riferimento::LeggiFile("ultimo.txt"), "1000000");
            EXPECT_FALSE(std::filesystem::exists("numeriPrimi1000001.txt"));
        }
    }
}

namespace {

// flock rifiutato sui temporanei, come da un file system senza blocchi.
int SenzaBlocchiSuiTemporanei(const interposte::Chiamata& c) {
    if (std::strcmp(c.funzione, "flock") != 0) return 0;
    char nome[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(c.fd)).c_str(), nome, sizeof nome - 1);
    if (n <= 0) return 0;
    return std::string(nome, size_t(n)).ends_with(".tmp") ? EOPNOTSUPP : 0;
}

}  // namespace

// Un file system che non si lascia guardare vale condiviso (lo stato si
// riscrive al suo posto, come per altri client con le loro cache), e non si
// ricorda: la volta dopo si guarda di nuovo.
TEST(Condivise, FileSystemNonGuardatoValeCondiviso) {
    riferimento::CartellaTemporanea cartella;
    cartella::SmettiDiFingere();
    const bool vero = cartella::Corrente().condivisa;
    ASSERT_FALSE(vero) << "la cartella temporanea e' gia' su un file system condiviso";
    cartella::SmettiDiFingere();
    for (const char* funzione : {"stat", "statfs"}) {
        SCOPED_TRACE(funzione);
        {
            interposte::Con regola([funzione](const interposte::Chiamata& c) {
                return std::string_view(c.funzione) == funzione && std::string_view(c.percorso) == "." ? EINTR : 0;
            });
            EXPECT_TRUE(cartella::Corrente().condivisa);
        }
        EXPECT_EQ(cartella::Corrente().condivisa, vero);
        cartella::SmettiDiFingere();
    }
}

// Dove i temporanei non si possono bloccare i file si scrivono lo stesso,
// interi; la pulizia non tocca i temporanei che non sa bloccare.
TEST(Condivise, TemporaneiSenzaBlocco) {
    interposte::Con regola(SenzaBlocchiSuiTemporanei);
    riferimento::CartellaTemporanea cartella;
    for (int corsa = 0; corsa < 2; ++corsa) {
        NumeriPrimi motore;
        motore.Esegui();
        EXPECT_TRUE(Riuscito(motore.OttieniEsito())) << frasi::Spiega(motore.Fine().motivo);
    }
    EXPECT_TRUE(atteso::FileDiPrimiEsatto(".", 1000001));
    EXPECT_FALSE(atteso::CiSonoTemporanei());
}
