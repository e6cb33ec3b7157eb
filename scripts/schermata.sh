#!/usr/bin/env bash
# docs/generatore.png: la finestra intera come la mostra un desktop, con la
# barra del titolo e l'icona disegnate da openbox, dopo due corse e con la
# finestra "Avanzamento" aperta. In Xvfb, guidata da tastiera con xdotool.
# Uso: scripts/schermata.sh [USCITA.png]      (dopo make: usa build/)
set -euo pipefail

if [[ "${1:-}" != "--dentro" ]]; then
    radice=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    build=${BUILD:-$radice/build}
    uscita=$(realpath -m "${1:-$radice/docs/generatore.png}")
    for comando in xvfb-run openbox xdotool xwd xwininfo xwdtopnm pnmtopng; do
        command -v "$comando" >/dev/null ||
            { echo "manca $comando: bash scripts/dipendenze.sh" >&2; exit 1; }
    done
    [[ -x $build/generatore ]] || { echo "manca $build/generatore: prima make" >&2; exit 1; }
    cartella=$(mktemp -d "${TMPDIR:-/tmp}/gnp-schermata-XXXXXX")
    trap 'rm -rf "$cartella"' EXIT
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$(realpath "${BASH_SOURCE[0]}")" --dentro \
        "$build/generatore" "$cartella" "$uscita"
    exit
fi

generatore=$2
cartella=$3
uscita=$4
cd "$cartella"
# Una misura ricordata dall'utente cambierebbe la schermata, e la finestra
# non ne ricorda una sua nella configurazione dell'utente.
export XDG_CONFIG_HOME=$cartella/configurazione

guasto() {
    echo "ERRORE: $*" >&2
    exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/guida_finestra.sh"

openbox >openbox.log 2>&1 &
attendi 20 xdotool get_num_desktops >/dev/null 2>&1 || guasto "openbox non parte"

"$generatore" >generatore.log 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
finestra=""
attendi 30 trovata || guasto "la cornice non compare"
xdotool windowactivate --sync "$finestra"
xdotool mousemove 1020 760
sleep 0.5

# File > NuovoIntervallo1 (i primi base), poi NuovoIntervallo2, poi
# File > Visualizza Avanzamento con i valori dell'ultima corsa.
tasti alt+f Return
attendi 600 test -s numeriPrimi0.txt || guasto "numeriPrimi0.txt non arriva"
tasti alt+f Down Return
attendi 600 test -s numeriPrimi1000001.txt || guasto "numeriPrimi1000001.txt non arriva"
tasti alt+f a
xdotool windowactivate --sync "$finestra"
sleep 1

# La cornice di openbox e' l'antenato della finestra figlio della radice. Il
# suo xwd ha una classe di visuale che il convertitore dei test non legge:
# qui lo converte netpbm.
cornice=$finestra
while :; do
    genitore=$(xwininfo -tree -id "$cornice" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    radice=$(xwininfo -tree -id "$cornice" | sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p')
    [[ -n $genitore && $genitore != "$radice" ]] || break
    cornice=$genitore
done
xwd -id "$cornice" -silent >schermo.xwd || guasto "xwd"
xwdtopnm -quiet schermo.xwd | pnmdepth -quiet 255 | pnmtopng -quiet -compression 9 >"$uscita" ||
    guasto "istantanea non convertita"

tasti alt+f e
attendi 20 bash -c "! kill -0 $pid 2>/dev/null" || guasto "Esci non chiude il programma"
echo "schermata: $uscita"
