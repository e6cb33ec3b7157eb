# Da includere (source). Un giro di due versioni di primi nella stessa
# cartella, insieme: prima una corsa della vecchia (i primi base), poi otto
# processi, quattro per versione, alternati; con due cartelle (due mount
# dello stesso volume, come due macchine) si alternano anche quelle. Alla
# fine ogni intervallo e' rivendicato una volta sola (lo stato conta tutte
# le corse), --lacune di entrambe e' vuoto e --verifica della nuova passa.
# Stampa i secondi del giro.
# Uso: versioni_giro NOME NUOVO VECCHIO CORSE_PER_PROCESSO CARTELLA [CARTELLA2]

# Lo stato senza la cache del client, dove il file system lo concede.
versioni_stato() {
  dd if="$1/ultimo.txt" iflag=direct bs=4096 status=none 2>/dev/null || cat "$1/ultimo.txt"
}

# Chi include puo' dare un'attesa sua (aspetta PID PERCHE'), che non resta
# appesa a un mount che non risponde.
versioni_attendi() {
  if declare -F aspetta >/dev/null; then aspetta "$@"; else wait "$1"; fi
}

versioni_giro() {
  local nome=$1 nuovo=$2 vecchio=$3 corse=$4 m=$5 m2=${6:-$5} errori="" pid pids=() inizio fine
  (cd "$m" && "$vecchio" -q -n 1) || errori+=" prima corsa;"
  inizio=$(date +%s.%N)
  for k in 1 2 3 4; do
    (cd "$m" && exec "$nuovo" -q -n "$corse" -j 2) & pids+=($!)
    (cd "$m2" && exec "$vecchio" -q -n "$corse" -j 2) & pids+=($!)
    local t=$m; m=$m2; m2=$t
  done
  for pid in "${pids[@]}"; do versioni_attendi "$pid" "$nome" || errori+=" processo $pid;"; done
  fine=$(date +%s.%N)
  local atteso=$((1 + 8 * corse)) s
  s=$(versioni_stato "$m")
  [[ $s == "$((atteso * 1000000))" ]] ||
    errori+=" stato $s invece di $((atteso * 1000000)) ($((atteso - ${s:-0} / 1000000)) intervalli presi due volte);"
  [[ -z $(cd "$m" && "$nuovo" --lacune 2>&1) ]] || errori+=" lacune (nuova);"
  [[ -z $(cd "$m2" && "$vecchio" --lacune 2>&1) ]] || errori+=" lacune (vecchia);"
  (cd "$m2" && "$nuovo" --verifica >/dev/null 2>&1) || errori+=" --verifica;"
  local file
  file=$(find "$m" -maxdepth 1 -name 'numeriPrimi*.txt' | wc -l)
  [[ $file -eq $atteso ]] || errori+=" $file file di primi invece di $atteso;"
  if [[ -n $errori ]]; then
    echo "$nome: FALLITO:$errori"
    return 1
  fi
  printf '%s: %d corse in 8 processi (4 nuovi, 4 vecchi) in %.2f s, ognuna una volta, --lacune vuoto per entrambe\n' \
    "$nome" $((8 * corse)) "$(echo "$fine - $inizio" | bc)"
}
