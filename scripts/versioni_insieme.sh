#!/usr/bin/env bash
# Due versioni di primi nella stessa cartella, insieme: quattro processi
# ciascuna, su un disco di questa macchina e su una chiavetta FAT (fusefat su
# un file, serve root). Alla fine ogni intervallo e' rivendicato una volta
# sola (lo stato conta tutte le corse), --lacune di entrambe e' vuoto e
# --verifica della nuova passa. Stampa i secondi di ogni giro.
# Uso: scripts/versioni_insieme.sh NUOVO_PRIMI VECCHIO_PRIMI [CORSE_PER_PROCESSO]
set -uo pipefail
NUOVO=$(realpath "$1")
VECCHIO=$(realpath "$2")
CORSE=${3:-5}
LAVORO=$(mktemp -d /tmp/gnp-versioni.XXXXXX)
pulisci() {
  mountpoint -q "$LAVORO/fat/m" && umount "$LAVORO/fat/m"
  rm -rf "$LAVORO"
}
trap pulisci EXIT

# Otto processi, quattro per versione, alternati; poi i controlli.
giro() {
  local nome=$1 m=$2 errori="" pid pids=() inizio fine
  (cd "$m" && "$VECCHIO" -q -n 1) || errori+=" prima corsa;"
  inizio=$(date +%s.%N)
  for k in 1 2 3 4; do
    (cd "$m" && exec "$NUOVO" -q -n "$CORSE" -j 2) & pids+=($!)
    (cd "$m" && exec "$VECCHIO" -q -n "$CORSE" -j 2) & pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || errori+=" processo $pid;"; done
  fine=$(date +%s.%N)
  local atteso=$(((1 + 8 * CORSE) * 1000000))
  [[ $(cat "$m/ultimo.txt") == "$atteso" ]] || errori+=" stato $(cat "$m/ultimo.txt") invece di $atteso;"
  [[ -z $(cd "$m" && "$NUOVO" --lacune 2>&1) ]] || errori+=" lacune (nuova);"
  [[ -z $(cd "$m" && "$VECCHIO" --lacune 2>&1) ]] || errori+=" lacune (vecchia);"
  (cd "$m" && "$NUOVO" --verifica >/dev/null 2>&1) || errori+=" --verifica;"
  local file
  file=$(find "$m" -maxdepth 1 -name 'numeriPrimi*.txt' | wc -l)
  [[ $file -eq $((1 + 8 * CORSE)) ]] || errori+=" $file file di primi;"
  if [[ -n $errori ]]; then
    echo "$nome: FALLITO:$errori"
    return 1
  fi
  printf '%s: %d corse in 8 processi (4 nuovi, 4 vecchi) in %.2f s, ognuna una volta, --lacune vuoto per entrambe\n' \
    "$nome" $((8 * CORSE)) "$(echo "$fine - $inizio" | bc)"
}

fallito=0
mkdir -p "$LAVORO/disco"
giro "disco locale ($(stat -f -c %T "$LAVORO/disco"))" "$LAVORO/disco" || fallito=1
if [[ $(id -u) -eq 0 ]] && command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null; then
  mkdir -p "$LAVORO/fat/m"
  if truncate -s 256M "$LAVORO/fat/disco" && mkfs.vfat "$LAVORO/fat/disco" >/dev/null && \
     fusefat -o rw+ "$LAVORO/fat/disco" "$LAVORO/fat/m" >/dev/null 2>&1; then
    giro "chiavetta FAT (fusefat)" "$LAVORO/fat/m" || fallito=1
  else
    echo "chiavetta FAT: SALTATA, non si monta qui"
  fi
else
  echo "chiavetta FAT: SALTATA, serve root e fusefat"
fi
exit $fallito
