#!/usr/bin/env bash
# L'installazione come la trova chi installa, in una radice temporanea:
# proprio i file attesi, pagine di manuale leggibili in italiano e in
# inglese, voce del desktop e metadati AppStream validi, icone, licenza e
# changelog, completamento, programmi con le protezioni di Debian e collegati
# alle librerie di sistema, e il primi installato che fa la sua corsa. Con
# --deb il pacchetto dei sorgenti, costruito da capo da dpkg-buildpackage
# (senza i suoi test), e lintian sul .changes, senza errori ne' avvisi.
# Uso: installa.sh BUILD            (cmake --install, come make install)
#      installa.sh BUILD --deb      (dpkg-buildpackage -us -uc -b, estratto)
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
    # Nella cartella di build, sempre la stessa: ccache ritrova le sue
    # compilazioni.
    pacchetto=$build/pacchetto_deb
    trap 'rm -rf "$cartella" "$pacchetto"' EXIT
    DEB_BUILD_OPTIONS="nocheck parallel=2" bash "$sorgenti/scripts/pacchetto.sh" "$pacchetto" \
        >"$cartella/dpkg-buildpackage.log" 2>&1 ||
        { tail -n 60 "$cartella/dpkg-buildpackage.log"; echo "ERRORE: dpkg-buildpackage"; exit 1; }
    nome=generatore-numeri-primi_${versione}_$(dpkg --print-architecture)
    deb=$pacchetto/$nome.deb
    changes=$pacchetto/$nome.changes
    [[ -f $deb && -f $changes ]] || { ls "$pacchetto"; echo "ERRORE: manca $nome.deb o $nome.changes"; exit 1; }
    campo() { dpkg-deb -f "$deb" "$1"; }
    [[ $(campo Package) == generatore-numeri-primi ]] || guasto "Package: $(campo Package)"
    [[ $(campo Version) == "$versione" ]] || guasto "Version: $(campo Version), non $versione"
    [[ $(campo Section) == math ]] || guasto "Section: $(campo Section)"
    dipende=$(campo Depends)
    echo "Depends: $dipende"
    for libreria in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
        [[ ", $dipende" == *", $libreria "* ]] || guasto "Depends senza $libreria"
    done
    # I plugin delle piattaforme di Qt: senza, la finestra non si apre.
    [[ ", $dipende," == *", qt6-qpa-plugins,"* ]] || guasto "Depends senza qt6-qpa-plugins"
    [[ $dipende == *-dev* ]] && guasto "Depends con pacchetti di sviluppo"
    # La descrizione in inglese, poi in italiano.
    descrizione=$(campo Description)
    [[ $(head -n 1 <<<"$descrizione") == "prime numbers "* ]] ||
        guasto "la sintesi della descrizione non e' in inglese: $(head -n 1 <<<"$descrizione")"
    [[ $descrizione == *"sieve of Eratosthenes"* && $descrizione == *"crivello di Eratostene"* ]] ||
        guasto "la descrizione non e' in inglese e in italiano"
    # Nessun indirizzo finto: il progetto non ha una pagina web, e il
    # Maintainer, che ci vuole, ha la posta in un dominio riservato.
    for vuoto in Homepage Bugs Vcs-Browser Vcs-Git; do
        [[ -z $(campo "$vuoto") ]] || guasto "$vuoto: $(campo "$vuoto")"
    done
    [[ $(campo Maintainer) =~ \<[^@\>]+@example\.(org|com|net)\>$ ]] ||
        guasto "Maintainer: $(campo Maintainer)"

    # lintian sul .changes (il .deb, il .deb dei simboli e il .buildinfo):
    # nessun errore e nessun avviso, nessuna eccezione; tra le informazioni,
    # nessuna protezione mancante. Da root lintian avvisa soltanto:
    # --allow-root lo zittisce. Contano le righe E:, W: e O:, e il codice 1
    # (lintian non ha potuto controllare).
    radice_ok=()
    [[ $(id -u) -eq 0 ]] && radice_ok=(--allow-root)
    lintian "${radice_ok[@]}" --fail-on error,warning --display-info --show-overrides \
        "$changes" >"$cartella/lintian.log" 2>&1
    esito_lintian=$?
    cat "$cartella/lintian.log"
    ((esito_lintian == 0 || esito_lintian == 2)) || guasto "lintian: codice $esito_lintian"
    grep -E '^[EWO]: ' "$cartella/lintian.log" >/dev/null && guasto "lintian: errori, avvisi o eccezioni"
    grep -E '^I: .* hardening-' "$cartella/lintian.log" >/dev/null && guasto "lintian: protezioni mancanti"

    dpkg-deb -x "$deb" "$radice" || guasto "dpkg-deb -x"
    for programma in primi generatore; do
        file "$radice/usr/bin/$programma" | grep -q ', stripped' || guasto "$programma non e' spogliato"
    done
    cmp -s <(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./control | sed -n 's/^Version: //p') <(echo "$versione") ||
        guasto "la versione del control non e' $versione"
