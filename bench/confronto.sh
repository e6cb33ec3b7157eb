#!/usr/bin/env bash
# primi contro primesieve, processi interi fianco a fianco: mediane di
# RIPETIZIONI coppie alternate, uscita sempre su file, memoria di picco con
# GNU time; poi il tempo per intervallo dall'inizio alla cima dei numeri,
# in docs/prestazioni.svg (gnuplot, PUNTI_RIPETIZIONI coppie per punto).
# Le corse da ogni inizio e i conteggi si misurano una volta per via del
# processore (GNP_ISA), ciascuna contro primesieve sugli stessi numeri.
# Uso: bench/confronto.sh   (PRIMI=percorso/di/primi, RIPETIZIONI=N,
# GRAFICO=file.svg, vuoto per non disegnarlo; VIE="avx2 scalare" per
# misurare solo quelle, predefinite tutte quelle che il processore ha)
set -euo pipefail

radice=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PRIMI=${PRIMI:-$radice/build/primi}
RIPETIZIONI=${RIPETIZIONI:-9}
PUNTI_RIPETIZIONI=${PUNTI_RIPETIZIONI:-3}
GRAFICO=${GRAFICO-$radice/docs/prestazioni.svg}
PRIMESIEVE=${PRIMESIEVE:-$(command -v primesieve || true)}
TIME=/usr/bin/time

[[ -x $PRIMI ]] || { echo "manca $PRIMI: prima make build" >&2; exit 1; }
[[ -n $PRIMESIEVE ]] || { echo "manca primesieve (scripts/dipendenze.sh)" >&2; exit 1; }
[[ -x $TIME ]] || { echo "manca GNU time (pacchetto time)" >&2; exit 1; }
(( RIPETIZIONI >= 1 )) || { echo "RIPETIZIONI deve essere almeno 1" >&2; exit 1; }

# In memoria, come le misure di riferimento: il disco non decide il passo.
lavoro=$(mktemp -d /dev/shm/gnp-bench-XXXXXX 2>/dev/null || mktemp -d /tmp/gnp-bench-XXXXXX)
trap 'rm -rf "$lavoro"' EXIT

# Una cartella con i primi base, fatta una volta e copiata per ogni misura.
# Le misure lavorano in $base (in memoria; sul disco per la riga che lo dice).
base=$lavoro
mkdir "$base/modello"
"$PRIMI" -q -C "$base/modello"

# prepara CARTELLA STATO: la cartella da capo, con i primi base e lo stato.
# STATO vuoto: cartella vuota (la prima corsa).
prepara() {
    rm -rf "$1"
    if [[ -z $2 ]]; then
        mkdir "$1"
    else
        cp -r "$base/modello" "$1"
        printf '%s' "$2" > "$1/ultimo.txt"
    fi
}

# cronometra PARETE CPU COMANDO...: aggiunge agli array PARETE e CPU il
# tempo di parete del processo intero e il suo tempo di CPU, utente e
# sistema, in microsecondi. Prima sync: nessuno dei due paga le scritture
# rimaste dalla misura precedente o dalla preparazione della cartella.
# L'orologio e' quello di bash e la CPU quella dei figli finiti della shell
# (times, senza sottoshell: un processo in piu' dentro la misura costerebbe,
# su una macchina virtuale, millisecondi). Su una macchina condivisa la CPU
# varia meno della parete: i vicini rubano tempo di parete, non di CPU.
cronometra() {
    local -n _parete=$1 _cpu=$2
    shift 2
    local t0 t1 c0 c1
    sync
    cpu_figli c0
    t0=${EPOCHREALTIME/[.,]/}
    "$@"
    t1=${EPOCHREALTIME/[.,]/}
    cpu_figli c1
    _parete+=($(( t1 - t0 )))
    _cpu+=($(( c1 - c0 )))
}

# cpu_figli NOME: in NOME i microsecondi di CPU dei figli finiti della
# shell, senza sottoshell (la sua CPU finirebbe nella misura seguente).
cpu_figli() {
    local utente sistema u s
    times > "$lavoro/times"
    { read -r _ _; read -r utente sistema; } < "$lavoro/times"
    microsecondi u "$utente"
    microsecondi s "$sistema"
    printf -v "$1" '%d' $(( u + s ))
}

