#!/usr/bin/env bash
# generatore in un server X vero (Xvfb), guidato dalla tastiera come un
# utente: File > NuovoIntervallo1, attesa di numeriPrimi0.txt, un'altra corsa,
# File > Visualizza Avanzamento, istantanea, File > Esci con la corsa attiva,
# che finisce il suo file. Poi avviato come dalla voce del desktop, con una
# HOME nuova che deve restare pulita, con -C (la finestra ha la misura di
# prima) e dall'azione del desktop che chiede la cartella (due volte: la
# seconda si apre nella cartella scelta la prima). Infine Esci con due corse
# ferme sui primi base bloccati da un altro processo: lasciate finire, e
# interrotte con Esci subito.
# Uso: xvfb_generatore.sh GENERATORE TEST_FINESTRE [ISTANTANEA.png]
# Esce con 77 (saltato) se manca qualcosa per il server X.
set -uo pipefail

if [[ "${1:-}" != "--dentro" ]]; then
    for comando in xvfb-run xdotool xwd; do
        if ! command -v "$comando" >/dev/null; then
            echo "manca $comando: test saltato"
            exit 77
        fi
    done
    generatore=$(realpath "$1")
    convertitore=$(realpath "$2")
    cartella=$(mktemp -d "${TMPDIR:-/tmp}/gnp-xvfb-XXXXXX")
    istantanea=${3:-$cartella/generatore.png}
    trap 'rm -rf "$cartella"' EXIT
    # -noreset: quando l'ultimo programma si chiude il server non si
    # riavvia, e il programma avviato dopo non lo trova a meta' riavvio.
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" \
        bash "$(realpath "$0")" --dentro "$generatore" "$convertitore" "$cartella" "$istantanea"
    exit $?
fi

generatore=$2
convertitore=$3
cartella=$4
istantanea=$5
cd "$cartella" || exit 1
primi=$(dirname "$generatore")/primi
# Quel che la finestra ricorda va qui, non nella configurazione dell'utente.
export XDG_CONFIG_HOME=$cartella/configurazione

guasto() {
    echo "ERRORE: $*"
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
    exit 1
}

sorgenti=$(dirname "$(realpath "$0")")/../..
source "$sorgenti/scripts/guida_finestra.sh"

finito() { ! kill -0 "$pid" 2>/dev/null; }

# La tastiera va alla finestra $1.
ha_la_tastiera() { [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]; }

# File > &Esci: il programma finisce, con 0, appena le corse con un
# intervallo hanno scritto il loro file.
esci() {
    tasti alt+f e
    attendi 120 finito || guasto "Esci non chiude il programma"
    wait "$pid"
    local codice=$?
    [[ $codice -eq 0 ]] || guasto "codice d'uscita $codice"
}

# Aspetta la cornice del processo $pid e le da' la tastiera.
cornice() {
    finestra=""
    attendi 30 trovata || guasto "la cornice non compare"
    xdotool windowfocus --sync "$finestra"
    attendi 10 ha_la_tastiera "$finestra" || guasto "la cornice non prende la tastiera"
}

"$generatore" &
pid=$!
cornice

# File > NuovoIntervallo1: Alt+F apre la tendina sulla prima voce.
tasti alt+f Return
attendi 600 test -s numeriPrimi0.txt || guasto "numeriPrimi0.txt non arriva"
[[ "$(cat ultimo.txt)" == "1000000" ]] || guasto "ultimo.txt e' '$(cat ultimo.txt)', non 1000000"

# File > NuovoIntervallo2, poi File > Visualizza &Avanzamento con la A.
tasti alt+f Down Return
attendi 30 grep -qx 2000000 ultimo.txt || guasto "la seconda corsa non rivendica"
tasti alt+f a
# Solo per l'istantanea: la finestra dell'avanzamento sta dentro la cornice
# e non e' una finestra X, da fuori non si vede quando e' disegnata.
sleep 1

xwd -id "$finestra" -silent >schermo.xwd || guasto "xwd"
"$convertitore" --xwd-png schermo.xwd "$istantanea" || guasto "istantanea non convertita"
echo "istantanea: $istantanea"

