// I perche' del motore come li legge l'utente: ogni valore ha la sua frase,
// la stessa per primi e per la finestra.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <regex>

#include "Frasi.h"
#include "FrasiBarra.h"
#include "FrasiGeneratore.h"
#include "FrasiPrimi.h"
#include "FrasiUso.h"
#include "Isa.h"
#include "Vie.h"

namespace {

using DS = motivi::Stato::Vizio;
using BP = motivi::BloccoSoloQui::Perche;

// Each row pairs a Motivo with the complete sentence that frasi::Spiega must return. The
// comparison is exact, so changing a wording means changing its row too. The rows also vary the
// data carried inside the sentence: file name, error code, offending character, its position, line
// number.
TEST(Frasi, OgniMotivoLaSuaFrase) {
    // Used for the cut of long contents: the row that adds "12" has 42 digits, and the expected
    // sentence shows the first 40 followed by "...". The seven-digit row is shown whole.
    const std::string quaranta(40, '7');
    const struct {
        Motivo motivo;
        std::string frase;
    } casi[] = {
        {motivi::File{Azione::Scrivere, "ultimo.txt", ENOSPC},
         "impossibile scrivere ultimo.txt: spazio esaurito sul disco"},
        {motivi::File{Azione::Leggere, "ultimo.txt", ESTALE},
         "impossibile leggere ultimo.txt: riferimento non più valido al file (un'altra macchina lo ha sostituito)"},
        {motivi::File{Azione::Bloccare, ".ultimo.lock", ENOLCK},
         "impossibile bloccare .ultimo.lock: nessun blocco disponibile"},
        {motivi::File{Azione::Rifare, "numeriPrimi1000001.txt", NON_FILE},
         "impossibile rifare numeriPrimi1000001.txt: non è un file normale (una FIFO, un dispositivo o un socket)"},
        {motivi::File{Azione::Scrivere, "saltati.txt", NON_CAPITO},
         "impossibile scrivere saltati.txt: il file che c'è non si capisce"},
        {motivi::Stato{DS::TroppoLungo}, "è troppo lungo per essere uno stato"},
        {motivi::Stato{DS::Vuoto}, "il file è vuoto"},
        {motivi::Stato{DS::NonComincia, 'a'}, "comincia con \"a\" invece che con una cifra"},
        {motivi::Stato{DS::NonComincia, '\n'}, "comincia con un a capo invece che con una cifra"},
        {motivi::Stato{DS::CRSenzaLF}, "dopo le cifre c'è un CR senza il suo LF"},
        {motivi::Stato{DS::AltroDopoACapo}, "dopo il numero e il suo a capo c'è dell'altro"},
        {motivi::Stato{DS::FuoriPosto, '\t', 8}, "al carattere 8 c'è un TAB dove va una cifra o la fine"},
        {motivi::Stato{DS::FuoriPosto, '\x01', 8}, "al carattere 8 c'è il byte 0x01 dove va una cifra o la fine"},
        {motivi::Stato{DS::FuoriPosto, ' ', 2}, "al carattere 2 c'è uno spazio dove va una cifra o la fine"},
        {motivi::Stato{DS::NonMultiplo, 0, 0, "1234567"}, "1234567 non è un multiplo di 1000000"},
        {motivi::Stato{DS::NonMultiplo, 0, 0, quaranta + "12"}, quaranta + "... non è un multiplo di 1000000"},
        {motivi::Saltati::Illeggibile(EACCES), "saltati.txt non è valido: non si legge: permesso negato"},
        {motivi::Saltati::TroppoLungo(4194304),
         "saltati.txt non è valido: è più lungo di 4194304 byte, troppo per gli intervalli saltati"},
        {motivi::Saltati::RigaAperta(3), "saltati.txt non è valido: la riga 3 non finisce con un a capo"},
        {motivi::Saltati::RigaStrana(2, "0"),
         "saltati.txt non è valido: la riga 2 non è un tratto di intervalli (\"0\")"},
        {motivi::Saltati::RigaStrana(2, "\x1b[2J"),
         "saltati.txt non è valido: la riga 2 non è un tratto di intervalli (\"\\x1b[2J\")"},
        {motivi::BloccoSoloQui{"fuse.sshfs", BP::SenzaBlocchi},
         "la cartella è su un file system condiviso (fuse.sshfs non passa i blocchi dei file alle altre macchine), "
         "e .ultimo.lock non terrebbe fuori le altre macchine: si rivendica solo in una cartella locale, o su un "
         "file system che condivide i blocchi (GlusterFS, CephFS, NFSv4)"},
    };
    // Among the rows, a line break, a TAB and a space are called by name, a letter is shown in
    // quotes, and a control character without a name becomes its byte value, as in 0x01. The
    // escape character in the skipped-intervals row comes out as \x1b, so the sentence can be
    // printed on a terminal.
    for (const auto& c : casi) EXPECT_EQ(frasi::Spiega(c.motivo), c.frase);
    // Dettaglio gives the bare reason, without the advice on where to claim that Spiega adds in
    // the fuse.sshfs row above. The two calls here differ in the file system and in the mount
    // option that keeps the locks local.
    EXPECT_EQ(frasi::Dettaglio(motivi::BloccoSoloQui{"nfs4", BP::LocalLock}),
              "nfs4 montato con local_lock: i blocchi restano su questa macchina");
    EXPECT_EQ(frasi::Dettaglio(motivi::BloccoSoloQui{"nfs", BP::NoLock}),
              "nfs montato con nolock: i blocchi restano su questa macchina");
}

// Una corsa che non parte perche' lo stato non avanza lo dice, e non parla
// di un file che non si blocca.
TEST(Frasi, StatoFermoNonEUnErroreDiFile) {
    // Only the outcome and the reason are set; the other fields keep their defaults, as in a run
    // that stopped before doing anything.
    FineCorsa f;
    f.esito = Esito::NonRivendicabile;
    f.motivo = motivi::StatoFermo{1000000};
    // The part shared by the two frames below. It ends with its own full stop, so each frame only
    // has to add what comes before and after it.
    const std::string frase =
        "una corsa non è partita: ultimo.txt resta a 1000000, ma l'intervallo che segue è già di una corsa viva: lo "
        "stato che si legge qui non avanza (la cache di un'altra macchina, o un blocco che non la tiene fuori).";
    // The Primi frame keeps everything on one line and names no folder, while the Messaggio frame
    // that follows puts the folder in front and starts a new line for the second sentence.
    EXPECT_EQ(frasi::CorsaFallita(f, frasi::Cornice::Primi, ""), frase + " Nessun intervallo è stato rivendicato.");
    EXPECT_EQ(frasi::CorsaFallita(f, frasi::Cornice::Messaggio, "/dati"),
              "Nella cartella \"/dati\" " + frase + "\nNessun intervallo è stato rivendicato.");
    // With an empty Motivo there is no state value to quote, so the sentence can only come from
    // the outcome.
    EXPECT_EQ(frasi::Perche(Esito::NonRivendicabile, {}), "la cartella non lascia rivendicare un intervallo");
}

// Senza motivo si dice l'esito; il dettaglio toglie solo la cornice.
TEST(Frasi, PercheEDettaglio) {
    EXPECT_EQ(frasi::Perche(Esito::MemoriaEsaurita, {}), "memoria esaurita");
    // When a reason is present it takes the place of the outcome's general sentence, since it also
    // names the file and the system error.
    EXPECT_EQ(frasi::Perche(Esito::ErroreFile, motivi::File{Azione::Scrivere, "x", EIO}),
              "impossibile scrivere x: errore di lettura o scrittura sul disco");
    // The same kind of reason that Spiega renders as "impossibile leggere ultimo.txt: permesso
    // negato" is reduced to what follows the colon. In the next check the words "saltati.txt non è
    // valido: " are dropped in the same way.
    EXPECT_EQ(frasi::Dettaglio(motivi::File{Azione::Leggere, "ultimo.txt", EACCES}), "permesso negato");
    EXPECT_EQ(frasi::Dettaglio(motivi::Saltati::RigaAperta(1)),
              "la riga 1 non finisce con un a capo");
}

// Uno stato non scritto, e un salto che resta in "saltati.txt": l'utente sa
// quali intervalli non si vedranno come lacune.
TEST(Frasi, SaltoFallitoDiceISaltatiRimasti) {
    // The same Salto is described twice: first with only the failed write of the state, then with
    // skipped intervals left behind. The first half of the sentence must stay the same in both.
    Salto s;
    s.esito = Esito::ErroreFile;
    s.motivo = motivi::File{Azione::Scrivere, "ultimo.txt", EIO};
    EXPECT_EQ(frasi::SaltoFallito(s), "impossibile scrivere ultimo.txt: errore di lettura o scrittura sul disco.");
    // The pair holds interval indexes, not numbers: index 2 is shown as 2000001 and index 8 as
    // 8000001, the starts of the first and last interval left marked.
    s.restanoSaltati = saltati::Scavalcati{2, 8};
    // A second error, separate from the one in `motivo`. EIO explains why ultimo.txt was not
    // written, while ENOSPC explains why saltati.txt still counts those intervals, and the
    // sentence must keep each next to its own file.
    s.erroreRestanoSaltati = ENOSPC;
    EXPECT_EQ(frasi::SaltoFallito(s),
              "impossibile scrivere ultimo.txt: errore di lettura o scrittura sul disco; e saltati.txt conta ancora "
              "come saltati gli intervalli da 2000001 a 8000001 (spazio esaurito sul disco).");
}

// GNP_ISA rifiutato: una via che manca nomina le estensioni che mancano, un
// valore che non e' una via elenca le vie; poi le vie di questa macchina,
// dove scalare c'e' sempre.
TEST(Frasi, ViaRifiutata) {
    // The mask lists two missing extensions, and both must be named. The sentence gives avx512bw
    // before avx512vbmi2 although the mask is written the other way round, so the order does not
    // come from the caller.
    const isa::Scelta manca{isa::Scelta::Esito::Mancante, &isa::AVX512_VIA, isa::AVX512VBMI2 | isa::AVX512BW};
    const std::string m = frasi::ViaRifiutata("avx512", manca);
    // rfind with position 0 tests only the beginning of the string. What follows "qui " lists the
    // paths of the machine running the test, so it cannot be written out here.
    EXPECT_EQ(m.rfind("GNP_ISA chiede la via avx512, ma questo processore non ha avx512bw e avx512vbmi2; qui ", 0), 0u)
        << m;
    // For an unknown name only the outcome is filled in: there is no path to point to and no
    // missing extension, and the sentence quotes the refused value instead.
    const std::string s = frasi::ViaRifiutata("sse2", {isa::Scelta::Esito::Sconosciuta});
    EXPECT_EQ(s.rfind("GNP_ISA vale \"sse2\", che non è una via del crivello: le vie sono avx512, avx2 e scalare; qui ",
                      0),
              0u)
        << s;
    // Both sentences end with the list of usable paths, and the scalar one closes it on any
    // processor. This is the one part of the machine-dependent tail that can be checked
    // everywhere.
    for (const std::string& frase : {m, s}) EXPECT_TRUE(frase.ends_with("scalare")) << frase;
}

// Chi esce con delle corse in corso sa quante finiscono, e chi esce subito
// quali intervalli restano e il comando da dare, dove va dato.
TEST(Frasi, ChiusuraConCorseInCorso) {
    // Singular and plural differ in more than the noun: verb, possessive and the final "il file"
    // or "i file" change too, so both forms are compared in full.
    EXPECT_EQ(frasi::CorseCheFiniscono(1),
              "Una corsa finisce il suo intervallo: il programma si chiude quando ne ha scritto il file.");
    EXPECT_EQ(frasi::CorseCheFiniscono(2),
              "2 corse finiscono i loro intervalli: il programma si chiude quando ne hanno scritto i file.");
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(frasi::ESCI_SUBITO, "Esci subito");
    // The list holds the starts of the intervals. An empty second argument means the current
    // folder, so the suggested command has no -C.
    EXPECT_EQ(frasi::RestanoSenzaFile({5000001}, ""),
              "L'intervallo 5000001 resta rivendicato senza file: \"primi --ripara\" lo rifà.");
    // The folder is passed already quoted for the shell and goes into the command unchanged. A raw
    // path with a space would split into two arguments when the user runs it.
    EXPECT_EQ(frasi::RestanoSenzaFile({0, 5000001, 6000001}, "'/tmp/a b'"),
              "Gli intervalli 0, 5000001, 6000001 restano rivendicati senza file: "
              "\"primi -C '/tmp/a b' --ripara\" li rifà.");
}

// Lo stato oltre il massimo e lo stato che non si capisce hanno una frase
// ciascuno; una corsa dice che nulla e' cambiato, un controllo che non ha
// guardato nessun file.
TEST(Frasi, StatoRifiutato) {
    const std::string massimo = "214748364799999999, il numero più grande che il programma sa trattare";
    // The two limit sentences below are built from this text, so it is checked against the literal
    // first.
    EXPECT_EQ(frasi::IlMassimo(), massimo);
    EXPECT_EQ(frasi::OltreIlMassimo(), "lo stato in ultimo.txt non lascia un intervallo intero entro " + massimo);
    EXPECT_EQ(frasi::Spiega(Esito::FuoriIntervallo), frasi::OltreIlMassimo());
    // The last whole interval starts at 214748364798000001 and ends at 214748364799000000. The one
    // after it would end at 214748364800000000, just past the maximum of 214748364799999999, so
    // the start tried here is well outside.
    EXPECT_EQ(frasi::IntervalloOltreIlMassimo(214748364800000001), "l'intervallo 214748364800000001 andrebbe oltre " + massimo);
    const Motivo vuoto = motivi::Stato{DS::Vuoto};
    EXPECT_EQ(frasi::StatoNonValido(vuoto), "ultimo.txt non è valido (il file è vuoto)");
    // Ends with a space because the closing sentence is appended directly to it in the two checks
    // that follow.
    const std::string contenuto =
        "Deve contenere solo la fine dell'ultimo intervallo rivendicato, un multiplo di 1000000 come 2000000, al più "
        "seguito da un a capo; senza il file si riparte dai primi base. ";
    StatoCartella s;
    s.esito = Esito::StatoNonValido;
    s.motivo = vuoto;
    // StatoNonAccettato and StatoNonGuardato share the reason and the advice on what the file must
    // contain. They differ in the last sentence: a run says that nothing was claimed or changed, a
    // check says that no file was looked at.
    EXPECT_EQ(frasi::StatoNonAccettato(s), "ultimo.txt non è valido (il file è vuoto). " + contenuto +
                                               "Nessun intervallo è stato rivendicato e nessun file è cambiato.");
    EXPECT_EQ(frasi::StatoNonGuardato(s),
              "ultimo.txt non è valido (il file è vuoto). " + contenuto + "Nessun file è stato controllato.");
    // The same object is reused for a state beyond the maximum. The reason is emptied as well,
    // otherwise the empty-file reason from the first part would still be attached to it.
    s.esito = Esito::FuoriIntervallo;
    s.motivo = {};
    // Here the advice about the contents of ultimo.txt is missing: the number in it is well
    // formed, it only leaves no room for another whole interval.
    EXPECT_EQ(frasi::StatoNonAccettato(s), frasi::OltreIlMassimo() +
                                               ". Nessun intervallo è stato rivendicato e nessun file è cambiato.");
    EXPECT_EQ(frasi::StatoNonGuardato(s), frasi::OltreIlMassimo() + ". Nessun file è stato controllato.");
}

// Una corsa finita male: le stesse frasi da primi, nella scatola della
// finestra (una per riga, con la cartella) e nella barra (la prima).
TEST(Frasi, CorsaFallita) {
    using C = frasi::Cornice;
    // Unlike the two pieces after it, this one has no final full stop, because in the expected
    // texts a full stop, a new line or a further sentence follows it depending on the frame.
    const std::string spazio = "impossibile scrivere x: spazio esaurito sul disco";
    const std::string vuoto = "ultimo.txt non è valido (il file è vuoto).";
    // No space at the end, unlike the similar text in StatoRifiutato: here the separator is a
    // space for primi and a line break for the message box, so each row adds its own.
    const std::string contenuto =
        "Deve contenere solo la fine dell'ultimo intervallo rivendicato, un multiplo di 1000000 come 2000000, al più "
        "seguito da un a capo; senza il file si riparte dai primi base.";
    const std::string oltre = frasi::OltreIlMassimo() + ".";
    const std::string cambiato = "Nessun intervallo è stato rivendicato e nessun file è cambiato.";
    // Builds the end of a run for the table. The braces set run number, outcome, start and reason;
    // the two flags are assigned afterwards, and together with the start they decide which
    // sentence is used. The reason is taken by value, so moving it leaves the caller's copy
    // intact.
    const auto fine = [](Esito e, int64_t inizio, Motivo m, bool rivendicato, bool scritto) {
        FineCorsa f{0, e, numeroGrande::Da64(inizio), std::move(m)};
        f.rivendicato = rivendicato;
        f.fileScritto = scritto;
        return f;
    };
    const Motivo file = motivi::File{Azione::Scrivere, "x", ENOSPC};
    // Three runs with the same interval and the same disk error, told apart only by the flags.
    // Unclaimed means the run did not start; claimed without a file means the interval must be
    // calculated again; claimed with its file written means that the base primes are what is
    // missing.
    const FineCorsa nonPartita = fine(Esito::ErroreFile, 3000001, file, false, false);
    const FineCorsa nonScritto = fine(Esito::ErroreFile, 3000001, file, true, false);
    const FineCorsa senzaBase = fine(Esito::ErroreFile, 3000001, file, true, true);
    // Start 0 stands for the base primes, so the sentence names them instead of an interval 0, and
    // the suggested command is "--ricalcola 0".
    const FineCorsa base = fine(Esito::MemoriaEsaurita, 0, {}, true, false);
    const FineCorsa inCorso = fine(Esito::InCorso, 0, {}, false, false);
    const FineCorsa statoVuoto = fine(Esito::StatoNonValido, 0, motivi::Stato{DS::Vuoto}, false, false);
    const FineCorsa fuori = fine(Esito::FuoriIntervallo, 0, {}, false, false);
    const std::string qui = "Nella cartella \"/d\" ";
    // The same end of run goes through up to three frames. Primi writes one line and uses the
    // folder only inside the suggested command; Messaggio puts the folder first and one sentence
    // per line; Barra keeps the folder and the first sentence, with no command and no advice.
    const struct {
        // A reference, not a copy: the FineCorsa objects above must live as long as the table,
        // which they do because they belong to the same scope.
        const FineCorsa& fine;
        C cornice;
        std::string cartella;
        std::string testo;
    } casi[] = {
        {nonPartita, C::Primi, "", "una corsa non è partita: " + spazio + ". Nessun intervallo è stato rivendicato."},
        {nonPartita, C::Messaggio, "/d",
         qui + "una corsa non è partita: " + spazio + ".\nNessun intervallo è stato rivendicato."},
        {nonPartita, C::Barra, "/d", qui + "una corsa non è partita: " + spazio + "."},
        {nonScritto, C::Primi, "/d",
         "la corsa dell'intervallo 3000001 non ha scritto il suo file: " + spazio +
             ". L'intervallo resta rivendicato. Risolto il problema, \"primi -C /d --ricalcola 3000001\" lo calcola."},
        {nonScritto, C::Messaggio, "/d",
         qui + "la corsa dell'intervallo 3000001 non ha scritto il suo file: " + spazio +
             ".\nL'intervallo resta rivendicato.\nRisolto il problema, \"primi -C /d --ricalcola 3000001\" lo "
             "calcola."},
        {nonScritto, C::Barra, "/d", qui + "la corsa dell'intervallo 3000001 non ha scritto il suo file: " + spazio + "."},
        {senzaBase, C::Primi, "",
         "la corsa dell'intervallo 3000001 ha scritto il suo file, ma non i primi base: " + spazio +
             ". Risolto il problema, \"primi --ricalcola 0\" li calcola."},
        {base, C::Primi, "",
         "una corsa non ha scritto i primi base: memoria esaurita. Risolto il problema, \"primi --ricalcola 0\" li "
         "calcola."},
        {base, C::Barra, "/a b", "Nella cartella \"/a b\" una corsa non ha scritto i primi base: memoria esaurita."},
        {inCorso, C::Primi, "", "la corsa 2 non è finita: corsa non ancora finita."},
        {statoVuoto, C::Primi, "", vuoto + " " + contenuto + " " + cambiato},
        {statoVuoto, C::Messaggio, "/d", qui + vuoto + "\n" + contenuto + "\n" + cambiato},
        {statoVuoto, C::Barra, "/d", qui + vuoto},
        {fuori, C::Primi, "", oltre + " " + cambiato},
        {fuori, C::Messaggio, "/d", qui + oltre + "\n" + cambiato},
        {fuori, C::Barra, "/x/a\nb", "Nella cartella \"/x/a\\x0ab\" " + oltre},
    };
    // The last argument is the position of the run counted from zero. With 1, the unfinished run
    // is announced as "la corsa 2"; rows that name an interval or the base primes do not show it.
    // In the last row the line break in the path appears as \x0a, so the status bar text stays on
    // one line.
    for (const auto& c : casi) EXPECT_EQ(frasi::CorsaFallita(c.fine, c.cornice, c.cartella, 1), c.testo);
    // Dalla finestra la corsa che non parte in una cartella dove non si scrive.
    EXPECT_EQ(frasi::CorsaNonPartita("/media/chiavetta", EROFS),
              "Nella cartella \"/media/chiavetta\" non si può scrivere: file system di sola lettura.");
}

// I controlli: un file che non e' di un intervallo, le corse vive, il consiglio.
TEST(Frasi, Controlli) {
    // A valid name carries 0 or a multiple of 1000000 plus 1. The number 5 is neither, so the file
    // belongs to no interval, and the sentence lists the accepted starts up to the last one.
    EXPECT_EQ(frasi::NonDiUnIntervallo("numeriPrimi5.txt"),
              "numeriPrimi5.txt non è il file di un intervallo (0, 1000001, 2000001, ..., 214748364798000001): nessun "
              "controllo lo guarda e nessuna corsa lo scrive");
    // The argument holds interval indexes: 3 is shown as 3000001. With a single one the whole
    // sentence is in the singular.
    EXPECT_EQ(frasi::InCorsoNonLacune({3}),
              "1 intervallo (3000001) è in corso in una corsa ancora viva: non è una lacuna, e non è stato guardato");
    // Three starts are written out and the fourth becomes "...", but the count in front still says
    // 4, so nothing is hidden by the shortened list.
    EXPECT_EQ(frasi::InCorsoNonLacune({1, 2, 3, 4}),
              "4 intervalli (1000001, 2000001, 3000001, ...) sono in corso in una corsa ancora viva: non sono lacune, "
              "e non sono stati guardati");
    // The number of intervals chooses between "lo rifà" and "li rifà", and an empty folder leaves
    // -C out of the command.
    EXPECT_EQ(frasi::ConsiglioRipara(1, ""), "\"primi --ripara\" lo rifà");
    EXPECT_EQ(frasi::ConsiglioRipara(2, "/d"), "\"primi -C /d --ripara\" li rifà");
    // With 1001 intervals the advice turns round: it no longer proposes to repair them all, but to
    // recalculate the useful ones or to start far away in a new folder. The test tries 2 and 1001,
    // so the exact threshold lies between them and is not fixed here.
    EXPECT_EQ(frasi::ConsiglioRipara(1001, ""),
              "troppi da rifare tutti con \"primi --ripara\", una corsa ciascuno. \"primi --ricalcola INIZIO\" rifà "
              "soltanto quelli che servono; per cominciare lontano, \"primi --da N\" in una cartella nuova segna come "
              "saltati gli intervalli prima di N, che non sono lacune");
    // Non giudicato non vuol dire sbagliato: la frase non dice "diverso".
    EXPECT_EQ(frasi::NonVerificato("numeriPrimi1000001.txt", false),
              "impossibile verificare numeriPrimi1000001.txt: il calcolo non ha passato la prova (un numero non primo, "
              "o divisori che non arrivano alla radice)");
    // With true the sentence also says that the existing file stays as it is. The name is the same
    // in both calls, so only the flag can account for the addition.
    EXPECT_EQ(frasi::NonVerificato("numeriPrimi1000001.txt", true),
              "impossibile verificare numeriPrimi1000001.txt: il calcolo non ha passato la prova (un numero non primo, "
              "o divisori che non arrivano alla radice), e il file resta com'è");
    EXPECT_EQ(std::string(frasi::Spiega(Esito::ProvaFallita)),
              "il calcolo non ha passato la prova prima del nome (un numero non primo, o divisori che non arrivano "
              "alla radice), e il file non l'ha preso");
}

// Le frasi della barra: com'e' finita una corsa, le lacune trovate.
TEST(Frasi, BarraDiStato) {
    using frasi::barra::TestoCorsaFinita;
    // One FineCorsa is changed step by step through the test. It starts from an ordinary finished
    // interval, whose end is derived from the start: 3000001 + 999999 = 4000000. A count of 1 must
    // give "1 primo" in the singular.
    FineCorsa f{1, Esito::Fatto, numeroGrande::Da64(3000001), {}};
    f.primiScritti = 1;
    EXPECT_EQ(TestoCorsaFinita(f, "/d"), "Corsa finita: intervallo 3000001 - 4000000, 1 primo in numeriPrimi3000001.txt.");
    // With start 0 the interval is shown as 0 - 1000000 and introduced as the base primes. 78498
    // is the number of primes below one million. `sostituito` adds the sentence about a file that
    // was there but differed from the calculation.
    f.inizioIntervallo = numeroGrande(0);
    f.primiScritti = 78498;
    f.sostituito = true;
    EXPECT_EQ(TestoCorsaFinita(f, "/d"), "Corsa finita: i primi base, intervallo 0 - 1000000, 78498 primi in "
                                         "numeriPrimi0.txt. Il file c'era già, diverso dal calcolo: ora è giusto.");
    // As soon as the outcome is not a finished run, the bar must use the very text of CorsaFallita
    // with the Barra frame. The counts and the replaced flag left over from before must not show.
    f.esito = Esito::FuoriIntervallo;
    EXPECT_EQ(TestoCorsaFinita(f, "/d"), frasi::CorsaFallita(f, frasi::Cornice::Barra, "/d"));
    // Zero has its own wording instead of "0 corse".
    EXPECT_EQ(frasi::barra::TestoCorseInCorso(0), "Nessuna corsa in corso");
    EXPECT_EQ(frasi::barra::TestoCorseInCorso(2), "2 corse in corso");
    // A non-zero error code adds the reason in brackets after the folder, so the user learns that
    // writing there fails without having to start a run.
    EXPECT_EQ(frasi::barra::TestoCartella("/d", EROFS), "Cartella: /d (non ci si può scrivere: file system di sola lettura)");
    EXPECT_EQ(frasi::barra::LacuneNonCercate(frasi::ElencoImpossibile(EACCES)),
              "Lacune non cercate: impossibile elencare i file della cartella: permesso negato.");
    // Each pair is a first and a last index, both included. {3, 4} becomes 3000001-4000001: these
    // are the starts of the two intervals, not the range of numbers they cover. Together with {1,
    // 1} they make the 3 intervals announced.
    EXPECT_EQ(frasi::barra::LacuneTrovate(3, {{1, 1}, {3, 4}}, ""),
              "3 intervalli senza un file giusto (1000001, 3000001-4000001): \"primi --ripara\" li rifà.");
    EXPECT_EQ(frasi::barra::LacuneTrovate(1, {{1, 1}}, ""),
              "1 intervallo senza un file giusto (1000001): \"primi --ripara\" lo rifà.");
    // Four single intervals plus 9 to 1005, which is 997 more, give 1001. Five stretches are
    // passed and four are shown before "...", and the advice changes to recalculating only what is
    // needed.
    EXPECT_EQ(frasi::barra::LacuneTrovate(1001, {{1, 1}, {3, 3}, {5, 5}, {7, 7}, {9, 1005}}, ""),
              "1001 intervalli senza un file giusto (1000001, 3000001, 5000001, 7000001, ...): troppi da rifare tutti; "
              "\"primi --ricalcola INIZIO\" rifà quelli che servono.");
}

// Un plurale e un elenco per tutte le frasi: i primi N, poi "...".
TEST(Frasi, PluraleEdElenco) {
    // Only 1 takes the singular; 0 takes the plural.
    EXPECT_EQ(frasi::Quanti(1, "corsa", "corse"), "1 corsa");
    EXPECT_EQ(frasi::Quanti(0, "corsa", "corse"), "0 corse");
    // An empty list gives an empty string, with no separator and no dots.
    EXPECT_EQ(frasi::Elenco({}), "");
    EXPECT_EQ(frasi::Elenco({"a", "b"}), "a, b");
    // Here the limit equals the number of items, so nothing is left out and no dots appear. The
    // next line adds one item more than the limit and gets them.
    EXPECT_EQ(frasi::Elenco({"a", "b"}, 2), "a, b");
    EXPECT_EQ(frasi::Elenco({"a", "b", "c"}, 2), "a, b, ...");
    EXPECT_EQ(frasi::Elenco({"a", "b"}, 1), "a, ...");
    // Tratto turns interval indexes into starts: index 5 gives 5000001, and equal ends are written
    // once. Index 0 is the exception and is shown as 0, not as 1.
    EXPECT_EQ(frasi::Tratto(5, 5), "5000001");
    EXPECT_EQ(frasi::Tratto(0, 2), "0-2000001");
}

// Nessun errno che il programma puo' incontrare resta un numero nudo.
TEST(Frasi, ErrnoInItaliano) {
    // The shape of the fallback for an error code without a sentence of its own. The pattern
    // covers the whole string, so a sentence that merely contains a number still passes.
    const std::regex nudo("^errore di sistema [0-9]+$");
    for (int e : {ESTALE, ENAMETOOLONG, EFBIG, ENOMEM, ELOOP, ENXIO, EROFS, EDQUOT, EPERM, EACCES, EOPNOTSUPP,
                  ENOSYS, EINVAL, ENOTCONN, EREMOTEIO, EHWPOISON}) {
        // The code is printed with each failure, because the loop runs the same two checks for all
        // of them. An empty description would also escape the pattern, hence the second check.
        const std::string d = frasi::DescriviErrore(e);
        EXPECT_FALSE(std::regex_match(d, nudo)) << e << ": " << d;
        EXPECT_FALSE(d.empty()) << e;
    }
    // Both codes are refusals, but the user must be able to tell them apart, so they may not share
    // a sentence.
    EXPECT_NE(frasi::DescriviErrore(EPERM), frasi::DescriviErrore(EACCES));
    // Un FUSE o un client di rete senza il suo server: la stessa frase.
    EXPECT_EQ(frasi::DescriviErrore(ECONNABORTED), "il file system non è più collegato");
    EXPECT_EQ(frasi::DescriviErrore(ENOTCONN), "il file system non è più collegato");
    // For this code the sentence must contain the symbolic name itself, so it can be looked up.
    EXPECT_NE(frasi::DescriviErrore(EHWPOISON).find("EHWPOISON"), std::string::npos);
}

// Ogni stringa dell'utente si mostra senza caratteri che il terminale
// eseguirebbe: i controlli, i C1 in UTF-8 e i byte che non sono UTF-8 come
// \xHH; il resto, accenti compresi, com'e'.
TEST(Frasi, MostrabileNonEsegueNulla) {
    // Some literals are split, as in "\x9b" "2J", because a hexadecimal escape takes every
    // hexadecimal digit that follows and would swallow the 2. The last rows are bytes that are not
    // valid UTF-8: a sequence cut short, an overlong form, a surrogate and a lone 0xff. Each byte
    // is escaped separately, while the euro sign and the emoji pass unchanged.
    const struct {
        std::string dato, mostrato;
    } casi[] = {
        {"5000000", "5000000"},
        {"", ""},
        {"1\x1b]0;x\a", "1\\x1b]0;x\\x07"},
        {"a\nb\tc\rd", "a\\x0ab\\x09c\\x0dd"},
        {"del\x7f", "del\\x7f"},
        {"/home/anna/Città è più", "/home/anna/Città è più"},
        {"\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80"},
        {"csi\xc2\x9b" "2J", "csi\\xc2\\x9b2J"},
        {"\x9b" "2J", "\\x9b2J"},
        {"tronco\xe2\x82", "tronco\\xe2\\x82"},
        {"lungo\xc0\xaf", "lungo\\xc0\\xaf"},
        {"surrogato\xed\xa0\x80", "surrogato\\xed\\xa0\\x80"},
        {"\xff", "\\xff"},
    };
    // The expected text is repeated in the failure message because it is already free of control
    // characters and shows which row is meant.
    for (const auto& c : casi) EXPECT_EQ(frasi::Mostrabile(c.dato), c.mostrato) << c.mostrato;
}

// Quel che bash stampa eseguendo `comando`, scritto in un file perche' sh
// non lo rilegga prima.
std::string Bash(const std::string& comando) {
    // mkstemp writes the chosen name over the six X characters, so this must be a modifiable array
    // and not a pointer to a literal.
    char nome[] = "/tmp/gnp-shell-XXXXXX";
    const int fd = ::mkstemp(nome);
    // If the file cannot be created or is written only in part, "?" is returned. No folder in the
    // table is called that, so the comparison fails instead of passing by chance.
    if (fd < 0 || ::write(fd, comando.data(), comando.size()) != ssize_t(comando.size())) return "?";
    ::close(fd);
    // popen goes through sh, which sees only the name of the temporary file. The command itself is
    // read by bash, needed because the $'...' form is not understood by every sh.
    FILE* p = ::popen(("bash " + std::string(nome)).c_str(), "r");
    std::string letto;
    // `ch` is an int so that EOF stays distinct from the byte 0xff, which one of the folders below
    // contains. The test on `p` skips the reading when popen failed.
    for (int ch; p && (ch = std::fgetc(p)) != EOF;) letto += char(ch);
    if (p) ::pclose(p);
    ::unlink(nome);
    return letto;
}

// Una cartella nel comando suggerito: com'e' se basta, fra apici se ha
// spazi o simboli, come $'...' se ha caratteri da non mostrare, e la shell
// la rilegge uguale.
TEST(Frasi, PerLaShellQuotaQuantoServe) {
    // The rows go from a plain path, left alone, to single quotes for spaces, symbols and accents,
    // and to $'...' when some byte cannot be shown. An empty path becomes '' so that it still
    // counts as an argument.
    const struct {
        std::string cartella, shell;
    } casi[] = {
        {"/home/anna/NumeriPrimi", "/home/anna/NumeriPrimi"},
        {"/tmp/gnp-test-a_B.1", "/tmp/gnp-test-a_B.1"},
        {"/home/anna/Numeri primi", "'/home/anna/Numeri primi'"},
        {"/x/l'altra", "'/x/l'\\''altra'"},
        {"/x/$HOME", "'/x/$HOME'"},
        {"/x/`id`;*", "'/x/`id`;*'"},
        {"/x/Città", "'/x/Città'"},
        {"", "''"},
        {"/x/a\nb", "$'/x/a\\x0ab'"},
        {"/x/\x1b]0;t\a", "$'/x/\\x1b]0;t\\x07'"},
        {"/x/l'a\\b\x01", "$'/x/l\\'a\\\\b\\x01'"},
        {"/x/\xff", "$'/x/\\xff'"},
    };
    // Three properties are checked for every folder: the exact quoting, that Mostrabile finds
    // nothing left to escape in it, and that bash reads it back as the original path.
    for (const auto& c : casi) {
        const std::string shell = frasi::PerLaShell(c.cartella);
        EXPECT_EQ(shell, c.shell) << c.shell;
        EXPECT_EQ(frasi::Mostrabile(shell), shell) << shell;
        // printf %s adds no line break of its own, so the output can be compared directly. For
        // /x/l'altra the shell joins three pieces, '/x/l', \' and 'altra', into one argument.
        EXPECT_EQ(Bash("printf %s " + shell), c.cartella) << shell;
    }
}

// La cartella in cui non si scrive: la stessa frase per primi e la finestra.
TEST(Frasi, CartellaNonScrivibile) {
    // Starts with a small letter and has no full stop, so it can be placed inside a longer
    // sentence. CorsaNonPartita, checked in CorsaFallita, gives the same words as a complete
    // sentence.
    EXPECT_EQ(frasi::CartellaNonScrivibile("/media/chiavetta", EROFS),
              "nella cartella \"/media/chiavetta\" non si può scrivere: file system di sola lettura");
    // The path goes through the same escaping as Mostrabile: a line break in a folder name appears
    // as \x0a and does not break the message in two.
    EXPECT_EQ(frasi::CartellaNonScrivibile("/x/a\nb", EACCES),
              "nella cartella \"/x/a\\x0ab\" non si può scrivere: permesso negato");
}

// Il comando suggerito: -C solo se la cartella non e' quella corrente (vuota),
// scritta per la shell; e la cartella dove nessuna corsa ha lavorato.
TEST(Frasi, ComandoPrimiENessunLavoro) {
    // The folder can be left out, and then the command has no -C. The double quotes around the
    // command are part of the returned text.
    EXPECT_EQ(frasi::ComandoPrimi("--ripara"), "\"primi --ripara\"");
    EXPECT_EQ(frasi::ComandoPrimi("--ricalcola 0", "/home/anna/NumeriPrimi"),
              "\"primi -C /home/anna/NumeriPrimi --ricalcola 0\"");
    // This function takes the raw path and quotes it by itself, unlike RestanoSenzaFile, which
    // expects it already quoted. Passing a quoted path here would quote it twice.
    EXPECT_EQ(frasi::ComandoPrimi("--lacune", "/x/l'altra"), "\"primi -C '/x/l'\\''altra' --lacune\"");
    EXPECT_EQ(frasi::ComandoPrimi("--ripara", "/x/a\nb"), "\"primi -C $'/x/a\\x0ab' --ripara\"");
    // The same folder is written in two ways: inside a command it takes the shell form $'...',
    // here in a sentence it is only made displayable and put in double quotes.
    EXPECT_EQ(frasi::NessunLavoro("/x/a\nb"),
              "la cartella \"/x/a\\x0ab\" non contiene ancora lavoro: manca ultimo.txt, che la prima corsa scrive");
}

}  // namespace

