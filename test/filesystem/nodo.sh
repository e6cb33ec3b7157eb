# Da includere (source). Un nodo GlusterFS tutto suo, dentro spazi dei nomi
# propri (mount, PID, rete, nome della macchina): la macchina che ospita la
# prova non vede nulla, e quando il PID 1 dello spazio finisce tutto
# quel che vi e' partito finisce con lui.

salta() { echo "SALTATO: $*"; exit 77; }
# I fallimenti sempre sull'uscita del test (il 3), anche da dentro una
# redirezione.
fallito() { echo "FALLITO: $*" >&3; exit 1; }

# Quel che serve per montare GlusterFS in uno spazio dei nomi; 77 se manca.
nodo_requisiti() {
  [[ $(id -u) -eq 0 ]] || salta "serve root per montare"
  [[ -c /dev/fuse ]] || salta "questa macchina non ha FUSE (/dev/fuse)"
  command -v glusterd >/dev/null && command -v gluster >/dev/null && command -v glusterfs >/dev/null ||
    salta "GlusterFS non è installato"
  command -v unshare >/dev/null && command -v ip >/dev/null || salta "servono unshare e ip"
  grep -qw fuse /proc/filesystems || salta "il kernel non ha FUSE"
  local d
  for d in /var/lib/glusterd /var/log/glusterfs /run; do
    [[ -d $d ]] || salta "manca $d, dove glusterd lavora"
  done
  unshare --mount --pid --net --uts --fork --mount-proc true 2>/dev/null || salta "unshare non crea spazi dei nomi qui"
}

# Con lo script ($1) e i suoi argomenti (primi, e una versione vecchia se
# c'e'): fuori dagli spazi dei nomi lo riesegue dentro ed esce con il suo
# codice; dentro torna, con --dentro, la cartella di lavoro e gli eseguibili
# da $1, $2, $3... dello script.
nodo_entra() {
  if [[ ${2-} == --dentro ]]; then
    exec 3>&1
    return 0
  fi
  nodo_requisiti
  local script=$1 eseguibili=() e
  shift
  for e in "$@"; do eseguibili+=("$(realpath "$e")"); done
  nodo_isola "$script" "${eseguibili[@]}"
  exit
}

# Riesegue lo script chiamante in spazi dei nomi nuovi, con --dentro e la
# cartella di lavoro davanti agli argomenti; poi cancella la cartella.
nodo_isola() {
  local script=$1 lavoro rc
  shift
  lavoro=$(mktemp -d /tmp/gnp-nodo.XXXXXX)
  unshare --mount --pid --net --uts --fork --mount-proc --propagation private --kill-child \
    bash "$script" --dentro "$lavoro" "$@"
  rc=$?
  rm -rf "$lavoro"
  return $rc
}

# Dentro lo spazio: la rete di loopback, un file hosts e le cartelle di
# glusterd suoi, coperti sopra quelli della macchina; poi glusterd, con il
# file del pid nella cartella $1. Gluster rifiuta 127.0.0.1 per i mattoni:
# il nodo ha un nome suo nell'intervallo di loopback.
NODO=gnp-cluster
HOSTS=/etc/hosts  # nello spazio, coperto dal file del nodo
nodo_avvia() {
  local d=$1
  mkdir -p "$d"/{glusterd,log}
  ip link set lo up || return 1
  hostname "$NODO"
  printf '127.0.0.1 localhost\n127.0.0.23 %s\n' "$NODO" >"$d/hosts"
  mount -t tmpfs tmpfs /run || return 1
  mount --bind "$d/hosts" "$HOSTS" || return 1
  mount --bind "$d/glusterd" /var/lib/glusterd || return 1
  mount --bind "$d/log" /var/log/glusterfs || return 1
  # Senza geo-replica: glusterd all'avvio chiama gsyncd una decina di
  # volte, due secondi l'una; qui risponde subito un finto.
  local g
  for g in /usr/lib/*/glusterfs/gsyncd /usr/libexec/glusterfs/gsyncd; do
    [[ -x $g ]] || continue
    printf '#!/bin/sh\necho gsyncd.py\n' >"$d/gsyncd" && chmod +x "$d/gsyncd" && mount --bind "$d/gsyncd" "$g" || return 1
  done
  glusterd --pid-file="$d/glusterd.pid" --log-file="$d/glusterd.log" || return 1
  local _
  for _ in $(seq 100); do
    gluster --mode=script volume list >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}

# Il volume $1 con i mattoni dati (cartelle, gia' create) dopo le opzioni
# di create in $2 ("replica 3"...), avviato.
nodo_volume() {
  local volume=$1 come=$2 b mattoni=()
  shift 2
  for b in "$@"; do mattoni+=("$NODO:$b"); done
  # I mattoni stanno sul file system radice: force.
  gluster --mode=script volume create "$volume" $come "${mattoni[@]}" force >/dev/null &&
    gluster --mode=script volume start "$volume" >/dev/null
}

# Un client FUSE del volume $1 montato in $2, con il file del suo pid in
# $2.pid: si chiude per pid, mai per nome.
nodo_monta() {
  glusterfs --process-name fuse --volfile-server="$NODO" --volfile-id="/$1" \
    --pid-file="$2.pid" --log-file="$2.log" "$2" || return 1
  # Come mount.glusterfs: montato quando la radice del mount risponde.
  local _
  for _ in $(seq 50); do
    [[ $(stat -c %i "$2" 2>/dev/null) == 1 ]] && return 0
    sleep 0.1
  done
  return 1
}

# I pid dei processi del volume $1 (mattoni e riparazione), uno per riga,
# come li dice glusterd.
nodo_pid_del_volume() {
  gluster --mode=script volume status "$1" --xml | sed -n 's:.*<pid>\([0-9][0-9]*\)</pid>.*:\1:p'
}