# Esci con la corsa ancora attiva: finisce il suo file. La misura della
# finestra resta per la prossima volta.
xdotool windowsize --sync "$finestra" 700 500
esci
[[ "$(cat ultimo.txt)" == "2000000" ]] || guasto "ultimo.txt e' '$(cat ultimo.txt)'"
[[ -s numeriPrimi1000001.txt ]] || guasto "la corsa rivendicata non ha finito il suo file"
ls numeriPrimi*.tmp* 2>/dev/null && guasto "file a meta' rimasti"

# Dalla voce del desktop: il comando di Exec del gruppo $1 (senza i codici
# %f, %u...), nella cartella personale nuova, come lo avvia un menu.
desktop=$sorgenti/installazione/generatore.desktop
casa=$cartella/casa
mkdir "$casa"
dal_desktop() {
    local comando
    read -r -a comando < <(sed -n "/^\[$1\]/,/^\[/s/^Exec=//p" "$desktop" | sed 's/%[a-zA-Z]//g')
    [[ "${comando[0]}" == generatore ]] || guasto "Exec di $1 non avvia generatore: ${comando[*]}"
    comando[0]=$generatore
    (cd "$casa" && HOME=$casa exec "${comando[@]}") &
    pid=$!
}
dal_desktop "Desktop Entry"
cornice
tasti alt+f Return
attendi 600 test -s "$casa/NumeriPrimi/numeriPrimi0.txt" || guasto "dal desktop numeriPrimi0.txt non arriva in ~/NumeriPrimi"
esci
# Nella cartella personale solo NumeriPrimi e le cartelle nascoste che le
# librerie del desktop si fanno (.cache, .config, .local): nessun file.
for voce in "$casa"/* "$casa"/.[!.]*; do
    [[ -e "$voce" ]] || continue
    case ${voce##*/} in
        NumeriPrimi) ;;
        .cache | .config | .local) [[ -d "$voce" && ! -L "$voce" ]] || guasto "$voce non e' una cartella" ;;
        *) guasto "il desktop ha lasciato ${voce##*/} nella cartella personale" ;;
    esac
done
estranei=$(find "$casa" -path "$casa/NumeriPrimi" -prune -o \( -name 'numeriPrimi*' -o -name '*ultimo*' \
    -o -name '.primi*' -o -name 'saltati.txt' \) -print)
[[ -z "$estranei" ]] || guasto "file del programma fuori da ~/NumeriPrimi: $estranei"
[[ "$(cat "$casa/NumeriPrimi/ultimo.txt")" == "1000000" ]] || guasto "ultimo.txt di ~/NumeriPrimi"

# -C: la cartella data, non quella corrente.
mkdir altrove
prima=$(ls -A | sort)
"$generatore" -C altrove &
pid=$!
cornice
misura=$(xdotool getwindowgeometry "$finestra" | sed -n 's/^ *Geometry: //p')
[[ "$misura" == 700x500 ]] || guasto "la finestra non ha la misura di prima: $misura"
tasti alt+f Return
attendi 600 test -s altrove/numeriPrimi0.txt || guasto "con -C numeriPrimi0.txt non arriva nella cartella"
esci
[[ "$(ls -A | sort)" == "$prima" ]] || guasto "con -C la cartella corrente e' cambiata"

# L'azione del desktop che chiede la cartella: il percorso scritto nella
# finestra di scelta, poi Invio.
mkdir scelta
dal_desktop "Desktop Action ScegliCartella"
scelta() { dialogo=$(xdotool search --onlyvisible --name '^Cartella dei numeri primi$' 2>/dev/null | head -n 1); [[ -n "$dialogo" ]]; }
attendi 30 scelta || guasto "la finestra di scelta della cartella non compare"
xdotool windowfocus --sync "$dialogo"
attendi 10 ha_la_tastiera "$dialogo" || guasto "la finestra di scelta non prende la tastiera"
xdotool type --delay 20 "$cartella/scelta"
tasti Return
cornice
tasti alt+f Return
attendi 600 test -s scelta/numeriPrimi0.txt || guasto "numeriPrimi0.txt non arriva nella cartella scelta"
esci
# Di nuovo: la scelta si apre nella cartella di prima, e Invio la prende.
dal_desktop "Desktop Action ScegliCartella"
attendi 30 scelta || guasto "la finestra di scelta della cartella non compare"
xdotool windowfocus --sync "$dialogo"
attendi 10 ha_la_tastiera "$dialogo" || guasto "la finestra di scelta non prende la tastiera"
tasti Return
cornice
tasti alt+f Return
attendi 600 grep -qx 2000000 scelta/ultimo.txt || guasto "la scelta non si e' aperta nella cartella di prima"
esci