microsecondi() {  # NOME 1m2.345s
    local m=${2%%m*} r=${2#*m}
    r=${r%s}
    printf -v "$1" '%d' $(( (10#$m * 60 + 10#${r%[.,]*}) * 1000000 + 10#${r#*[.,]} * 1000 ))
}

mediana() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'
}

# picco COMANDO...: la memoria residente di picco in MiB.
picco() {
    "$TIME" -f %M -o "$lavoro/picco" "$@"
    awk '{ printf "%.1f", $1 / 1024 }' "$lavoro/picco"
}

# La via delle misure: vuota, il meglio che il processore ha.
via=""
primi_da() {  # ARGOMENTI...
    GNP_ISA=$via "$PRIMI" -q -C "$base/w" "$@"
}

primesieve_su_file() {  # DA A
    "$PRIMESIEVE" "$1" "$2" -p -t 1 > "$lavoro/ps.txt"
}

primesieve_intervallo() {
    "$PRIMESIEVE" 1000001 2001001 -p > "$lavoro/ps.txt"
}

righe=()
riga() {  # NOME NOSTRO ALTRO OBIETTIVO MEMORIA RAPPORTO_CPU
    local rapporto esito
    rapporto=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", a / b }')
    esito=$(awk -v r="$rapporto" -v o="$4" 'BEGIN { print (o == "-") ? "" : (r <= o) ? "si" : "NO" }')
    local obiettivo="<= $4"
    [[ $4 == - ]] && obiettivo="-"
    righe+=("$(printf '%-56s %10s %10s %7s %9s %5s %10s %7s' "$1" "$2" "$3" "$rapporto" "$obiettivo" "$esito" "$5" "$6")")
}

# rapporto_cpu NOSTRI ALTRI: le mediane di CPU di due array (nomi) a confronto.
rapporto_cpu() {
    local -n _a=$1 _b=$2
    awk -v x="$(mediana "${_a[@]}")" -v y="$(mediana "${_b[@]}")" 'BEGIN { printf "%.2f", (y > 0) ? x / y : 0 }'
}

# coppia NOME OBIETTIVO STATO_NOSTRO "ARG_NOSTRI" STATO_ALTRO "ARG_ALTRI"|"primesieve DA A"
# Le due misure si alternano; ciascuna parte da una cartella preparata.
misura() {
    local nome=$1 obiettivo=$2 stato=$3 nostri=$4 altro=$5
    local -a noi=() loro=() noiCpu=() loroCpu=()
    local i
    for ((i = 0; i < RIPETIZIONI; i++)); do
        prepara "$base/w" "$stato"
        cronometra noi noiCpu primi_da $nostri
        if [[ $altro == primesieve* ]]; then
            cronometra loro loroCpu primesieve_su_file ${altro#primesieve }
        else
            prepara "$base/w" "$stato"
            cronometra loro loroCpu primi_da $altro
        fi
    done
    prepara "$base/w" "$stato"
    local memoria
    memoria=$(GNP_ISA=$via picco "$PRIMI" -q -C "$base/w" -n 1 -j 1)
    medianaNostra=$(mediana "${noi[@]}")
    medianaAltra=$(mediana "${loro[@]}")
    riga "$nome" "$medianaNostra" "$medianaAltra" "$obiettivo" "$memoria" "$(rapporto_cpu noiCpu loroCpu)"
}

# domanda NOME OBIETTIVO -c|-p DA A: primi --conta o --elenca contro
# primesieve -c o -p, un thread, l'uscita su file. Le domande non leggono
# i file della cartella: tutto si calcola.
domanda_primi() {  # OPZIONE DA A
    GNP_ISA=$via "$PRIMI" -C "$base/w" "$1" "$2" "$3" > "$lavoro/noi.txt"
}
domanda_primesieve() {  # -c|-p DA A
    "$PRIMESIEVE" "$2" "$3" "$1" -t 1 -q > "$lavoro/ps.txt"
}
domanda() {
    local nome=$1 obiettivo=$2 modo=$3 da=$4 a=$5 opzione=--conta
    [[ $modo == -p ]] && opzione=--elenca
    local -a noi=() loro=() noiCpu=() loroCpu=()
    local i
    prepara "$base/w" ""
    for ((i = 0; i < RIPETIZIONI; i++)); do
        cronometra noi noiCpu domanda_primi "$opzione" "$da" "$a"
        cronometra loro loroCpu domanda_primesieve "$modo" "$da" "$a"
    done
    cmp -s "$lavoro/noi.txt" "$lavoro/ps.txt" || { echo "$nome: primi e primesieve non danno lo stesso" >&2; exit 1; }
    local memoria
    memoria=$(GNP_ISA=$via picco bash -c 'exec "$1" -C "$2" "$3" "$4" "$5" > "$6"' _ "$PRIMI" "$base/w" "$opzione" \
        "$da" "$a" "$lavoro/noi.txt")
    rm -f "$lavoro/noi.txt" "$lavoro/ps.txt"
    riga "$nome" "$(mediana "${noi[@]}")" "$(mediana "${loro[@]}")" "$obiettivo" "$memoria" \
        "$(rapporto_cpu noiCpu loroCpu)"
}

# I punti del grafico: inizio, ms per intervallo di primi e di primesieve.
declare -A puntoNostro puntoAltro
punto() {  # S (dopo una misura -n 10 -j 1 da S contro primesieve)
    puntoNostro[$1]=$(awk -v m="$medianaNostra" 'BEGIN { printf "%.2f", m / 10 }')
    puntoAltro[$1]=$(awk -v m="$medianaAltra" 'BEGIN { printf "%.2f", m / 10 }')
}

echo "primi: $PRIMI"
echo "primesieve: $($PRIMESIEVE --version 2>/dev/null | head -1)"
echo "macchina: $(nproc) core, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "mediane di $RIPETIZIONI coppie alternate, tempi di parete in ms; memoria: picco di una corsa (MiB);"
echo "CPU: il rapporto delle mediane del tempo di CPU (utente e sistema) delle stesse coppie"
echo

# Le vie che il processore ha: una via che manca esce con 2 prima di tutto.
if [[ -z ${VIE:-} ]]; then
    VIE=""
    for v in avx512 avx2 scalare; do
        GNP_ISA=$v "$PRIMI" --conta 0 0 >/dev/null 2>&1 && VIE+="${VIE:+ }$v"
    done
fi
echo "vie: $VIE"
echo

# Obiettivi: le vie vettoriali a meta' del tempo di primesieve, quella
# scalare non piu' lenta; il grafico con la prima via, la migliore.
primaVia=${VIE%% *}
for via in $VIE; do
    obiettivo=0.5
    [[ $via == scalare ]] && obiettivo=1.0
    for S in 1000000 1000000000 100000000000 10000000000000 1000000000000000 30000000000000000 \
        214748364700000000; do
        misura "[$via] -n 10 -j 1 da $S / primesieve" "$obiettivo" "$S" "-n 10 -j 1" \
            "primesieve $((S + 1)) $((S + 10001001))"
        [[ $via == "$primaVia" ]] && punto "$S"
    done
    domanda "[$via] --conta 0 10^9 / primesieve -c" 1.0 -c 0 1000000000
    domanda "[$via] --conta 10^15 +10^9 / primesieve -c" 1.0 -c 1000000000000000 1000001000000000
done
via=""
misura "prima corsa (primi base) / primesieve" 1.0 "" "" "primesieve 2 1000999"
domanda "--elenca 0 10^9 / primesieve -p" 1.5 -p 0 1000000000
domanda "--elenca 10^15 +10^9 / primesieve -p" 1.5 -p 1000000000000000 1000001000000000
misura "-n 10 -j 2 / -n 10 -j 1, da 1000000" - 1000000 "-n 10 -j 2" "-n 10 -j 1"
dieciConUno=$medianaAltra
# Senza obiettivo: a regime, dove la parte fissa di ogni processo pesa poco.
misura "-n 100 -j 2 / -n 100 -j 1 (a regime)" 0.6 1000000 "-n 100 -j 2" "-n 100 -j 1"
# Lo stesso su una cartella del disco, senza obiettivo: li' le scritture
# sincrone dello stato possono decidere il passo.
disco=$(mktemp -d "${DISCO:-/tmp}/gnp-bench-disco-XXXXXX")
trap 'rm -rf "$lavoro" "$disco"' EXIT
cp -r "$lavoro/modello" "$disco/modello"
base=$disco
misura "sul disco: -n 100 -j 2 / -n 100 -j 1" - 1000000 "-n 100 -j 2" "-n 100 -j 1"
base=$lavoro

printf '%-56s %10s %10s %7s %9s %5s %10s %7s\n' "confronto" "noi" "altro" "rapp." "obiettivo" "ok" "picco MiB" "CPU"
printf '%s\n' "${righe[@]}"
echo "(obiettivo di memoria: al massimo 16 MiB per una corsa di un intervallo fino a 10^12)"

# In cima la memoria cresce con i divisori grandi: la scorta del processo e
# i secchi di ogni corsa che va insieme alle altre.
echo
cima=214748364700000000
for j in 1 2; do
    limite=256
    (( j == 1 )) && limite=64
    prepara "$base/w" "$cima"
    memoria=$(picco "$PRIMI" -q -C "$base/w" -n 10 -j "$j")
    esito=$(awk -v m="$memoria" -v l="$limite" 'BEGIN { print (m <= l) ? "si" : "NO" }')
    printf '%-44s %10s MiB (obiettivo <= %s: %s)\n' "picco di -n 10 -j $j da $cima" "$memoria" "$limite" "$esito"
done

# Processi singoli: una corsa sola, tempo e memoria di picco.
echo
printf '%-44s %10s %10s\n' "processo singolo" "ms" "picco MiB"
singolo() {  # NOME STATO COMANDO...
    local nome=$1 stato=$2
    shift 2
    local -a tempi=() cpu=()
    local i
    for ((i = 0; i < RIPETIZIONI; i++)); do
        prepara "$base/w" "$stato"
        cronometra tempi cpu "$@"
    done
    prepara "$base/w" "$stato"
    medianaSingolo=$(mediana "${tempi[@]}")
    printf '%-44s %10s %10s\n' "$nome" "$medianaSingolo" "$(picco "$@")"
}
# Quanto costa un processo che non fa nulla: la parte di ogni misura che
# nessuno dei due puo' togliere.
singolo "processo vuoto (/bin/true)" 1000000 /bin/true
singolo "primi, prima corsa (cartella vuota)" "" "$PRIMI" -q -C "$base/w"
singolo "primi, un intervallo da 1000000" 1000000 "$PRIMI" -q -C "$base/w"
unaCorsa=$medianaSingolo
tempi=()
cpu=()
for ((i = 0; i < RIPETIZIONI; i++)); do
    cronometra tempi cpu primesieve_intervallo
done
printf '%-44s %10s %10s\n' "primesieve 1000001 2001001 -p > file" "$(mediana "${tempi[@]}")" \
    "$(picco bash -c 'exec "$1" 1000001 2001001 -p > "$2"' _ "$PRIMESIEVE" "$lavoro/ps.txt")"

# Il meglio che -j 2 puo' dare per -n 10: il processo con la sua prima corsa
# resta com'e', le altre nove costano la meta'. Se supera 0,6, l'obiettivo
# non si raggiunge qui neanche con due thread perfetti.
echo
awk -v uno="$unaCorsa" -v dieci="$dieciConUno" 'BEGIN {
    printf "-n 10 -j 2 con due thread perfetti: (%.1f + (%.1f - %.1f) / 2) / %.1f = %.2f\n",
        uno, dieci, uno, dieci, (uno + (dieci - uno) / 2) / dieci }'

# Il grafico: i punti delle righe qui sopra e altri in mezzo, con meno
# coppie; il tempo per intervallo, cioe' il processo intero diviso 10.
[[ -n $GRAFICO ]] || exit 0
command -v gnuplot >/dev/null || { echo "manca gnuplot (scripts/dipendenze.sh): niente grafico" >&2; exit 0; }
for S in 10000000 100000000 10000000000 1000000000000 100000000000000 10000000000000000 \
    100000000000000000; do
    (( PUNTI_RIPETIZIONI >= 1 )) || break
    salva=$RIPETIZIONI
    RIPETIZIONI=$PUNTI_RIPETIZIONI
    via=$primaVia misura "punto $S" - "$S" "-n 10 -j 1" "primesieve $((S + 1)) $((S + 10001001))"
    RIPETIZIONI=$salva
    punto "$S"
done
# I numeri del grafico restano accanto, in testo.
mkdir -p "$(dirname "$GRAFICO")"
dati=${GRAFICO%.svg}.dat
{
    echo "# inizio, ms per intervallo: primi -n 10 -j 1 (via $primaVia), primesieve -t 1 su file ($(date +%F))"
    for S in "${!puntoNostro[@]}"; do
        printf '%s %s %s\n' "$S" "${puntoNostro[$S]}" "${puntoAltro[$S]}"
    done | sort -g
} > "$dati"
gnuplot <<FINE
set terminal svg size 900,520 dynamic font "Liberation Sans,13" background "white"
set output "$GRAFICO"
set title "Un intervallo di un milione di numeri (processo intero di 10 intervalli, diviso 10)"
set xlabel "inizio"
set ylabel "ms per intervallo"
set logscale x
set logscale y
set xrange [5e5:4e17]
set format x "10^{%L}"
set grid
set key top left
plot "$dati" using 1:2 with linespoints lw 2 pt 7 title "primi -n 10 -j 1", \
     "$dati" using 1:3 with linespoints lw 2 pt 5 title "primesieve -t 1, su file"
FINE
echo
echo "grafico: $GRAFICO"
