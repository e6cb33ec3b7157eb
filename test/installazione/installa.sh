#!/usr/bin/env bash
# L'installazione come la trova chi installa, in una radice temporanea:
# proprio i file attesi, pagine di manuale leggibili, voce del desktop
# valida, icone, completamento, e il primi installato che fa la sua corsa.
# Uso: installa.sh BUILD            (cmake --install, come make install)
#      installa.sh BUILD --deb      (il pacchetto di make deb, estratto)
set -uo pipefail

build=$(realpath "$1")
modo=${2:-}
sorgenti=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cartella=$(mktemp -d "${TMPDIR:-/tmp}/gnp-installa-XXXXXX")
trap 'rm -rf "$cartella"' EXIT
radice=$cartella/radice
errori=0
guasto() {
    echo "ERRORE: $*"
    errori=$((errori + 1))
}

versione=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/generatore" --version | sed 's/^generatore //')

if [[ $modo == --deb ]]; then
    cpack -G DEB -B "$cartella/pacchetto" --config "$build/CPackConfig.cmake" >"$cartella/cpack.log" 2>&1 ||
        { cat "$cartella/cpack.log"; echo "ERRORE: cpack"; exit 1; }
    deb=$(echo "$cartella"/pacchetto/*.deb)
    [[ -f $deb ]] || { echo "ERRORE: nessun .deb"; exit 1; }
    [[ $(basename "$deb") == "generatore-numeri-primi_${versione}_$(dpkg --print-architecture).deb" ]] ||
        guasto "nome del pacchetto: $(basename "$deb")"
    campo() { dpkg-deb -f "$deb" "$1"; }
    [[ $(campo Package) == generatore-numeri-primi ]] || guasto "Package: $(campo Package)"
    [[ $(campo Version) == "$versione" ]] || guasto "Version: $(campo Version), non $versione"
    [[ $(campo Section) == math ]] || guasto "Section: $(campo Section)"
    dipende=$(campo Depends)
    echo "Depends: $dipende"
    for libreria in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
        [[ ", $dipende" == *", $libreria "* ]] || guasto "Depends senza $libreria"
    done
    [[ $dipende == *-dev* ]] && guasto "Depends con pacchetti di sviluppo"
    dpkg-deb -x "$deb" "$radice" || guasto "dpkg-deb -x"
    for programma in primi generatore; do
        file "$radice/usr/bin/$programma" | grep -q ', stripped' || guasto "$programma non e' spogliato"
    done
else
    DESTDIR=$radice cmake --install "$build" --prefix /usr >"$cartella/install.log" 2>&1 ||
        { cat "$cartella/install.log"; echo "ERRORE: cmake --install"; exit 1; }
fi

# Proprio questi file, ne' uno in piu' ne' uno in meno.
attesi=(
    usr/bin/generatore
    usr/bin/primi
    usr/share/applications/generatore.desktop
    usr/share/bash-completion/completions/primi
    usr/share/doc/generatore-numeri-primi/README.md
    usr/share/doc/generatore-numeri-primi/docs/generatore.png
)
for lato in 128 16 22 24 256 32 48 64; do
    attesi+=("usr/share/icons/hicolor/${lato}x$lato/apps/generatore-numeri-primi.png")
done
attesi+=(
    usr/share/icons/hicolor/scalable/apps/generatore-numeri-primi.svg
    usr/share/man/man1/generatore.1.gz
    usr/share/man/man1/primi.1.gz
)
trovati=$(cd "$radice" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
atteso=$(printf '%s\n' "${attesi[@]}" | LC_ALL=C sort)
[[ $trovati == "$atteso" ]] || guasto "file installati diversi dagli attesi:
$(diff <(echo "$atteso") <(echo "$trovati"))"

for programma in primi generatore; do
    [[ -x $radice/usr/bin/$programma ]] || guasto "$programma non eseguibile"
done
cmp -s "$radice/usr/share/doc/generatore-numeri-primi/README.md" "$sorgenti/README.md" ||
    guasto "il README installato non e' quello del progetto"

# Le pagine di manuale: man le impagina senza avvisi, con le sezioni italiane
# e i file nascosti; lexgrog (quello di mandb) ne legge il NOME.
for programma in primi generatore; do
    pagina=$radice/usr/share/man/man1/$programma.1.gz
    testo=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$pagina" 2>"$cartella/man.err")
    [[ $? -eq 0 && ! -s $cartella/man.err ]] || guasto "man -l $programma: $(cat "$cartella/man.err")"
    for parola in NOME SINTASSI DESCRIZIONE OPZIONI "STATO D'USCITA" FILE "VEDERE ANCHE" \
        "$versione" --help ultimo.txt "numeriPrimi<inizio>.txt" .ultimo.lock .primi0.lock \
        .ultimo.txt.scambio .tmp; do
        [[ $testo == *"$parola"* ]] || guasto "la pagina di $programma non dice \"$parola\""
    done
    lexgrog "$pagina" | grep -q "\"$programma - " || guasto "lexgrog $programma: $(lexgrog "$pagina")"
done
man -E UTF-8 -l "$radice/usr/share/man/man1/primi.1.gz" 2>/dev/null | grep -q -- --ricalcola ||
    guasto "la pagina di primi non ha le opzioni di --help"
man -E UTF-8 -l "$radice/usr/share/man/man1/generatore.1.gz" 2>/dev/null | grep -q -- --version ||
    guasto "la pagina di generatore non ha le opzioni di --help"

# La voce del desktop: valida, e programma e icona ci sono.
voce=$radice/usr/share/applications/generatore.desktop
esito=$(desktop-file-validate "$voce" 2>&1) && [[ -z $esito ]] || guasto "desktop-file-validate: $esito"
esegui=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$voce")
[[ -x $radice/usr/bin/$esegui ]] || guasto "Exec=$esegui non installato"
icona=$(sed -n 's/^Icon=//p' "$voce")
for lato in 16 22 24 32 48 64 128 256; do
    png=$radice/usr/share/icons/hicolor/${lato}x$lato/apps/$icona.png
    file "$png" | grep -q "PNG image data, $lato x $lato," || guasto "icona $lato: $(file "$png")"
done
svg=$radice/usr/share/icons/hicolor/scalable/apps/$icona.svg
grep -q '<svg ' "$svg" && grep -q '<rect ' "$svg" && grep -q '</svg>' "$svg" || guasto "icona SVG"

# Il completamento di bash, con bash-completion come lo carica una shell.
completa() {  # CARTELLA PAROLA... : le proposte per l'ultima parola
    local dove=$1
    shift
    (cd "$dove" && PATH=$radice/usr/bin:$PATH bash --norc --noprofile -c '
        source /usr/share/bash-completion/bash_completion
        source "$0"
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        _primi primi "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' \
        "$radice/usr/share/bash-completion/completions/primi" "$@")
}
mkdir -p "$cartella/completa/sotto" "$cartella/completa/lavoro"
touch "$cartella/completa/un-file"
printf 3000000 >"$cartella/completa/lavoro/ultimo.txt"
casi=(
    "--ca|--cartella"
    "--ri|--ricalcola --ripara"
    "-C |lavoro sotto"
    "-n |"
    "-C lavoro --ricalcola |0 1000001 2000001"
    "--cartella lavoro -q --ricalcola 1|1000001"
    "--co|--conta --corse"
    "--elenca 5 6 --st|--stato"
)
for caso in "${casi[@]}"; do
    riga=${caso%%|*}
    atteso=${caso#*|}
    read -r -a parole <<<"$riga"
    [[ $riga == *" " ]] && parole+=("")
    proposte=$(completa "$cartella/completa" primi "${parole[@]}" | LC_ALL=C sort | xargs)
    [[ $proposte == "$atteso" ]] || guasto "completamento di \"primi $riga\": \"$proposte\", non \"$atteso\""
done

# I programmi installati funzionano: primi fa la prima corsa, generatore
# senza schermo risponde.
mkdir "$cartella/corsa"
(cd "$cartella/corsa" && "$radice/usr/bin/primi" -q) || guasto "primi installato: codice $?"
[[ $(cat "$cartella/corsa/ultimo.txt" 2>/dev/null) == 1000000 ]] || guasto "ultimo.txt non e' 1000000"
primi0=$cartella/corsa/numeriPrimi0.txt
[[ $(head -n 1 "$primi0" 2>/dev/null) == $'2\t3\t5\t7\t11\t13\t17\t19\t23\t29\t' ]] ||
    guasto "numeriPrimi0.txt non comincia con i primi dieci primi"
[[ $(tr -s '\t\n' '\n\n' <"$primi0" 2>/dev/null | grep -c .) == 78573 ]] ||
    guasto "numeriPrimi0.txt non ha i 78573 primi fino a 1000999"
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$radice/usr/bin/generatore" --version) == "generatore $versione" ]] ||
    guasto "generatore --version installato"

if ((errori > 0)); then
    echo "$errori errori"
    exit 1
fi
echo "ok"