# Cinque corse, e poi numeriPrimi0.txt tolto; un altro processo tiene
# .primi0.lock per $1 secondi al piu'. Due corse del menu rivendicano e aspettano i
# primi base.
due_corse_ferme() {
    rm -rf ferme
    mkdir ferme
    "$primi" -q -C ferme -n 5 || guasto "primi -n 5"
    rm ferme/numeriPrimi0.txt
    # Il blocco lo tiene il processo stesso di sleep: ucciso lui, e' libero.
    (exec 9>ferme/.primi0.lock && flock 9 && exec sleep "$1") &
    bloccante=$!
    attendi 10 bloccato || guasto "il blocco non c'e'"
    "$generatore" -C ferme &
    pid=$!
    cornice
    tasti alt+f Return
    tasti alt+f Down Return
    attendi 30 grep -qx 7000000 ferme/ultimo.txt || guasto "le due corse non rivendicano"
}
bloccato() { ! flock -n ferme/.primi0.lock true; }
# Una finestra visibile del programma che non e' la cornice, in $altra.
altra_finestra() {
    altra=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$finestra" | head -n 1)
    [[ -n "$altra" ]]
}

# Lasciate finire: la finestra d'attesa, poi, quando il blocco si libera,
# l'uscita da se' e nessuna lacuna.
due_corse_ferme 600
tasti alt+f e
attendi 30 altra_finestra || guasto "nessuna finestra dice delle corse che finiscono"
finito && guasto "Esci non ha aspettato le corse con un intervallo"
kill "$bloccante"
wait "$bloccante" 2>/dev/null
attendi 120 finito || guasto "le corse non finiscono dopo Esci"
wait "$pid" || guasto "codice d'uscita $?"
lacune=$("$primi" -C ferme --lacune 2>&1) || guasto "primi --lacune: $lacune"
[[ -z "$lacune" ]] || guasto "dopo Esci restano lacune: $lacune"

# Esci subito mentre le corse aspettano il blocco: la finestra che lo dice,
# poi quella che dice che cosa resta, poi le lacune che essa ha nominato.
due_corse_ferme 600
tasti alt+f e
attendi 30 altra_finestra || guasto "nessuna finestra dice delle corse che finiscono"
xdotool windowfocus --sync "$altra"
tasti Return
attendi 30 altra_finestra || guasto "Esci subito non dice che cosa resta"
xdotool windowfocus --sync "$altra"
tasti Return
attendi 30 finito || guasto "Esci subito non esce"
wait "$pid" || guasto "Esci subito: codice d'uscita $?"
kill "$bloccante"
wait "$bloccante" 2>/dev/null
lacune=$("$primi" -C ferme --lacune 2>/dev/null)
[[ "$lacune" == *5000001-6000001* ]] || guasto "le lacune dopo Esci subito: $lacune"

# La barra di stato disegnata su X, con un gestore di finestre, com'e' e a
# scala 2: ogni messaggio ci sta o finisce con "…", senza numeri o nomi di
# file a meta' (lo guarda la prova della barra, sulle etichette vere).
if command -v openbox >/dev/null; then
    mkdir casa_wm
    HOME=$cartella/casa_wm openbox >/dev/null 2>&1 &
    wm=$!
    soppressioni=$(dirname "$0")/lsan.supp  # $0 e' gia' un percorso intero
    for scala in 1 2; do
        LSAN_OPTIONS=suppressions=$soppressioni QT_SCALE_FACTOR=$scala "$convertitore" --su-x --gtest_filter='Barra.OgniMessaggioCiStaOFinisceConIPuntini' \
            >barra.log 2>&1 || { cat barra.log; kill "$wm"; guasto "barra di stato a scala $scala"; }
        grep -q '1 test.*PASSED\|PASSED.*1 test' barra.log || { cat barra.log; kill "$wm"; guasto "la prova della barra non e' girata"; }
    done
    kill "$wm"
    wait "$wm" 2>/dev/null
else
    echo "manca openbox: barra di stato su X non provata"
fi
echo "ok"
