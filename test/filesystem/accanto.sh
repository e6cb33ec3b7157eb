#!/usr/bin/env bash
# La prova del cluster su una macchina che ha gia' GlusterFS. La macchina e'
# una casa finta, in spazi dei nomi suoi: un glusterd, un volume replica 3
# montato, un file hosts con una riga sua. Dentro la casa gira cluster.sh;
# dopo, i processi della casa (glusterd, mattoni, riparazione, client)
# devono essere gli stessi e vivi, il suo mount deve rispondere con i suoi
# dati, il suo glusterd avere solo il suo volume e il file hosts essere
# uguale byte per byte, anche quando cluster.sh fallisce. Salta (77) quando
# salta cluster.sh.
# Uso: accanto.sh PRIMI [PRIMI_VECCHIO]
set -uo pipefail
QUI=$(dirname "$(realpath "$0")")
source "$QUI/nodo.sh"
nodo_entra "$QUI/accanto.sh" "$@"
CASA=$2
PRIMI=$3
NODO=gnp-casa  # il nome del cluster della prova, qui, non c'e'

nodo_avvia "$CASA/nodo" || fallito "il glusterd della casa non parte: $(tail -3 "$CASA/nodo/glusterd.log")"
echo "10.9.8.7 gnp-altro # della casa" >>"$HOSTS"
cp "$HOSTS" "$CASA/hosts.prima"
mkdir -p "$CASA"/{c1,c2,c3,m}
nodo_volume casa "replica 3" "$CASA"/c{1,2,3} || fallito "il volume della casa non si crea"
nodo_monta casa "$CASA/m" || fallito "il mount della casa: $(tail -3 "$CASA/m.log")"
echo "dati della casa" >"$CASA/m/casa.txt" || fallito "il mount della casa non si scrive"
volume=$(nodo_pid_del_volume casa | sort)
[[ $(wc -l <<<"$volume") -eq 4 ]] || fallito "glusterd non dice i pid di tre mattoni e della riparazione: $volume"
processi="$(<"$CASA/nodo/glusterd.pid") $(<"$CASA/m.pid") $volume"

bash "$QUI/cluster.sh" "${@:3}"  # primi, e la versione vecchia se data
rc=$?
[[ $rc -eq 77 ]] && exit 77

vivo() { [[ -e /proc/$1/stat && $(cut -d' ' -f3 "/proc/$1/stat") != Z ]]; }
for p in $processi; do
  vivo "$p" || fallito "il processo $p della casa non c'è più"
done
[[ $(nodo_pid_del_volume casa | sort) == "$volume" ]] || fallito "i mattoni della casa sono cambiati"
[[ $(gluster --mode=script volume list) == casa ]] ||
  fallito "il glusterd della casa ha altri volumi: $(gluster --mode=script volume list | tr '\n' ' ')"
cmp -s "$CASA/hosts.prima" "$HOSTS" || fallito "il file hosts della casa è cambiato: $(diff "$CASA/hosts.prima" "$HOSTS")"
[[ $(timeout 20 cat "$CASA/m/casa.txt") == "dati della casa" ]] && timeout 20 touch "$CASA/m/dopo" ||
  fallito "il mount della casa non risponde"
for c in c1 c2 c3; do
  [[ -e $CASA/$c/dopo ]] || fallito "il mattone $c della casa non riceve le scritture"
done
[[ $rc -eq 0 ]] || fallito "cluster.sh è uscito con $rc (la casa è com'era)"
echo "la casa è com'era: processi $(wc -w <<<"$processi"), mount, volume e file hosts"