// La riparazione avviata dalla barra di stato, com'e' detta.
TEST(Frasi, RiparazioneDallaBarra) {
    // The bare command, without the double quotes that ComandoPrimi puts around it.
    EXPECT_EQ(frasi::barra::ComandoRipara("/dati/primi di Anna"), "primi -C '/dati/primi di Anna' --ripara");
    EXPECT_EQ(frasi::barra::RiparazioneInCorso(2, 5, "numeriPrimi2000001.txt"),
              "Riparazione: 2 file su 5 (numeriPrimi2000001.txt)");
    // The reason is passed in every row below but must appear only where some file could not be
    // redone; the other expected sentences do not contain it.
    const std::string perche = "impossibile rifare numeriPrimi3000001.txt: spazio esaurito sul disco";
    // The two counters have separate singular and plural forms, and a zero counter leaves its part
    // out. With both at zero `fermata` matters most: a finished repair had nothing to redo, a
    // stopped one has simply redone nothing so far.
    const struct {
        int64_t rifatti, nonRifatti;
        bool fermata;
        std::string frase;
    } casi[] = {
        {0, 0, false, "Riparazione finita: nessun file da rifare."},
        {1, 0, false, "Riparazione finita: 1 file rifatto."},
        {3, 0, false, "Riparazione finita: 3 file rifatti."},
        {2, 1, false, "Riparazione finita: 2 file rifatti, 1 file non si è potuto rifare (" + perche + ")."},
        {0, 2, false, "Riparazione finita: 2 file non si sono potuti rifare (" + perche + ")."},
        {0, 0, true, "Riparazione fermata: nessun file rifatto."},
        {1, 0, true, "Riparazione fermata: 1 file rifatto."},
    };
    for (const auto& c : casi) EXPECT_EQ(frasi::barra::RiparazioneFinita(c.rifatti, c.nonRifatti, perche, c.fermata), c.frase);
    // The reason arrives without a full stop and the function adds it.
    EXPECT_EQ(frasi::barra::RiparazioneNonPartita("ultimo.txt non è valido (il file è vuoto)"),
              "Riparazione non partita: ultimo.txt non è valido (il file è vuoto).");
}

