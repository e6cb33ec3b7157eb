#!/usr/bin/env bash
# Il pacchetto Debian con dpkg-buildpackage, in una copia dei sorgenti dentro
# CARTELLA: i file del repository, anche quelli nuovi non ancora aggiunti.
# I sorgenti restano puliti, e .deb, .changes e .buildinfo restano in
# CARTELLA. Le altre opzioni vanno a dpkg-buildpackage, dopo -us -uc -b.
# Uso: scripts/pacchetto.sh CARTELLA [OPZIONI...]
set -euo pipefail

radice=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cartella=$1
shift
versione=$(dpkg-parsechangelog -l "$radice/debian/changelog" -S Version)
copia=$cartella/generatore-numeri-primi-$versione
rm -rf "$copia"
mkdir -p "$copia"
# Un file tolto ma non ancora rimosso da git non c'e' piu': non si copia.
(cd "$radice" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        [[ -e $file ]] && printf '%s\0' "$file"
    done | tar --null -T - -cf -) | tar -C "$copia" -xf -
cd "$copia"
dpkg-buildpackage -us -uc -b "$@"
