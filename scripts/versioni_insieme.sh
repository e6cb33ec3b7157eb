#!/usr/bin/env bash
# Due versioni di primi nella stessa cartella, insieme: quattro processi
# ciascuna, su un disco di questa macchina, su una chiavetta FAT (fusefat su
# un file) e su un volume GlusterFS montato due volte (la prova del cluster
# con la vecchia, in spazi dei nomi suoi); gli ultimi due servono root.
# Alla fine ogni intervallo e' rivendicato una volta sola, --lacune di
# entrambe e' vuoto e --verifica della nuova passa (test/filesystem/versioni.sh).
# Stampa i secondi di ogni giro.
# Uso: scripts/versioni_insieme.sh NUOVO_PRIMI VECCHIO_PRIMI [CORSE_PER_PROCESSO]
set -uo pipefail
PROVE=$(dirname "$(realpath "$0")")/../test/filesystem
source "$PROVE/versioni.sh"
NUOVO=$(realpath "$1")
VECCHIO=$(realpath "$2")
CORSE=${3:-5}
LAVORO=$(mktemp -d /tmp/gnp-versioni.XXXXXX)
pulisci() {
  mountpoint -q "$LAVORO/fat/m" && umount "$LAVORO/fat/m"
  rm -rf "$LAVORO"
}
trap pulisci EXIT

fallito=0
mkdir -p "$LAVORO/disco"
versioni_giro "disco locale ($(stat -f -c %T "$LAVORO/disco"))" "$NUOVO" "$VECCHIO" "$CORSE" "$LAVORO/disco" || fallito=1
if [[ $(id -u) -eq 0 ]] && command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null; then
  mkdir -p "$LAVORO/fat/m"
  if truncate -s 256M "$LAVORO/fat/disco" && mkfs.vfat "$LAVORO/fat/disco" >/dev/null && \
     fusefat -o rw+ "$LAVORO/fat/disco" "$LAVORO/fat/m" >/dev/null 2>&1; then
    versioni_giro "chiavetta FAT (fusefat)" "$NUOVO" "$VECCHIO" "$CORSE" "$LAVORO/fat/m" || fallito=1
  else
    echo "chiavetta FAT: SALTATA, non si monta qui"
  fi
else
  echo "chiavetta FAT: SALTATA, serve root e fusefat"
fi
# Il cluster: la sua prova intera, con il giro delle due versioni.
VERSIONI_CORSE=$CORSE bash "$PROVE/cluster.sh" "$NUOVO" "$VECCHIO" | sed 's/^/GlusterFS: /'
rc=${PIPESTATUS[0]}
[[ $rc -eq 77 ]] || [[ $rc -eq 0 ]] || fallito=1
exit $fallito
