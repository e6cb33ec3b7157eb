#!/usr/bin/env bash
# I file system che gli utenti hanno davvero: chiavette exFAT e FAT (FUSE),
# NTFS, xfs e btrfs su file di loop, overlayfs. Su ognuno due processi
# insieme con -j 2, poi --verifica e --lacune: ogni corsa sua, ogni file
# esatto. Un tipo che qui non si monta si dice e si salta; se non se ne
# monta nessuno, esce con 77.
set -uo pipefail
PRIMI=$(realpath "$1")
[[ $(id -u) -eq 0 ]] || { echo "SALTATO: serve root per montare"; exit 77; }
LAVORO=$(mktemp -d /tmp/gnp-fs.XXXXXX)
pulisci() {
  for m in "$LAVORO"/*/m; do mountpoint -q "$m" && umount "$m"; done
  for l in "$LAVORO"/*/loop; do [[ -f $l ]] && losetup -d "$(cat "$l")"; done
  rm -rf "$LAVORO"
}
trap pulisci EXIT

# Monta il tipo $1 in $LAVORO/$1/m; non zero se qui non si puo'.
monta() {
  local d=$LAVORO/$1 f=$LAVORO/$1/disco
  mkdir -p "$d/m"
  case $1 in
    # exfat-fuse vuole un dispositivo a blocchi: il file passa da un loop.
    exfat) truncate -s 64M "$f" && local dev && dev=$(losetup -f --show "$f") && echo "$dev" > "$d/loop" &&
      mkfs.exfat "$dev" && mount.exfat-fuse "$dev" "$d/m" ;;
    fat) truncate -s 64M "$f" && mkfs.vfat "$f" && fusefat -o rw+ "$f" "$d/m" ;;
    ntfs) truncate -s 64M "$f" && mkfs.ntfs -F -Q "$f" && ntfs-3g "$f" "$d/m" ;;
    xfs) truncate -s 320M "$f" && mkfs.xfs -q "$f" && mount -o loop "$f" "$d/m" ;;
    btrfs) truncate -s 128M "$f" && mkfs.btrfs -q "$f" && mount -o loop "$f" "$d/m" ;;
    overlay) mkdir -p "$d/sotto" "$d/sopra" "$d/lavoro" &&
      mount -t overlay overlay -o "lowerdir=$d/sotto,upperdir=$d/sopra,workdir=$d/lavoro" "$d/m" ;;
  esac
}

fallito=0
provati=0
for tipo in exfat fat ntfs xfs btrfs overlay; do
  if ! monta "$tipo" >"$LAVORO/monta-$tipo.log" 2>&1; then
    echo "$tipo: SALTATO, non si monta qui ($(tail -1 "$LAVORO/monta-$tipo.log"))"
    continue
  fi
  provati=$((provati + 1))
  m=$LAVORO/$tipo/m
  errori=""
  (cd "$m" && "$PRIMI" -q -n 1) || errori+=" prima corsa;"
  (cd "$m" && exec "$PRIMI" -q -n 6 -j 2) & a=$!
  (cd "$m" && exec "$PRIMI" -q -n 6 -j 2) & b=$!
  wait $a || errori+=" processo 1;"
  wait $b || errori+=" processo 2;"
  [[ $(cat "$m/ultimo.txt") == 13000000 ]] || errori+=" stato $(cat "$m/ultimo.txt") invece di 13000000;"
  (cd "$m" && "$PRIMI" --verifica >/dev/null 2>&1) || errori+=" --verifica;"
  [[ -z $(cd "$m" && "$PRIMI" --lacune 2>/dev/null) ]] || errori+=" lacune;"
  rm -f "$m/numeriPrimi5000001.txt"
  (cd "$m" && "$PRIMI" --ripara -q && "$PRIMI" --verifica >/dev/null 2>&1) || errori+=" --ripara;"
  if [[ -n $errori ]]; then
    echo "$tipo: FALLITO:$errori"
    fallito=1
  else
    echo "$tipo: 13 corse in due processi insieme, file esatti, --ripara"
  fi
done
[[ $provati -gt 0 ]] || { echo "SALTATO: nessun file system si monta qui"; exit 77; }
exit $fallito
