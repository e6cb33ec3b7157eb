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
  # Un client appeso terrebbe appesi per sempre i processi nel suo mount.
  pkill -f -- "--volfile-id=/$VOLUME "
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
# I fallimenti sempre sull'uscita del test, anche da dentro una redirezione.
exec 3>&1
fallito() { echo "FALLITO: $*" >&3; exit 1; }

# Lo stato come lo legge il programma, senza la cache del mount: un cat su m1
# subito dopo l'ultima scrittura da m2 puo' vedere quella prima.
stato() { dd if="$LAVORO/$1/ultimo.txt" iflag=direct bs=4096 status=none; }

# Vero se il processo finisce entro tanti decimi di secondo.
finito() {
  local s
  for _ in $(seq "$2"); do
    s=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)
    [[ -z $s || $s == Z ]] && return 0
    sleep 0.1
  done
  return 1
}
# Un processo finito, con il suo codice; uno che non finisce in due minuti
# (appeso nel mount) fa fallire con quel che si vede di lui, invece di
# aspettare per sempre.
aspetta() {
  if ! finito "$1" 1200; then
    ps -o pid,stat,wchan:24,args -p "$1" >&3
    fallito "$2: il processo $1 non finisce da due minuti"
  fi
  wait "$1"
}
monta() { mount -t glusterfs "$NODO:/$VOLUME" "$LAVORO/$1" || fallito "mount $1"; }
# primi nella cartella di un mount, aspettato cosi'.
corri() {
  local m=$1
  shift
  (cd "$LAVORO/$m" && exec "$PRIMI" "$@") &
  aspetta $! "primi $*"
}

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
# Molti thread nel client: le risposte dei mattoni arrivano in ordini piu'
# vari, e uno stato vecchio letto sotto il blocco si vede di piu'.
gluster --mode=script volume set "$VOLUME" client.event-threads 32 >/dev/null || fallito "volume set"
for m in m1 m2; do monta "$m"; done
echo "volume $VOLUME montato due volte, come da due macchine"

corse=0
for giro in $(seq "$GIRI"); do
  pid=()
  for k in $(seq "$PROCESSI"); do
    m=$LAVORO/m$((k % 2 + 1))
    (cd "$m" && exec "$PRIMI" -q -n 10 -j 2) &
    pid+=($!)
  done
  for p in "${pid[@]}"; do aspetta "$p" "giro $giro" || fallito "giro $giro: un processo è uscito con $?"; done
  corse=$((corse + PROCESSI * 10))
  for m in m1 m2; do
    s=$(stato "$m")
    echo "giro $giro: $corse corse, ultimo.txt su $m $s"
    [[ $s == "$((corse * 1000000))" ]] || fallito "lo stato dovrebbe essere $((corse * 1000000)): intervalli presi due volte"
  done
done
corri m2 --verifica || fallito "--verifica dopo i giri"
corri m1 --lacune >"$LAVORO/lacune" 2>/dev/null
[[ ! -s $LAVORO/lacune ]] || fallito "lacune dopo i giri: $(head -3 "$LAVORO/lacune")"

# Processi uccisi in qualunque istante, sui due mount: poi --ripara rifa'
# quel che manca, e nulla resta guasto.
# Il client di GlusterFS 10 puo' non rispondere piu' a una richiesta di
# blocco interrotta da un'uccisione (i suoi thread aspettano la fine
# dell'interruzione, che nessuno serve): il processo ucciso resta in D, e
# il mount con lui. Allora quel client si chiude, come una macchina che
# cade, e il mount si rifa': il processo finisce, i suoi blocchi pure.
for giro in $(seq 4); do
  pid=()
  dove=()
  for k in 1 2 3 4; do
    dove+=("m$((k % 2 + 1))")
    (cd "$LAVORO/${dove[-1]}" && exec "$PRIMI" -q -n 1000 -j 2) &
    pid+=($!)
  done
  sleep "0.$((RANDOM % 5 + 2))"
  kill -9 "${pid[@]}" 2>/dev/null
  for i in "${!pid[@]}"; do
    if ! finito "${pid[i]}" 200; then
      m=${dove[i]}
      echo "uccisioni, giro $giro: il client di $m non risponde a un blocco interrotto: chiuso e rimontato"
      pkill -f -- "--volfile-id=/$VOLUME $LAVORO/$m\$"
      umount -l "$LAVORO/$m"
      monta "$m"
      finito "${pid[i]}" 200 || fallito "uccisioni, giro $giro: il processo ${pid[i]} resta appeso"
    fi
    wait "${pid[i]}"
  done
done 2>/dev/null  # i "Killed" della shell
prima=$(stato m1)
corri m1 --ripara -q || fallito "--ripara"
corri m2 --verifica || fallito "--verifica dopo --ripara"
corri m2 --lacune >"$LAVORO/lacune" 2>/dev/null
[[ ! -s $LAVORO/lacune ]] || fallito "lacune dopo --ripara: $(head -3 "$LAVORO/lacune")"
[[ $(stato m2) == "$prima" ]] || fallito "--ripara ha cambiato lo stato"
echo "uccisioni: stato $prima, tutto rifatto da --ripara"