else
    DESTDIR=$radice cmake --install "$build" --prefix /usr >"$cartella/install.log" 2>&1 ||
        { cat "$cartella/install.log"; echo "ERRORE: cmake --install"; exit 1; }
fi

# Proprio questi file, ne' uno in piu' ne' uno in meno. Nel pacchetto il
# README e' compresso, come vuole Debian per i documenti non piccoli.
leggimi=usr/share/doc/generatore-numeri-primi/README.md
[[ $modo == --deb ]] && leggimi+=.gz
metainfo=usr/share/metainfo/org.example.generatore_numeri_primi.metainfo.xml
attesi=(
    usr/bin/generatore
    usr/bin/primi
    usr/share/applications/generatore.desktop
    usr/share/bash-completion/completions/primi
    "$leggimi"
    usr/share/doc/generatore-numeri-primi/changelog.gz
    usr/share/doc/generatore-numeri-primi/copyright
    usr/share/doc/generatore-numeri-primi/docs/generatore.png
    "$metainfo"
)
for lato in 128 16 22 24 256 32 48 64; do
    attesi+=("usr/share/icons/hicolor/${lato}x$lato/apps/generatore-numeri-primi.png")
done
attesi+=(
    usr/share/icons/hicolor/scalable/apps/generatore-numeri-primi.svg
    usr/share/man/it/man1/generatore.1.gz
    usr/share/man/it/man1/primi.1.gz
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
cmp -s <(zcat -f "$radice/$leggimi") "$sorgenti/README.md" ||
    guasto "il README installato non e' quello del progetto"

# Le pagine di manuale, italiane in man/it e inglesi in man: man le
# impagina senza avvisi, con le sezioni della lingua, autori, segnalazioni,
# diritti e ogni file nascosto; lexgrog (quello di mandb) ne legge il NOME.
# Le pagine inglesi, scritte a mano perche' --help e' in italiano, devono
# avere ogni opzione di --help.
nascosti=(.ultimo.lock .primi0.lock .ultimo.txt.scambio .nomi.lock ".ultimo.txt.<pid>-<n>.tmp"
    ".saltati.txt.<pid>-<n>.tmp" .primi-prova-XXXXXX)
comuni=("$versione" ultimo.txt "${nascosti[@]}" "Gli autori di Generatore Numeri Primi"
    generatore.primi@example.org "MIT")
sezioni_it=(NOME SINTASSI DESCRIZIONE OPZIONI "STATO D'USCITA" FILE AUTORE "SEGNALAZIONE BUG"
    COPYRIGHT "VEDERE ANCHE" "numeriPrimi<inizio>.txt" ".numeriPrimi<inizio>.txt.<pid>-<n>.tmp")
sezioni_en=(NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES AUTHOR "REPORTING BUGS"
    COPYRIGHT "SEE ALSO" "numeriPrimi<start>.txt" ".numeriPrimi<start>.txt.<pid>-<n>.tmp")
for lingua in it en; do
    for programma in primi generatore; do
        if [[ $lingua == it ]]; then
            pagina=$radice/usr/share/man/it/man1/$programma.1.gz
            parole=("${sezioni_it[@]}")
        else
            pagina=$radice/usr/share/man/man1/$programma.1.gz
            parole=("${sezioni_en[@]}")
        fi
        testo=$(MANWIDTH=80 man --warnings --nh --nj -E UTF-8 -l "$pagina" 2>"$cartella/man.err")
        [[ $? -eq 0 && ! -s $cartella/man.err ]] || guasto "man -l $lingua/$programma: $(cat "$cartella/man.err")"
        # Le opzioni nella loro sezione (la quarta delle parole attese).
        opzioni=$(awk -v titolo="${parole[3]}" '$0 == titolo {dentro = 1; next}
            dentro && /^[^ ]/ {exit} dentro' <<<"$testo" | tr -s ' \n' '  ')
        for opzione in $(env -u DISPLAY -u WAYLAND_DISPLAY "$radice/usr/bin/$programma" --help |
            grep -E '^ +-' | grep -oE -- '--[a-z][a-z-]*'); do
            [[ " $opzioni " =~ [\ ,]$opzione[\ ,] ]] ||
                guasto "la pagina $lingua di $programma non ha $opzione fra le opzioni"
        done
        # Su una riga sola: una frase puo' andare a capo.
        testo=$(tr -s ' \n' '  ' <<<"$testo")
        for parola in "${parole[@]}" "${comuni[@]}"; do
            [[ $testo == *"$parola"* ]] || guasto "la pagina $lingua di $programma non dice \"$parola\""
        done
        [[ $testo == *://* ]] && guasto "la pagina $lingua di $programma ha un indirizzo web"
        lexgrog "$pagina" | grep -q "\"$programma - " || guasto "lexgrog $lingua/$programma: $(lexgrog "$pagina")"
    done
done
# Le pagine inglesi hanno tante sezioni quante le italiane (i titoli sono le
# righe che non cominciano con uno spazio) e gli stessi stati d'uscita.
impagina() { MANWIDTH=80 man --nh --nj -E UTF-8 -l "$1" 2>/dev/null; }
uscite() {  # PAGINA TITOLO
    impagina "$1" | awk -v titolo="$2" '$0 == titolo {dentro = 1; next}
        dentro && /^[^ ]/ {exit} dentro && /^       [0-9]+( |$)/ {print $1}' | xargs
}
for programma in primi generatore; do
    italiana=$radice/usr/share/man/it/man1/$programma.1.gz
    inglese=$radice/usr/share/man/man1/$programma.1.gz
    titoli_it=$(impagina "$italiana" | grep -c '^[^ ]')
    titoli_en=$(impagina "$inglese" | grep -c '^[^ ]')
    ((titoli_it == titoli_en)) || guasto "$programma: $titoli_it sezioni in italiano, $titoli_en in inglese"
    uscite_it=$(uscite "$italiana" "STATO D'USCITA")
    [[ -n $uscite_it && $uscite_it == "$(uscite "$inglese" "EXIT STATUS")" ]] ||
        guasto "$programma: stati d'uscita \"$uscite_it\" in italiano, \"$(uscite "$inglese" "EXIT STATUS")\" in inglese"
done
# man sceglie la pagina della lingua (LANGUAGE vale anche dove it_IT.UTF-8
# non c'e').
for programma in primi generatore; do
    italiana=$(env -u LC_ALL -u LANG LC_MESSAGES=C.UTF-8 LANGUAGE=it MANPATH="$radice/usr/share/man" \
        man -w "$programma" 2>&1)
    [[ $italiana == "$radice/usr/share/man/it/man1/$programma.1.gz" ]] ||
        guasto "man -w $programma in italiano: $italiana"
    inglese=$(env -u LC_ALL -u LANGUAGE -u LC_MESSAGES LANG=C.UTF-8 MANPATH="$radice/usr/share/man" \
        man -w "$programma" 2>&1)
    [[ $inglese == "$radice/usr/share/man/man1/$programma.1.gz" ]] ||
        guasto "man -w $programma in inglese: $inglese"
done
# Nella pagina inglese nessuna sezione italiana.
MANWIDTH=80 man -E UTF-8 -l "$radice/usr/share/man/man1/primi.1.gz" 2>/dev/null |
    grep -qE '^(NOME|SINTASSI|OPZIONI|ESEMPI)$' && guasto "la pagina inglese di primi ha sezioni italiane"

# La licenza: il copyright di Debian nel formato DEP-5 con il testo di
# LICENSE, e il changelog di Debian con la versione del pacchetto.
documenti=$radice/usr/share/doc/generatore-numeri-primi
copyright=$documenti/copyright
[[ $(head -n 1 "$copyright") == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
    guasto "copyright non e' DEP-5: $(head -n 1 "$copyright")"
# Ogni riga e' un campo o la continuazione di un campo; i paragrafi sono
# separati da una riga vuota.
storte=$(grep -vnE '^$|^[A-Za-z][A-Za-z0-9-]*: ?|^ ' "$copyright")
[[ -z $storte ]] || guasto "righe di copyright fuori formato: $storte"
grep -qx 'Copyright: [0-9-]* Gli autori di Generatore Numeri Primi' "$copyright" ||
    guasto "copyright senza gli autori"
# Il paragrafo della licenza e' quello che comincia con "License: Expat".
testo_licenza=$(awk 'prima == "" && /^License: Expat$/ {dentro = 1; next} dentro && /^$/ {exit}
    dentro {sub(/^ /, ""); if ($0 == ".") $0 = ""; print} {prima = $0}' "$copyright")
[[ $testo_licenza == "$(sed -n '/^Permission is hereby granted/,$p' "$sorgenti/LICENSE")" ]] ||
    guasto "la licenza Expat del copyright non e' il testo di LICENSE"
grep -qx 'Copyright (c) [0-9-]* Gli autori di Generatore Numeri Primi' "$sorgenti/LICENSE" ||
    guasto "LICENSE senza gli autori"
cmp -s "$copyright" "$sorgenti/debian/copyright" || guasto "copyright non e' debian/copyright"
zcat "$documenti/changelog.gz" >"$cartella/changelog" || guasto "changelog.gz non si legge"
[[ $(dpkg-parsechangelog -l "$cartella/changelog" -S Version 2>&1) == "$versione" ]] ||
    guasto "la prima voce del changelog non e' $versione: $(dpkg-parsechangelog -l "$cartella/changelog" -S Version 2>&1)"

# I metadati AppStream: validi per appstreamcli, anche senza --no-net
# (nessun indirizzo da scaricare), con la voce del desktop installata e
# l'ultima versione.
esito=$(appstreamcli validate --strict --pedantic "$radice/$metainfo" 2>&1) ||
    guasto "appstreamcli validate: $esito"
esito=$(appstreamcli validate-tree --strict "$radice" 2>&1) ||
    guasto "appstreamcli validate-tree: $esito"
grep -q '://' "$radice/$metainfo" && guasto "metainfo con un indirizzo web: $(grep '://' "$radice/$metainfo")"
grep -q "<release version=\"$versione\"" "$radice/$metainfo" || guasto "metainfo senza la versione $versione"
desktop=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$radice/$metainfo")
[[ -f $radice/usr/share/applications/$desktop ]] || guasto "metainfo: $desktop non installato"

# Le protezioni di Debian: PIE, RELRO con BIND_NOW; canarini sullo stack e
# _FORTIFY_SOURCE nei simboli. Tutti e due i programmi usano la libc e la
# libstdc++ del sistema, che gli aggiornamenti di sicurezza raggiungono. Le
# uscite intere in variabili: grep -q chiude presto la pipe, e con pipefail
# il comando che scrive fallirebbe.
for programma in primi generatore; do
    installato=$radice/usr/bin/$programma
    [[ $(readelf -hW "$installato") =~ Type:\ +DYN ]] || guasto "$programma non e' PIE"
    [[ $(readelf -lW "$installato") == *GNU_RELRO* ]] || guasto "$programma senza RELRO"
    [[ $(readelf -dW "$installato") == *BIND_NOW* ]] || guasto "$programma senza BIND_NOW"
    simboli=$(nm -D "$installato")
    grep -qw __stack_chk_fail <<<"$simboli" || guasto "$programma senza canarini sullo stack"
    grep -qE ' U __[a-z]+_chk(@|$)' <<<"$simboli" || guasto "$programma senza _FORTIFY_SOURCE"
    librerie=$(ldd "$installato" 2>&1)
    for libreria in libc.so.6 libstdc++.so.6; do
        [[ $librerie == *"$libreria => /"* ]] || guasto "$programma non usa $libreria del sistema: $librerie"
    done
done

# La voce del desktop: valida, in inglese e in italiano, e programma e icona
# ci sono.
voce=$radice/usr/share/applications/generatore.desktop
esito=$(desktop-file-validate "$voce" 2>&1) && [[ -z $esito ]] || guasto "desktop-file-validate: $esito"
for chiave in Comment GenericName Keywords; do
    inglese=$(sed -n "s/^$chiave=//p" "$voce")
    italiano=$(sed -n "s/^$chiave\[it\]=//p" "$voce")
    [[ -n $inglese && -n $italiano && $inglese != "$italiano" ]] ||
        guasto "$chiave e $chiave[it] della voce del desktop: \"$inglese\", \"$italiano\""
done
# Ogni Exec, della voce e delle sue azioni.
while read -r esegui; do
    [[ -x $radice/usr/bin/$esegui ]] || guasto "Exec=$esegui non installato"
done < <(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$voce")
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
