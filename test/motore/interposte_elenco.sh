#!/usr/bin/env bash
# Ogni funzione della libc che il motore importa sta in Interposte.elenco, e
# ogni "interposta" dell'elenco e' definita nell'eseguibile delle prove:
# una chiamata di sistema nuova nel motore non sfugge al guastatore.
# Uso: interposte_elenco.sh libmotore.a Interposte.elenco test_motore
set -uo pipefail
LIBRERIA=$1 ELENCO=$2 PROVE=$3
importate=$(nm -u --no-demangle "$LIBRERIA" | awk 'NF == 2 && $1 == "U" { print $2 }' | sed 's/@.*//' |
  grep -v '^_' | sort -u)
elencate=$(awk '$1 == "interposta" || $1 == "non" { print $2 }' "$ELENCO" | sort -u)
interposte=$(awk '$1 == "interposta" { print $2 }' "$ELENCO" | sort -u)
definite=$(nm --defined-only --no-demangle "$PROVE" | awk '$2 == "T" { print $3 }' | sort -u)
fallito=0
for f in $(comm -23 <(echo "$importate") <(echo "$elencate")); do
  echo "il motore importa $f, che non sta in $(basename "$ELENCO")"
  fallito=1
done
for f in $(comm -13 <(echo "$importate") <(echo "$elencate")); do
  echo "$f sta in $(basename "$ELENCO") ma il motore non la importa piu'"
  fallito=1
done
for f in $(comm -23 <(echo "$interposte") <(echo "$definite")); do
  echo "$f e' interposta nell'elenco ma non nell'eseguibile delle prove"
  fallito=1
done
[[ $fallito -eq 0 ]] && echo "$(echo "$interposte" | wc -l) chiamate interposte, $(echo "$importate" | wc -l) funzioni importate, tutte nell'elenco"
exit $fallito
