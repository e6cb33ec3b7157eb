#!/usr/bin/env bash
# generatore in un server X vero (Xvfb), guidato dalla tastiera come un
# utente: File > NuovoIntervallo1, attesa di numeriPrimi0.txt, un'altra corsa,
# File > Visualizza Avanzamento, istantanea, File > Esci con la corsa attiva.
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
    xvfb-run -a -s "-screen 0 1024x768x24" \
        bash "$(realpath "$0")" --dentro "$generatore" "$convertitore" "$cartella" "$istantanea"
    exit $?
fi

generatore=$2
convertitore=$3
cartella=$4
istantanea=$5
cd "$cartella" || exit 1

guasto() {
    echo "ERRORE: $*"
    [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null
    exit 1
}

source "$(dirname "$(realpath "$0")")/../../scripts/guida_finestra.sh"

"$generatore" &
pid=$!

finestra=""
attendi 30 trovata || guasto "la cornice non compare"
xdotool windowfocus --sync "$finestra"
sleep 0.5

# File > NuovoIntervallo1: Alt+F apre la tendina sulla prima voce.
tasti alt+f Return
attendi 600 test -s numeriPrimi0.txt || guasto "numeriPrimi0.txt non arriva"
[[ "$(cat ultimo.txt)" == "1000000" ]] || guasto "ultimo.txt e' '$(cat ultimo.txt)', non 1000000"

# File > NuovoIntervallo2, poi File > Visualizza &Avanzamento con la A.
tasti alt+f Down Return
attendi 30 grep -qx 2000000 ultimo.txt || guasto "la seconda corsa non rivendica"
tasti alt+f a
sleep 1

xwd -id "$finestra" -silent >schermo.xwd || guasto "xwd"
"$convertitore" --xwd-png schermo.xwd "$istantanea" || guasto "istantanea non convertita"
echo "istantanea: $istantanea"

# File > &Esci con la corsa ancora attiva: il programma finisce subito, con 0.
tasti alt+f e
finito() { ! kill -0 "$pid" 2>/dev/null; }
attendi 20 finito || guasto "Esci non chiude il programma"
wait "$pid"
codice=$?
[[ $codice -eq 0 ]] || guasto "codice d'uscita $codice"
[[ "$(cat ultimo.txt)" == "2000000" ]] || guasto "ultimo.txt e' '$(cat ultimo.txt)'"
ls numeriPrimi*.tmp* 2>/dev/null && guasto "file a meta' rimasti"
echo "ok"