// ---- Le frasi di primi e di generatore, una per esito ----

namespace {

// `detto` is the sentence produced by the code and `atteso` the literal it must match. The
// sentences are all built while the table is being filled, before the first comparison.
struct Caso {
    std::string detto, atteso;
};

// All failures point to this same line, so it is the two printed sentences that tell which row is
// wrong.
void Confronta(const std::vector<Caso>& casi) {
    for (const Caso& c : casi) EXPECT_EQ(c.detto, c.atteso);
}

// Short way to build the state of a folder. `senzaFile` is needed because `ultimo` equal to 0 does
// not say by itself that ultimo.txt is absent, and the sentences must tell the user exactly that.
StatoCartella Stato(Esito e, int64_t ultimo, Motivo m = {}, bool senzaFile = false) {
    StatoCartella s;
    s.esito = e;
    s.ultimo = ultimo;
    s.motivo = std::move(m);
    s.senzaFile = senzaFile;
    return s;
}

}  // namespace

TEST(FrasiPrimi, OpzioniSbagliate) {
    namespace f = frasi::primi;
    // The largest number accepted by --elenca and --conta. The limit for --da is lower: it names
    // the number before the first interval wanted, and since the last interval starts at
    // 214748364798000001 it can be at most 214748364798000000.
    const std::string massimo = "214748364799999999";
    // Refused values are quoted in a displayable form, so the escape character after the 5 comes
    // out as \x1b. In TrattoNonValido the second argument is how many values were given: with 1
    // the value is not quoted, with 2 it is, and with 3 the sentence says that they are too many.
    Confronta({
        {f::RicalcolaVuoleUnInizio("5\x1b"),
         "--ricalcola vuole l'inizio di un intervallo: 1 più un multiplo di 1000000 (1000001, 2000001, ..., fino a "
         "214748364798000001), oppure 0 per i primi base; non \"5\\x1b\"."},
        {f::SoloConLeCorse("--stato"), "-n, -j e --da vanno solo con le corse, non con --stato."},
        {f::CorseNonValide("0", 1000000000),
         "-n/--corse vuole un numero intero di corse, da 1 a 1000000000, non \"0\"."},
        {f::InsiemeNonValido("x", 64), "-j/--insieme vuole un numero intero di corse insieme, da 1 a 64, non \"x\"."},
        {f::DaNonValido("5"), "--da vuole un multiplo di 1000000 (per esempio 5000000), non \"5\"."},
        {f::DaOltreLUltimo(214748364799000000),
         "--da 214748364799000000 va oltre l'ultimo intervallo, da 214748364798000001: --da vuole al più "
         "214748364798000000."},
        {f::TrattoNonValido("--conta", 1, "5"), "--conta vuole due numeri interi, A e B, da 0 a " + massimo + "."},
        {f::TrattoNonValido("--elenca", 2, "1 x"),
         "--elenca vuole due numeri interi, A e B, da 0 a " + massimo + ", non \"1 x\"."},
        {f::TrattoNonValido("--elenca", 3, "1 2 3"),
         "--elenca vuole due numeri interi, A e B, da 0 a " + massimo + ": 3 valori sono troppi (\"1 2 3\")."},
        {f::RICALCOLA_VUOTO, "--ricalcola vuole l'inizio di un intervallo."},
        {f::COMANDI_DA_SOLI, "--lacune, --verifica, --ripara, --ricalcola, --stato, --elenca e --conta vanno da soli."},
    });
}

