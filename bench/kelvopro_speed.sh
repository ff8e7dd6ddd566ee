#!/usr/bin/env bash
# kelvopro's batch runs against kelvo on the same file: enciphering and deciphering SIZE MiB
# (default 256) in the x87 environment, on tmpfs where there is one. kelvopro needs a terminal,
# so it runs in a detached tmux pane; each time is taken around the program alone.
#
#   bench/kelvopro_speed.sh [SIZE_MIB]      (after make; uses build/bin/, or KELVO_BIN)
set -euo pipefail

size=${1:-256}
bin=${KELVO_BIN:-$(cd "$(dirname "$0")/../build/bin" && pwd)}
work=$(mktemp -d "${TMPDIR:-/dev/shm}/kelvopro-speed.XXXXXX")
socket="kelvopro-speed-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
head -c $((size << 20)) /dev/urandom > plain.bin
printf 'Kelvo\n' > password

seconds() { date +%s.%N; }
# kelvopro ARGS...: the seconds a batch run takes, in a pane of its own.
kelvopro() {
  rm -f took
  printf '%q ' "$bin/kelvopro" "$@" > run.sh
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
    "bash -c 'start=\$(date +%s.%N); bash run.sh; echo \"\$(date +%s.%N) - \$start\" | bc > took'"
  while [ ! -s took ]; do sleep 0.1; done
  cat took
}
kelvo() {
  local start
  start=$(seconds)
  "$bin/kelvo" "$@"
  echo "$(seconds) - $start" | bc
}

kp_encipher=$(kelvopro -u"$work/plain.bin" -v"$work/kp.klv" -pKelvo -c)
kv_encipher=$(kelvo encipher --env x87 --password-file password -o kv.klv plain.bin)
cmp -s kp.klv kv.klv || { echo "the two containers differ"; exit 1; }
kp_decipher=$(kelvopro -v"$work/kp.klv" -e"$work/kp.out" -pKelvo -d)
kv_decipher=$(kelvo decipher --password-file password -o kv.out kv.klv)
cmp -s kp.out plain.bin && cmp -s kv.out plain.bin || { echo "a deciphered file differs"; exit 1; }

printf '%s MiB, x87      kelvopro   kelvo    ratio\n' "$size"
printf 'encipher        %7.2f s %7.2f s  %5.2f\n' "$kp_encipher" "$kv_encipher" \
  "$(echo "$kp_encipher / $kv_encipher" | bc -l)"
printf 'decipher        %7.2f s %7.2f s  %5.2f\n' "$kp_decipher" "$kv_decipher" \
  "$(echo "$kp_decipher / $kv_decipher" | bc -l)"
