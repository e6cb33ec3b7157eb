#!/usr/bin/env bash
# Fuzza ogni bersaglio per qualche secondo, partendo da una copia del suo
# corpus (i semi nel repository non cambiano). I ritrovamenti restano in
# build-fuzz/ritrovamenti/<bersaglio>/.
set -euo pipefail
cartella=$(cd "${1:-build-fuzz}" && pwd)
secondi=${2:-60}
radice=$(cd "$(dirname "$0")/.." && pwd)
esito=0
for bersaglio in "$cartella"/fuzz/fuzz_*; do
  [[ -x "$bersaglio" ]] || continue
  nome=$(basename "$bersaglio")
  lavoro="$cartella/corpus-lavoro/$nome"
  ritrovamenti="$cartella/ritrovamenti/$nome"
  mkdir -p "$lavoro" "$ritrovamenti"
  cp -r "$radice/fuzz/corpus/$nome/." "$lavoro/" 2>/dev/null || true
  echo "== $nome ($secondi s)"
  if ! "$bersaglio" -max_total_time="$secondi" -print_final_stats=1 \
       -artifact_prefix="$ritrovamenti/" "$lavoro" 2>"$cartella/$nome.log"; then
    echo "   RITROVAMENTO: vedi $cartella/$nome.log e $ritrovamenti/"
    esito=1
  fi
  grep -E 'stat::number_of_executed_units|stat::peak_rss' "$cartella/$nome.log" | sed 's/^/   /' || true
done
exit $esito
