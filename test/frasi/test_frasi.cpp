// I perche' del motore come li legge l'utente: ogni valore ha la sua frase,
// la stessa per primi e per la finestra.
#include <gtest/gtest.h>

#include <cerrno>
#include <regex>

#include "Frasi.h"

namespace {

using DS = motivo::Stato::Difetto;
using BP = motivo::BloccoSoloQui::Perche;

TEST(Frasi, OgniMotivoLaSuaFrase) {
    const std::string quaranta(40, '7');
    const struct {
        Motivo motivo;
        std::string frase;
    } casi[] = {
        {motivo::File{Azione::Scrivere, "ultimo.txt", ENOSPC},
         "impossibile scrivere ultimo.txt: spazio esaurito sul disco"},
        {motivo::File{Azione::Leggere, "ultimo.txt", ESTALE},
         "impossibile leggere ultimo.txt: riferimento non più valido al file (un'altra macchina lo ha sostituito)"},
        {motivo::File{Azione::Bloccare, ".ultimo.lock", ENOLCK},
         "impossibile bloccare .ultimo.lock: nessun blocco disponibile"},
        {motivo::File{Azione::Rifare, "numeriPrimi1000001.txt", NON_FILE},
         "impossibile rifare numeriPrimi1000001.txt: non è un file normale (una FIFO, un dispositivo o un socket)"},
        {motivo::File{Azione::Scrivere, "saltati.txt", NON_CAPITO},
         "impossibile scrivere saltati.txt: il file che c'è non si capisce"},
        {motivo::Stato{DS::TroppoLungo}, "è troppo lungo per essere uno stato"},
        {motivo::Stato{DS::Vuoto}, "il file è vuoto"},
        {motivo::Stato{DS::NonComincia, 'a'}, "comincia con \"a\" invece che con una cifra"},
        {motivo::Stato{DS::NonComincia, '\n'}, "comincia con un a capo invece che con una cifra"},
        {motivo::Stato{DS::CRSenzaLF}, "dopo le cifre c'è un CR senza il suo LF"},
        {motivo::Stato{DS::AltroDopoACapo}, "dopo il numero e il suo a capo c'è dell'altro"},
        {motivo::Stato{DS::FuoriPosto, '\t', 8}, "al carattere 8 c'è un TAB dove va una cifra o la fine"},
        {motivo::Stato{DS::FuoriPosto, '\x01', 8}, "al carattere 8 c'è il byte 0x01 dove va una cifra o la fine"},
        {motivo::Stato{DS::FuoriPosto, ' ', 2}, "al carattere 2 c'è uno spazio dove va una cifra o la fine"},
        {motivo::Stato{DS::NonMultiplo, 0, 0, "1234567"}, "1234567 non è un multiplo di 1000000"},
        {motivo::Stato{DS::NonMultiplo, 0, 0, quaranta + "12"}, quaranta + "... non è un multiplo di 1000000"},
        {motivo::Saltati::Illeggibile(EACCES), "saltati.txt non è valido: non si legge: permesso negato"},
        {motivo::Saltati::TroppoLungo(4194304),
         "saltati.txt non è valido: è più lungo di 4194304 byte, troppo per gli intervalli saltati"},
        {motivo::Saltati::RigaAperta(3), "saltati.txt non è valido: la riga 3 non finisce con un a capo"},
        {motivo::Saltati::RigaStrana(2, "0"),
         "saltati.txt non è valido: la riga 2 non e' un tratto di intervalli (\"0\")"},
        {motivo::BloccoSoloQui{"fuse.sshfs", BP::SenzaBlocchi},
         "la cartella è su un file system condiviso (fuse.sshfs non passa i blocchi dei file alle altre macchine), "
         "e .ultimo.lock non terrebbe fuori le altre macchine: si rivendica solo in una cartella locale, o su un "
         "file system che condivide i blocchi (GlusterFS, CephFS, NFSv4)"},
    };
    for (const auto& c : casi) EXPECT_EQ(frasi::Motivo(c.motivo), c.frase);
    EXPECT_EQ(frasi::Dettaglio(motivo::BloccoSoloQui{"nfs4", BP::LocalLock}),
              "nfs4 montato con local_lock: i blocchi restano su questa macchina");
    EXPECT_EQ(frasi::Dettaglio(motivo::BloccoSoloQui{"nfs", BP::NoLock}),
              "nfs montato con nolock: i blocchi restano su questa macchina");
}

// Senza motivo si dice l'esito; il dettaglio toglie solo la cornice.
TEST(Frasi, PercheEDettaglio) {
    EXPECT_EQ(frasi::Perche(Esito::MemoriaEsaurita, {}), "memoria esaurita");
    EXPECT_EQ(frasi::Perche(Esito::ErroreFile, motivo::File{Azione::Scrivere, "x", EIO}),
              "impossibile scrivere x: errore di lettura o scrittura sul disco");
    EXPECT_EQ(frasi::Dettaglio(motivo::File{Azione::Leggere, "ultimo.txt", EACCES}), "permesso negato");
    EXPECT_EQ(frasi::Dettaglio(motivo::Saltati::RigaAperta(1)),
              "la riga 1 non finisce con un a capo");
}

// Uno stato non scritto, e un salto che resta in "saltati.txt": l'utente sa
// quali intervalli non si vedranno come lacune.
TEST(Frasi, SaltoFallitoDiceISaltatiRimasti) {
    Salto s;
    s.esito = Esito::ErroreFile;
    s.motivo = motivo::File{Azione::Scrivere, "ultimo.txt", EIO};
    EXPECT_EQ(frasi::SaltoFallito(s), "impossibile scrivere ultimo.txt: errore di lettura o scrittura sul disco.");
    s.restanoSaltati = saltati::Scavalcati{2, 8};
    s.erroreRestanoSaltati = ENOSPC;
    EXPECT_EQ(frasi::SaltoFallito(s),
              "impossibile scrivere ultimo.txt: errore di lettura o scrittura sul disco; e saltati.txt conta ancora "
              "come saltati gli intervalli da 2000001 a 8000001 (spazio esaurito sul disco).");
}

// Chi esce con delle corse in corso sa quante finiscono, e chi esce subito
// quali intervalli restano e il comando da dare, dove va dato.
TEST(Frasi, ChiusuraConCorseInCorso) {
    EXPECT_EQ(frasi::CorseCheFiniscono(1),
              "Una corsa finisce il suo intervallo: il programma si chiude quando ne ha scritto il file.");
    EXPECT_EQ(frasi::CorseCheFiniscono(2),
              "2 corse finiscono i loro intervalli: il programma si chiude quando ne hanno scritto i file.");
    EXPECT_STREQ(frasi::ESCI_SUBITO, "Esci subito");
    EXPECT_EQ(frasi::RestanoSenzaFile({5000001}, ""),
              "L'intervallo 5000001 resta rivendicato senza file: \"primi --ripara\" lo rifà.");
    EXPECT_EQ(frasi::RestanoSenzaFile({0, 5000001, 6000001}, "'/tmp/a b'"),
              "Gli intervalli 0, 5000001, 6000001 restano rivendicati senza file: "
              "\"primi -C '/tmp/a b' --ripara\" li rifà.");
}

// Nessun errno che il programma puo' incontrare resta un numero nudo.
TEST(Frasi, ErrnoInItaliano) {
    const std::regex nudo("^errore di sistema [0-9]+$");
    for (int e : {ESTALE, ENAMETOOLONG, EFBIG, ENOMEM, ELOOP, ENXIO, EROFS, EDQUOT, EPERM, EACCES, EOPNOTSUPP,
                  ENOSYS, EINVAL, ENOTCONN, EREMOTEIO, EHWPOISON}) {
        const std::string d = frasi::DescriviErrore(e);
        EXPECT_FALSE(std::regex_match(d, nudo)) << e << ": " << d;
        EXPECT_FALSE(d.empty()) << e;
    }
    EXPECT_NE(frasi::DescriviErrore(EPERM), frasi::DescriviErrore(EACCES));
    EXPECT_NE(frasi::DescriviErrore(EHWPOISON).find("EHWPOISON"), std::string::npos);
}

}  // namespace