TEST(FrasiPrimi, RicalcoloSaltoEInterruzione) {
    namespace f = frasi::primi;
    // The reason already names numeriPrimi0.txt and RicalcoloFallito names it again in front, so
    // the expected sentence contains the file twice: once for what was being calculated, once for
    // the operation that failed.
    FineCorsa fine{0, Esito::ErroreFile, numeroGrande(0), motivi::File{Azione::Scrivere, "numeriPrimi0.txt", EIO}};
    // A refused jump carries the cause in `rifiuto`, not in `motivo`. DaRifiutato joins it to the
    // value typed by the user and adds that nothing has changed.
    Salto salto;
    salto.esito = Esito::SaltoNonValido;
    salto.rifiuto = SaltoRifiutato::NonMultiplo;
    // Interrotto changes with the number of intervals left without a file. None gives a single
    // word, one suggests --ricalcola with its start, several are joined by commas and a final "e"
    // and suggest --ripara. For StdoutNonScritto an error code of 0 means that no cause is known,
    // so the sentence stops before the colon.
    Confronta({
        {f::Sostituito(0), "numeriPrimi0.txt c'era già ma era diverso dal calcolo: sostituito con quello giusto."},
        {f::NonAncoraRivendicato(5000001, Stato(Esito::Fatto, 2000000)),
         "l'intervallo 5000001 non è ancora stato rivendicato (ultimo.txt: 2000000): lo calcolerà una corsa normale."},
        {f::NonAncoraRivendicato(0, Stato(Esito::Fatto, 0, {}, true)),
         "l'intervallo 0 non è ancora stato rivendicato (ultimo.txt: assente): lo calcolerà una corsa normale."},
        {f::RicalcoloFallito(0, fine),
         "impossibile calcolare numeriPrimi0.txt: impossibile scrivere numeriPrimi0.txt: errore di lettura o scrittura "
         "sul disco."},
        {f::RicalcoloFallito(214748364800000001, {0, Esito::FuoriIntervallo, numeroGrande(0), {}}),
         frasi::IntervalloOltreIlMassimo(214748364800000001) + "."},
        {f::RicalcoloFallito(1, {0, Esito::StatoNonValido, numeroGrande(0), motivi::Stato{DS::Vuoto}}),
         frasi::StatoNonAccettato(Esito::StatoNonValido, motivi::Stato{DS::Vuoto})},
        {f::DaRifiutato(5, salto), "--da 5: 5 non è un multiplo di 1000000. Nulla è cambiato."},
        {f::Interrotto({}, ""), "interrotto."},
        {f::Interrotto({5000001}, ""),
         "interrotto. Resta senza file l'intervallo 5000001: \"primi --ricalcola 5000001\" lo calcola."},
        {f::Interrotto({0, 5000001, 6000001}, "/d"),
         "interrotto. Restano senza file gli intervalli 0 (i primi base), 5000001 e 6000001: \"primi -C /d --ripara\" "
         "li calcola."},
        {f::MemoriaEsaurita(""),
         "memoria esaurita: il sistema non ne concede abbastanza (ulimit -v, o -j troppo alto). I file già scritti "
         "sono interi; un intervallo rivendicato senza file lo trova \"primi --lacune\"."},
        {f::StdoutNonScritto(0), "impossibile scrivere su standard output."},
        {f::StdoutNonScritto(ENOSPC), "impossibile scrivere su standard output: spazio esaurito sul disco."},
    });
}

