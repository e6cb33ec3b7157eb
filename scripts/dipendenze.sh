#!/usr/bin/env bash
# Installa con apt-get soltanto i pacchetti Debian che mancano.
# Chiamato da make prima di ogni build: su una macchina pronta non fa nulla.
set -euo pipefail

pacchetti=(
  # costruzione
  g++ make cmake pkg-config qt6-base-dev libcli11-dev
  # pagine di manuale (help2man, e locales per le intestazioni italiane)
  help2man locales gzip
  # make deb: il pacchetto dei sorgenti con dpkg-buildpackage e debhelper
  dpkg-dev debhelper build-essential
  # test
  libgtest-dev libgmock-dev fonts-liberation xvfb xauth xdotool x11-apps
  primesieve man-db desktop-file-utils bash-completion file
  # le traduzioni dei dialoghi di Qt (la prova in italiano si salta senza)
  qt6-translations-l10n
  # test sui file system: un cluster GlusterFS, chiavette exFAT e FAT in
  # FUSE, NTFS, xfs e btrfs su file di loop
  glusterfs-server glusterfs-client fuse3 exfat-fuse exfatprogs fusefat
  dosfstools ntfs-3g xfsprogs btrfs-progs util-linux
  # test del pacchetto: lintian sul .changes, appstreamcli sui metadati
  # AppStream
  lintian appstream
  # benchmark (gnuplot per il grafico di make bench)
  libbenchmark-dev time gnuplot-nox
  # fuzzer
  clang libclang-rt-14-dev
  # scripts/schermata.sh
  openbox x11-utils netpbm
)

mancanti=()
for p in "${pacchetti[@]}"; do
  stato=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$stato" == "install ok installed" ]] || mancanti+=("$p")
done
[[ ${#mancanti[@]} -eq 0 ]] && exit 0

echo "Installo: ${mancanti[*]}"
sudo_=""
if [[ $(id -u) -ne 0 ]]; then sudo_="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo_ apt-get update -q
$sudo_ apt-get install -y -q --no-install-recommends "${mancanti[@]}"
