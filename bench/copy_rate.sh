#!/usr/bin/env bash
# kelvo against cp on the same file: enciphering and deciphering SIZE MiB (default 1024) in the
# software environment next to `cp --reflink=never`, on tmpfs where there is one, the file in
# memory. The runs take turns (cp, encipher, decipher, ROUNDS times, default 7), so a change in
# the machine's load falls on all three alike; each figure is the median, each output removed
# untimed.
#
#   bench/copy_rate.sh [SIZE_MIB] [ROUNDS]      (after make; uses build/bin/, or KELVO_BIN)
set -euo pipefail

size=${1:-1024}
rounds=${2:-7}
bin=${KELVO_BIN:-$(cd "$(dirname "$0")/../build/bin" && pwd)}
work=$(mktemp -d "${TMPDIR:-/dev/shm}/kelvo-copy-rate.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
head -c $((size << 20)) /dev/urandom > plain.bin
printf 'Kelvo\n' > password
"$bin/kelvo" encipher --env soft --password-file password -o kept.klv plain.bin

# took COMMAND...: the milliseconds COMMAND takes.
took() {
  local start=$EPOCHREALTIME
  "$@"
  echo "($EPOCHREALTIME - $start) * 1000" | bc
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: > cp.ms; : > encipher.ms; : > decipher.ms
load=$(cut -d' ' -f1 /proc/loadavg)
for ((i = 0; i < rounds; i++)); do
  took cp --reflink=never plain.bin copy.bin >> cp.ms
  rm copy.bin
  took "$bin/kelvo" encipher --env soft --password-file password -o out.klv plain.bin \
    >> encipher.ms
  rm out.klv
  took "$bin/kelvo" decipher --password-file password -o out.bin kept.klv >> decipher.ms
  cmp -s out.bin plain.bin || { echo "the deciphered file differs"; exit 1; }
  rm out.bin
done

cp_ms=$(median < cp.ms)
printf '%s MiB, soft, %d rounds, load %s (then %s), %s\n' "$size" "$rounds" "$load" \
  "$(cut -d' ' -f1 /proc/loadavg)" "$(lscpu | sed -n 's/^Model name: *//p' | head -1)"
printf 'cp              %8.1f ms\n' "$cp_ms"
for run in encipher decipher; do
  ms=$(median < "$run.ms")
  printf 'kelvo %-9s %8.1f ms  %5.2f x cp\n' "$run" "$ms" "$(echo "$ms / $cp_ms" | bc -l)"
done
