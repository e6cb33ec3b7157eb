// Quel che si dice all'utente degli esiti del motore, con le stesse parole
// da primi e dalla finestra.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Motore.h"

namespace frasi {

// Una frase per ogni esito; ogni Spiega mette in parole una cosa del motore.
const char* Spiega(::Esito esito);

// "1 intervallo", "3 intervalli".
std::string Quanti(int64_t n, const char* uno, const char* piu);

// Le prime `mostrate` voci fra virgole, poi ", ..." se ce ne sono altre.
std::string Elenco(const std::vector<std::string>& voci, size_t mostrate = SIZE_MAX);

// Frasi intere (con il loro punto) una dopo l'altra, separate da `fra`.
std::string Unite(const std::vector<std::string>& frasi, const char* fra);

// Un tratto di intervalli, dati per indice, con i loro inizi: "5000001" o
// "5000001-8000001".
std::string Tratto(int64_t primo, int64_t ultimo);

// Che cosa deve contenere "ultimo.txt", senza il punto.
std::string ContenutoDelloStato();

// Detto di ogni rifiuto che arriva prima della rivendicazione.
inline constexpr const char* NESSUNO_RIVENDICATO = "Nessun intervallo è stato rivendicato.";
// Detto di uno stato rifiutato da una corsa.
inline constexpr const char* NESSUNO_CAMBIATO = "Nessun intervallo è stato rivendicato e nessun file è cambiato.";

// Un errno come lo legge l'utente: in italiano, non nella lingua del sistema.
std::string DescriviErrore(int codice);

// Il perche' intero, senza il punto: "impossibile scrivere ultimo.txt:
// spazio esaurito sul disco", "saltati.txt non è valido: ...".
std::string Spiega(const ::Motivo& motivo);

// Il perche' senza la sua cornice, per chi la dice da se': l'errno di un
// file, che cosa non va in uno stato o in "saltati.txt".
std::string Dettaglio(const ::Motivo& motivo);

// Una parola per ogni difetto di un file di primi: "manca", "vuoto",
// "troncato", "malformato", "diverso", "illeggibile", "non è un file
// normale" (e "giusto").
const char* Spiega(controllo::Difetto d);

// Il nome di un file di primi che e' una FIFO, un socket, una cartella...,
// senza il punto: non si conta, non si legge, non si sostituisce.
std::string NonFileNormale(const std::string& nome);

// Un file che --verifica o --ripara non ha giudicato, senza il punto: il
// calcolo con cui confrontarlo non ha passato la prova.
std::string NonVerificato(const std::string& nome, bool ripara);

// Il motivo, o la frase dell'esito se il motore non ne da' uno.
std::string Perche(::Esito esito, const ::Motivo& motivo);

// Il numero piu' grande che il programma tratta, detto con il suo perche'.
std::string IlMassimo();

// Uno stato troppo vicino al massimo per un altro intervallo, senza il punto.
std::string OltreIlMassimo();

// Un intervallo chiesto oltre il massimo, senza il punto.
std::string IntervalloOltreIlMassimo(int64_t inizio);

// Uno stato che non si capisce, con che cosa non va, senza il punto.
std::string StatoNonValido(const ::Motivo& motivo);

// Le frasi di uno stato rifiutato (oltre il massimo, non valido), ognuna
// con il suo punto; `coda` dice che cosa non e' stato fatto. Un altro esito
// e' solo il suo `motivo`.
std::vector<std::string> StatoRifiutato(::Esito esito, const std::string& motivo, const char* coda);

// Uno stato che nessuna corsa accetta, come lo dice primi.
std::string StatoNonAccettato(::Esito esito, const ::Motivo& motivo);
inline std::string StatoNonAccettato(const StatoCartella& s) { return StatoNonAccettato(s.esito, s.motivo); }

// Lo stesso stato per un controllo, che non rivendica nulla: non si e'
// guardato nessun file.
std::string StatoNonGuardato(const StatoCartella& s);

// Detto da un controllo che si ferma prima di guardare i file.
inline constexpr const char* NESSUNO_CONTROLLATO = "Nessun file è stato controllato.";
// Il perche' (senza il punto) di un controllo fermato cosi'.
std::string NienteControllato(const std::string& perche);

// Oltre tanti intervalli senza un file giusto, rifarli tutti con "primi
// --ripara" non e' un consiglio: ognuno costa una corsa, e uno stato portato
// avanti a mano ne lascia miliardi. Lo stesso limite per primi e la barra.
inline constexpr int64_t MASSIMO_DA_RIPARARE = 1000;

// Perche' il salto a `da` non si fa (SaltoNonValido).
std::string SaltoRifiutato(int64_t da, const Salto& salto);

// Un salto finito altrimenti male, come lo dice primi.
std::string SaltoFallito(const Salto& salto);

// Una stringa data dall'utente (un valore, un'opzione, il nome di una
// cartella o di un file) come si mostra: i caratteri di controllo (ESC, a
// capo, ...) e i byte che non sono UTF-8 scritti come \xHH, mai eseguiti.
std::string Mostrabile(const std::string& testo);

// Una parola scritta per la shell, come la si copia in un comando suggerito:
// com'e' se non ha nulla di speciale, fra apici se ha spazi o simboli, come
// $'...' con i \xHH se ha caratteri da non mostrare.
std::string PerLaShell(const std::string& testo);

// Un comando di primi com'e', senza virgolette: da copiare.
std::string RigaPrimi(const std::string& argomenti, const std::string& cartella = "");

// Un comando di primi da incollare, fra virgolette: "primi --ripara", o
// "primi -C '/una cartella' --ripara" se `cartella` non e' vuota, cioe' non
// e' quella corrente di chi lo legge.
std::string ComandoPrimi(const std::string& argomenti, const std::string& cartella = "");

// Un controllo chiesto in una cartella dove nessuna corsa ha lavorato: manca
// "ultimo.txt". Senza il punto.
std::string NessunLavoro(const std::string& cartella);

// La cartella corrente che non si elenca, senza il punto.
std::string ElencoImpossibile(int errore);

// Perche' nessuna corsa parte, detto da primi e dalla finestra con le
// stesse parole, senza il punto.
std::string CartellaNonScrivibile(const std::string& cartella, int errore);

// ---- I controlli di primi (--lacune, --verifica, --ripara) ----

// Un file con un nome da file di primi che nessuna corsa scrive, senza il punto.
std::string NonDiUnIntervallo(const std::string& nome);

// Gli intervalli (per indice) che una corsa viva sta calcolando, senza il punto.
std::string InCorsoNonLacune(const std::vector<int64_t>& inCorso);

// Che cosa fare di `quanti` file mancanti o sbagliati, dopo i due punti;
// `cartella` quella dei comandi suggeriti.
std::string ConsiglioRipara(int64_t quanti, const std::string& cartella);

// ---- Com'e' finita una corsa ----

// Dove si dice: primi dopo "primi: "; la finestra di messaggio una frase
// per riga, con la cartella in testa; la barra di stato solo la prima.
enum class Cornice { Primi, Messaggio, Barra };

// Una corsa finita senza scrivere il suo file, con le stesse frasi dovunque.
// `cartella`: quella dei comandi suggeriti (per primi vuota se e' quella
// corrente), e nella finestra anche quella detta in testa. `indice` da 0.
std::string CorsaFallita(const FineCorsa& f, Cornice cornice, const std::string& cartella, int indice = 0);

// Una corsa della finestra che non parte perche' nella `cartella` non si
// scrive: la frase di primi, per la scatola e per la barra.
std::string CorsaNonPartita(const std::string& cartella, int errore);

// ---- Le scatole di Help della finestra ----

namespace finestra {
// Il metodo, in sette righe.
std::string Aiuto();
// Chi ha fatto il programma, in cinque righe, con la `versione`.
std::string About(const std::string& versione);
}  // namespace finestra

// ---- La finestra che si chiude con delle corse in corso ----

// Le corse che finiscono il loro intervallo prima che il programma si chiuda.
std::string CorseCheFiniscono(int quante);
inline constexpr const char* ESCI_SUBITO = "Esci subito";

// Gli intervalli (per inizio, crescenti) lasciati senza file da chi esce
// subito, e il comando che li rifa': `cartella` gia' scritta per la shell,
// vuota se il comando va dato nella cartella stessa.
std::string RestanoSenzaFile(const std::vector<int64_t>& inizi, const std::string& cartella);

}  // namespace frasi