TEST(FrasiPrimi, Controlli) {
    namespace f = frasi::primi;
    using D = controllo::Difetto;
    // The functions that take plain numbers for files want interval indexes: NomiDi(0, 2) covers
    // numeriPrimi0.txt to numeriPrimi2000001.txt, 3 files. In LacuneTrovate the first number
    // counts only the missing files and the damaged ones come as a list of ready descriptions.
    // Total and folder then decide the pronoun and the -C in the suggested commands.
    Confronta({
        {f::NomiDi(2, 2), "numeriPrimi2000001.txt"},
        {f::NomiDi(0, 2), "numeriPrimi0.txt - numeriPrimi2000001.txt (3 file)"},
        {f::Guasto(3, D::Vuoto), "numeriPrimi3000001.txt vuoto"},
        {f::LacuneTrovate(1, {}, ""),
         "1 intervallo senza file. \"primi --ripara\" lo rifà; \"primi --verifica\" confronta anche ogni file con il "
         "calcolo."},
        {f::LacuneTrovate(2, {"numeriPrimi3000001.txt vuoto"}, "/d"),
         "2 intervalli senza file, 1 file guasto (numeriPrimi3000001.txt vuoto). \"primi -C /d --ripara\" li rifà; "
         "\"primi -C /d --verifica\" confronta anche ogni file con il calcolo."},
        {f::LacuneTrovate(1001, {}, ""), "1001 intervalli senza file: " + frasi::ConsiglioRipara(1001, "") + "."},
        {frasi::NienteControllato(frasi::ElencoImpossibile(EACCES)),
         "impossibile elencare i file della cartella: permesso negato. Nessun file è stato controllato."},
        {f::NessunaLacuna(1), "nessuna lacuna, 1 file ben fatto."},
        {f::NessunaLacuna(4), "nessuna lacuna, 4 file ben fatti."},
        {f::Mancanti(1, 1), "numeriPrimi1000001.txt: manca"},
        {f::MancantiRifatti(1, 2, true), "numeriPrimi1000001.txt - numeriPrimi2000001.txt (2 file): manca, rifatto"},
        {f::MancantiRifatti(1, 1, false), "numeriPrimi1000001.txt: manca, non tutti rifatti"},
        {f::Difettoso(1, D::Troncato), "numeriPrimi1000001.txt: troncato"},
        {f::Difettoso(1, D::Diverso, true), "numeriPrimi1000001.txt: diverso, rifatto"},
        {f::Verificando(false, 2, 5, 2), "primi: verifica, 2 file su 5 (numeriPrimi2000001.txt)"},
        {f::Verificando(true, 0, 1, 0), "primi: riparazione, 0 file su 1 (numeriPrimi0.txt)"},
        {f::NonRifatti(1), "1 file non si è potuto rifare."},
        {f::NonRifatti(2), "2 file non si sono potuti rifare."},
        {f::Rifatti(1), "1 file rifatto, ora è giusto."},
        {f::Rifatti(3), "3 file rifatti, ora tutti giusti."},
        {f::TuttiGiusti(1, false), "1 file giusto."},
        {f::TuttiGiusti(3, true), "3 file giusti, nessuno da rifare."},
        {f::NonGiusti(1, 3, ""), "1 file su 3 non è giusto: \"primi --ripara\" lo rifà."},
        {f::NonGiusti(2, 3, ""), "2 file su 3 non sono giusti: \"primi --ripara\" li rifà."},
    });
}

