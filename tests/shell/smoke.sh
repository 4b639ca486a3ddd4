#!/usr/bin/env bash
# Starts the real program under Xvfb on a fresh program folder and checks that
# the main window and the splash window were shown.
set -euo pipefail
program=$1
delivered=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
cp "$delivered/db1.mdb" "$home/db1.mdb"
mkdir -p "$home/config" "$home/saved sets" "$home/set designs" "$home/schedules" "$home/sheetmusic"
cp "$delivered"/config/* "$home/config/"
unset QT_QPA_PLATFORM
out=$(QUIREVALE_HOME="$home" QUIREVALE_SMOKE=1 timeout 60 xvfb-run -a "$program" 2>&1) || {
  echo "the program failed: $out"; exit 1; }
echo "$out"
grep -q '^shown: .*frmMDI' <<<"$out" || { echo "main window not shown"; exit 1; }
grep -q '^shown: .*frmSplash' <<<"$out" || { echo "splash window not shown"; exit 1; }
