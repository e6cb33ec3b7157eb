#!/usr/bin/env bash
# make run: generatore nella cartella dati/ (ignorata da git), dove finiscono
# ultimo.txt e i file numeriPrimi*.txt. Senza schermo, una corsa di primi.
set -euo pipefail

radice=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD:-$radice/build}
mkdir -p "$radice/dati"
cd "$radice/dati"

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    if [[ ! -x "$build/generatore" ]]; then
        echo "Manca $build/generatore: serve Qt 6 (qt6-base-dev) per costruirlo." >&2
        exit 1
    fi
    exec "$build/generatore"
fi

echo "Nessuno schermo disponibile (DISPLAY e WAYLAND_DISPLAY vuoti):"
echo "al posto della finestra eseguo una corsa di primi in $radice/dati."
exec "$build/primi"