TEST(FrasiPrimi, RigheDiStato) {
    namespace f = frasi::primi;
    // Every line ends with its own line break, while RigaAltri with no files returns an empty
    // string, so that line disappears altogether. A state of 3000000 means 3 intervals claimed. In
    // RigaFile the second number counts files beyond the state, and -1 as the third leaves out the
    // missing ones. In RigaSpazio 3145728 bytes are 3 times 1048576, shown as 3,0 MiB.
    Confronta({
        {f::RigaCartella("/d"), "cartella: /d\n"},
        {f::RigaStato(Stato(Esito::Fatto, 3000000)), "stato: 3000000, 3 intervalli rivendicati\n"},
        {f::RigaStato(Stato(Esito::Fatto, 0, {}, true)),
         "stato: nessuno (ultimo.txt non c'è): la prima corsa calcola i primi base\n"},
        {f::RigaStato(Stato(Esito::StatoNonValido, 0, motivi::Stato{DS::Vuoto})),
         "stato: ultimo.txt non è valido (il file è vuoto)\n"},
        {f::RigaStato(Stato(Esito::FuoriIntervallo, 0)), "stato: " + frasi::OltreIlMassimo() + "\n"},
        {f::RigaStato(Stato(Esito::ErroreFile, 0, motivi::File{Azione::Leggere, "ultimo.txt", EACCES})),
         "stato: impossibile leggere ultimo.txt: permesso negato\n"},
        {f::RigaUltimoFile(-1), "ultimo file: nessuno\n"},
        {f::RigaUltimoFile(2), "ultimo file: numeriPrimi2000001.txt, intervallo 2000001-3000000\n"},
        {f::RigaFile(3, 0, 1), "file dei primi: 3 presenti, 1 mancante\n"},
        {f::RigaFile(1, 1, -1), "file dei primi: 1 presente (1 oltre lo stato)\n"},
        {f::RigaAltri({}), ""},
        {f::RigaAltri({"numeriPrimi5.txt", "numeriPrimi7.txt"}),
         "altri file: 2 (numeriPrimi5.txt, ...) che nessuna corsa scrive\n"},
        {f::RigaSaltati(std::nullopt, {}), "saltati: nessuno\n"},
        {f::RigaSaltati(std::nullopt, {{1, 1}, {3, 4}}), "saltati: 3 intervalli in saltati.txt (1000001, 3000001-4000001)\n"},
        {f::RigaSaltati(motivi::Saltati::RigaAperta(2), {}),
         "saltati: saltati.txt non è valido: la riga 2 non finisce con un a capo\n"},
        {f::RigaSpazio(1000, 3145728), "spazio: 1000 byte nei file dei primi, 3145728 sul disco (3,0 MiB)\n"},
    });
}

