#!/usr/bin/env bash
# Piu' macchine su una cartella: un volume GlusterFS replica 3 con i suoi
# mattoni in una cartella temporanea, montato due volte con FUSE come da due
# macchine. Processi su tutti e due i mount insieme, a giri (in uno un
# mattone cade e torna), poi una fila di uccisioni e --ripara. Ogni corsa
# deve essere sua e ogni file esatto. Con una versione vecchia di primi,
# prima un giro delle due insieme (versioni.sh). Tutto in spazi dei nomi
# propri, con un glusterd suo (nodo.sh). Senza FUSE, GlusterFS o unshare
# esce con 77.
# Uso: cluster.sh PRIMI [PRIMI_VECCHIO]
set -uo pipefail
QUI=$(dirname "$(realpath "$0")")
source "$QUI/nodo.sh"
source "$QUI/versioni.sh"
nodo_entra "$QUI/cluster.sh" "$@"
LAVORO=$2
PRIMI=$3
VECCHIO=${4-}
GIRI=${GIRI:-3}
PROCESSI=${PROCESSI:-12}  # per giro, meta' su ogni mount
VOLUME=gnp
CADE=$((GIRI >= 2 ? 2 : 1))  # il giro in cui un mattone cade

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
monta() { nodo_monta "$VOLUME" "$LAVORO/$1" || fallito "mount $1: $(tail -3 "$LAVORO/$1.log")"; }
# primi nella cartella di un mount, aspettato cosi'.
corri() {
  local m=$1
  shift
  (cd "$LAVORO/$m" && exec "$PRIMI" "$@") &
  aspetta $! "primi $*"
}

# Un mattone cade (ucciso per il pid che ne dice glusterd) e torna.
MATTONE=$LAVORO/b2
mattone_cade() {
  local p
  p=$(gluster --mode=script volume status "$VOLUME" "$NODO:$MATTONE" --xml | sed -n 's:.*<pid>\([0-9][0-9]*\)</pid>.*:\1:p')
  [[ -n $p ]] || fallito "glusterd non dice il pid del mattone $MATTONE"
  kill -9 "$p"
  sleep 1
  gluster --mode=script volume start "$VOLUME" force >/dev/null || fallito "il mattone $MATTONE non riparte"
}
# Tornato il mattone, la riparazione finisce entro un minuto, e i tre
# mattoni hanno gli stessi file (fuori dalle cartelle interne di GlusterFS,
# .glusterfs e .glusterfs-anonymous-inode-*).
riparato() {
  local _ b n=0
  gluster --mode=script volume heal "$VOLUME" >/dev/null 2>&1
  for _ in $(seq 60); do
    n=$(gluster --mode=script volume heal "$VOLUME" info 2>/dev/null | grep -c '^Number of entries: 0$')
    [[ $n == 3 ]] && break
    sleep 1
  done
  [[ $n == 3 ]] || fallito "la riparazione non finisce in un minuto: $(gluster --mode=script volume heal "$VOLUME" info | grep entries | tr '\n' ' ')"
  for b in b1 b3; do
    diff -rq --exclude='.glusterfs*' "$LAVORO/$b" "$MATTONE" >&3 || fallito "dopo la riparazione $b e $MATTONE sono diversi"
  done
}

nodo_avvia "$LAVORO/nodo" || fallito "glusterd non parte: $(tail -3 "$LAVORO/nodo/glusterd.log")"
mkdir -p "$LAVORO"/{b1,b2,b3,m1,m2}
# Replica 3 con il quorum dei client: con un mattone giu' si scrive sugli
# altri due, e chi torna si ripara da loro; con replica 2 un mattone solo
# servirebbe uno stato vecchio.
nodo_volume "$VOLUME" "replica 3" "$LAVORO"/b{1,2,3} || fallito "il volume non si crea"
# Le opzioni che il README chiede per la cartella del programma: senza
# quick-read e con O_DIRECT rispettato, la rilettura dello stato sotto il
# blocco arriva ai mattoni invece che a una cache del client. Poi molti
# thread nel client: le risposte dei mattoni arrivano in ordini piu' vari,
# e uno stato vecchio letto sotto il blocco si vedrebbe di piu'.
for o in cluster.quorum-type=auto performance.quick-read=off performance.strict-o-direct=on client.event-threads=32; do
  gluster --mode=script volume set "$VOLUME" "${o%=*}" "${o#*=}" >/dev/null || fallito "volume set $o"
done
for m in m1 m2; do monta "$m"; done
echo "volume $VOLUME montato due volte, come da due macchine"

# Le due versioni in una cartella loro, con i processi alternati sui due mount.
if [[ -n $VECCHIO ]]; then
  mkdir "$LAVORO/m1/versioni" || fallito "la cartella delle versioni non si crea"
  versioni_giro "versioni insieme" "$PRIMI" "$VECCHIO" "${VERSIONI_CORSE:-5}" "$LAVORO"/m{1,2}/versioni ||
    fallito "il giro delle due versioni"
fi

corse=0
for giro in $(seq "$GIRI"); do
  pid=()
  for k in $(seq "$PROCESSI"); do
    m=$LAVORO/m$((k % 2 + 1))
    (cd "$m" && exec "$PRIMI" -q -n 10 -j 2) &
    pid+=($!)
  done
  [[ $giro -eq $CADE ]] && sleep 0.5 && mattone_cade && echo "giro $giro: il mattone $MATTONE è caduto ed è tornato"
  for p in "${pid[@]}"; do aspetta "$p" "giro $giro" || fallito "giro $giro: un processo è uscito con $?"; done
  [[ $giro -eq $CADE ]] && riparato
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
      kill -9 "$(<"$LAVORO/$m.pid")"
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
