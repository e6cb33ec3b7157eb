#!/usr/bin/env bash
# Piu' macchine su una cartella: un volume GlusterFS replica 2 con i suoi
# mattoni in una cartella temporanea, montato due volte con FUSE come da due
# macchine. Processi su tutti e due i mount insieme, a giri, poi una fila di
# uccisioni e --ripara. Ogni corsa deve essere sua e ogni file esatto.
# Senza FUSE o senza GlusterFS esce con 77 (saltato).
set -uo pipefail
PRIMI=$(realpath "$1")
GIRI=${GIRI:-3}
PROCESSI=${PROCESSI:-12}  # per giro, meta' su ogni mount
salta() { echo "SALTATO: $*"; exit 77; }
[[ $(id -u) -eq 0 ]] || salta "serve root per montare"
[[ -c /dev/fuse ]] || salta "questa macchina non ha FUSE (/dev/fuse)"
command -v glusterd >/dev/null && command -v gluster >/dev/null || salta "GlusterFS non è installato"
grep -qw fuse /proc/filesystems || modprobe fuse 2>/dev/null || salta "il kernel non ha FUSE"

# Gluster rifiuta 127.0.0.1: un nome suo nell'intervallo di loopback.
NODO=gnp-cluster
grep -qE "^127\.0\.0\.23[[:space:]]+$NODO\$" /etc/hosts || echo "127.0.0.23 $NODO" >> /etc/hosts

LAVORO=$(mktemp -d /tmp/gnp-cluster.XXXXXX)
VOLUME=gnp$$
AVVIATO=0
pulisci() {
  for m in "$LAVORO"/m1 "$LAVORO"/m2; do mountpoint -q "$m" && umount -l "$m"; done
  gluster --mode=script volume stop "$VOLUME" force >/dev/null 2>&1
  gluster --mode=script volume delete "$VOLUME" >/dev/null 2>&1
  if [[ $AVVIATO -eq 1 ]]; then
    pkill -x glusterd; pkill -x glusterfsd; pkill -f 'glusterfs.*glustershd'
    # Un glusterd che si chiude ancora farebbe fallire chi parte subito dopo.
    for _ in $(seq 50); do pgrep -x glusterd >/dev/null || break; sleep 0.2; done
  fi
  rm -rf "$LAVORO"
}
trap pulisci EXIT
fallito() { echo "FALLITO: $*"; exit 1; }

# Un glusterd che risponde si usa; altrimenti se ne avvia uno (uno che non
# risponde, magari ancora in chiusura, prima si ferma).
if ! gluster --mode=script volume list >/dev/null 2>&1; then
  pkill -x glusterd
  for _ in $(seq 50); do pgrep -x glusterd >/dev/null || break; sleep 0.2; done
  glusterd --log-file="$LAVORO/glusterd.log" || salta "glusterd non parte"
  AVVIATO=1
  for _ in $(seq 75); do gluster --mode=script volume list >/dev/null 2>&1 && break; sleep 0.2; done
fi
mkdir -p "$LAVORO"/{b1,b2,m1,m2}
# Un glusterd appena partito puo' non rispondere ancora: qualche tentativo.
creato=0
for _ in $(seq 20); do
  if gluster --mode=script volume create "$VOLUME" replica 2 "$NODO:$LAVORO/b1" "$NODO:$LAVORO/b2" force \
       >"$LAVORO/crea.log" 2>&1; then creato=1; break; fi
  sleep 0.5
done
[[ $creato -eq 1 ]] || fallito "volume create: $(cat "$LAVORO/crea.log")"
gluster --mode=script volume start "$VOLUME" >/dev/null || fallito "volume start"
for m in m1 m2; do
  mount -t glusterfs "$NODO:/$VOLUME" "$LAVORO/$m" || fallito "mount $m"
done
echo "volume $VOLUME montato due volte, come da due macchine"

corse=0
for giro in $(seq "$GIRI"); do
  pid=()
  for k in $(seq "$PROCESSI"); do
    m=$LAVORO/m$((k % 2 + 1))
    (cd "$m" && exec "$PRIMI" -q -n 10 -j 2) &
    pid+=($!)
  done
  for p in "${pid[@]}"; do wait "$p" || fallito "giro $giro: un processo è uscito con $?"; done
  corse=$((corse + PROCESSI * 10))
  stato=$(cat "$LAVORO/m1/ultimo.txt")
  echo "giro $giro: $corse corse, ultimo.txt $stato"
  [[ $stato == "$((corse * 1000000))" ]] || fallito "lo stato dovrebbe essere $((corse * 1000000)): intervalli presi due volte"
done
(cd "$LAVORO/m2" && "$PRIMI" --verifica) || fallito "--verifica dopo i giri"
[[ -z $(cd "$LAVORO/m1" && "$PRIMI" --lacune 2>/dev/null) ]] || fallito "lacune dopo i giri"

# Processi uccisi in qualunque istante, sui due mount: poi --ripara rifa'
# quel che manca, e nulla resta guasto.
for giro in $(seq 4); do
  pid=()
  for k in 1 2 3 4; do
    (cd "$LAVORO/m$((k % 2 + 1))" && exec "$PRIMI" -q -n 1000 -j 2) &
    pid+=($!)
  done
  sleep "0.$((RANDOM % 5 + 2))"
  kill -9 "${pid[@]}" 2>/dev/null
  wait 2>/dev/null
done
prima=$(cat "$LAVORO/m1/ultimo.txt")
(cd "$LAVORO/m1" && "$PRIMI" --ripara -q) || fallito "--ripara"
(cd "$LAVORO/m2" && "$PRIMI" --verifica) || fallito "--verifica dopo --ripara"
[[ -z $(cd "$LAVORO/m2" && "$PRIMI" --lacune 2>/dev/null) ]] || fallito "lacune dopo --ripara"
[[ $(cat "$LAVORO/m2/ultimo.txt") == "$prima" ]] || fallito "--ripara ha cambiato lo stato"
echo "uccisioni: stato $prima, tutto rifatto da --ripara"