TEST(FrasiPrimi, AvanzamentoERiassunto) {
    namespace f = frasi::primi;
    // In order: runs finished, runs requested, runs in progress, start of the interval, page,
    // millions of numbers per second, time left. Start 0 is shown as the base primes, and the
    // single run in progress is not mentioned.
    const f::Riga base{0, 3, 1, 0, 12, 50.04, "0:07"};
    // With 2 runs in progress the long line adds their number in brackets; the short one never has
    // room for it. The end of the interval is derived from the start, 5000001 + 999999 = 6000000.
    const f::Riga due{1, 3, 2, 5000001, 1001, 0, "--:--"};
    // A start of -1 means that there is no interval to show yet, so both lines drop that part
    // together with the page.
    const f::Riga nessuna{0, 1, 0, -1, 0, 0, "--:--"};
    // Decimals use a comma, and one digit unless another number is asked for: 50.04 becomes 50,0
    // and 12.345 becomes 12,3. In Riassunto a negative speed stands for one that is not known, and
    // the sentence ends after the time.
    Confronta({
        {f::Decimale(12.345), "12,3"},
        {f::Decimale(0.5, 2), "0,50"},
        {f::Riassunto(10, 705432, 0.2, 50.1), "10 corse, 705432 primi scritti in 0,20 s, 50,1 milioni di numeri al secondo"},
        {f::Riassunto(1, 78498, 0.01, -1), "1 corsa, 78498 primi scritti in 0,01 s"},
        {f::RigaLunga(base), "primi: 0 corse finite su 3 | primi base, pagina 12 | 50,0 milioni di numeri/s | mancano 0:07"},
        {f::RigaCorta(base), "0/3 | base pag. 12 | 50,0 M/s | 0:07"},
        {f::RigaLunga(due),
         "primi: 1 corsa finita su 3 (2 in corso) | intervallo 5000001-6000000, pagina 1001 | 0,0 milioni di "
         "numeri/s | mancano --:--"},
        {f::RigaCorta(due), "1/3 | da 5000001 pag. 1001 | 0,0 M/s | --:--"},
        {f::RigaLunga(nessuna), "primi: 0 corse finite su 1 | 0,0 milioni di numeri/s | mancano --:--"},
        {f::RigaCorta(nessuna), "0/1 | 0,0 M/s | --:--"},
    });
}

// Ogni opzione di primi ha la sua riga d'aiuto; --elenca dice il massimo.
TEST(FrasiPrimi, Aiuto) {
    namespace f = frasi::primi;
    // Only the presence of a text is asked for here, so the help can be reworded freely. An option
    // added to primi must be added to this list by hand to be covered.
    for (const char* o : {"--corse", "--insieme", "--cartella", "--da", "--silenzioso", "--dettagli", "--lacune",
                          "--verifica", "--ripara", "--ricalcola", "--stato", "--elenca", "--conta"})
        EXPECT_FALSE(f::AiutoDi(o).empty()) << o;
    // An unknown option gives an empty string, which is what makes the check in the loop above
    // meaningful.
    EXPECT_EQ(f::AiutoDi("--nessuna"), "");
    EXPECT_EQ(f::AiutoDi("--ripara"), "Come --verifica, ma rifà ogni file che manca o non è giusto");
    EXPECT_TRUE(f::AiutoDi("--elenca").ends_with("Fino a 214748364799999999")) << f::AiutoDi("--elenca");
    EXPECT_TRUE(f::NoteDellAiuto().starts_with("ultimo.txt deve contenere solo cifre, un multiplo di 1000000"));
}

TEST(FrasiUso, OpzioniECartella) {
    namespace u = frasi::uso;
    // The single sentences carry no program name and no final line break: Errore adds both,
    // together with the hint about --help, as the first row shows. Text typed by the user is made
    // displayable, so the line break after x appears as \x0a. NonValide passes on the parser's own
    // message in brackets.
    Confronta({
        {u::Errore("primi", "l'opzione --lacune è data più di una volta."),
         "primi: l'opzione --lacune è data più di una volta.\nUsa \"primi --help\" per le opzioni.\n"},
        {u::SenzaValore("--lacune", "x\n"), "l'opzione --lacune non prende un valore (\"x\\x0a\")."},
        {u::DataPiuVolte("-n/--corse"), "l'opzione -n/--corse è data più di una volta."},
        {u::MancanoAeB("--conta"), "all'opzione --conta mancano i valori, A e B."},
        {u::MancaIlValore("-C/--cartella"), "all'opzione -C/--cartella manca il valore."},
        {u::NonPrevisti({"a", "b\x1b"}), "opzione o argomento non previsto: a b\\x1b"},
        {u::NonValide("The following argument was not expected: x"),
         "opzioni non valide (The following argument was not expected: x)."},
        {u::CARTELLA_VUOTA, "-C/--cartella vuole il nome di una cartella."},
        {u::CartellaInesistente("/x y"), "la cartella \"/x y\" non esiste."},
        {u::CartellaInaccessibile("/x", EACCES), "la cartella \"/x\" non è accessibile: permesso negato."},
        {u::NonUnaCartella("/x"), "\"/x\" non è una cartella."},
        {u::CartellaNonSiEntra("/x", EACCES), "impossibile entrare nella cartella \"/x\": permesso negato."},
    });
}

TEST(FrasiGeneratore, PrimaDellaFinestra) {
    namespace g = frasi::generatore;
    // The closing line shared by the messages about a missing display or plugin. It carries the
    // final line break, so it must come last.
    const std::string primi = "Senza schermo le stesse corse le fa primi, dalla riga di comando (\"primi --help\").\n";
    // Has no line break at the end because the list of the plugins that Qt does find may still
    // follow on the same line.
    const std::string plugin =
        "generatore: manca il plugin \"xcb\" della piattaforma grafica di Qt: senza, nessuna finestra si apre, "
        "qualunque sia lo schermo. I plugin di Qt 6 vengono con i pacchetti libqt6gui6 e qt6-qpa-plugins (\"sudo apt "
        "install qt6-qpa-plugins\"), quello di Wayland con qt6-wayland.";
    // For PluginMancante, nullopt means that no list of plugins is available, and the sentence
    // about them is left out. The names, when there are any, come as one ready string.
    // SenzaSchermo takes no argument because its sentence applies when both variables are empty,
    // while SchermoNonSiApre quotes the setting that was tried.
    Confronta({
        {g::CartellaNonCreata("/h/NumeriPrimi", EROFS),
         "impossibile creare la cartella \"/h/NumeriPrimi\": file system di sola lettura."},
        {g::SenzaSchermo(),
         "generatore: serve uno schermo grafico (X11 o Wayland), e DISPLAY e WAYLAND_DISPLAY sono vuote.\n" + primi},
        {g::SchermoNonSiApre("DISPLAY=:99"), "generatore: lo schermo grafico non si apre (DISPLAY=:99).\n" + primi},
        {g::PluginMancante("xcb", std::nullopt), plugin + "\n" + primi},
        {g::PluginMancante("xcb", "offscreen, minimal"), plugin + " Quelli che Qt trova: offscreen, minimal.\n" + primi},
        {g::OPZIONI_INSIEME, "-C/--cartella, --cartella-personale e --scegli-cartella non vanno insieme."},
        {g::CASA_SCONOSCIUTA, "non so quale sia la cartella personale: HOME non è un percorso."},
    });
    // The folder is given as it should be read, with the tilde, and must appear unchanged in the
    // help. Only the beginning and this sentence are fixed, so options can be added without
    // touching the test.
    const std::string aiuto = g::Aiuto("~/NumeriPrimi");
    EXPECT_TRUE(aiuto.starts_with("Uso: generatore [OPZIONI]\n\n")) << aiuto;
    EXPECT_NE(aiuto.find("Lavora in ~/NumeriPrimi, creata se manca"), std::string::npos) << aiuto;
}

// Le scatole di Help: sette righe di metodo, cinque di chi l'ha fatto.
TEST(FrasiFinestra, AiutoEAbout) {
    const std::string aiuto = frasi::finestra::Aiuto();
    // Six line breaks make seven lines only if the last line has none of its own.
    // AiutoSetteRigheEsatte counts the same seven in the open box.
    EXPECT_EQ(std::count(aiuto.begin(), aiuto.end(), '\n'), 6);
    EXPECT_TRUE(aiuto.starts_with("Questo programma calcola i numeri primi facendo uso\n")) << aiuto;
    // The version passed in must come out followed by a single space and then an empty line.
    // AboutCinqueRighe looks for the same ending in the first line of the box.
    EXPECT_TRUE(frasi::finestra::About("1.2.3").starts_with(
        "Generatore Numeri Primi, realizzato dagli autori del progetto, versione 1.2.3 \n\n"));
}
