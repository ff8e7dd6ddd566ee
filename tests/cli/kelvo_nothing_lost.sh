#!/usr/bin/env bash
# kelvo under the faults, signals and limits a disk, a user and a system bring, each run asked to
# dispose of its source: afterwards every byte of the source must still be in the source, or in
# an output equal to what a clean run writes, an existing target must be as it was unless the
# run succeeded, and no temporary output may be left. Prints the tally; fails unless nothing is
# lost.
#
#   kelvo_nothing_lost.sh KELVO FAULT_INJECTION_SHIM
set -euo pipefail

kelvo=$1
shim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export KEY="Geheim 1"

head -c 200000 /dev/urandom > text.master
"$kelvo" encipher --password-env KEY -o container.master --name letter.txt text.master
printf 'the target as it was\n' > target.master
faults=0 signals=0 races=0 aliases=0 inputs=0 lost=0 left=0

# Bytes of `file` unless it equals `master`.
lost_unless_equal() { if cmp -s "$1" "$2"; then echo 0; else stat -c %s "$2"; fi; }
# Bytes of `source` (as it was: `source_master`) in neither the source nor its `output` (as it
# should be: `output_master`).
lost_unless_kept() {
  local source=$1 source_master=$2 output=$3 output_master=$4
  if [ -e "$source" ]; then
    lost_unless_equal "$source" "$source_master"
  elif cmp -s "$output" "$output_master"; then
    echo 0
  else
    stat -c %s "$source_master"
  fi
}

# After one run of `mode` (encipher or decipher) that should have written `target`: what of the
# source is in neither the source nor a correct output, and what of an old target was changed.
tally() {
  local mode=$1 status=$2 had_target=$3 source target output
  if [ "$mode" = encipher ]; then
    source=letter.txt target=letter.txt.klv output=container.master
  else
    source=letter.klv target=letter.txt output=text.master
  fi
  local source_master=$([ "$mode" = encipher ] && echo text.master || echo container.master)
  lost=$((lost + $(lost_unless_kept "$source" "$source_master" "$target" "$output")))
  # A failed run leaves an old target as it was, or (when only the directory's flush failed)
  # the correct output in its place.
  if [ "$status" != 0 ] && [ "$had_target" = yes ] && ! cmp -s "$target" "$output"; then
    lost=$((lost + $(lost_unless_equal "$target" target.master)))
  fi
  left=$((left + $(find . -maxdepth 1 -name '.*.kelvo-*' | wc -l)))
  rm -f letter.txt letter.txt.klv letter.klv stalled
}

# The source and the target of one run of `mode`.
source_of() { [ "$1" = encipher ] && echo letter.txt || echo letter.klv; }
target_of() { [ "$1" = encipher ] && echo letter.txt.klv || echo letter.txt; }
# The files of one run of `mode` in place, and an old target when `had_target` is yes.
prepare() {
  local mode=$1 had_target=$2
  if [ "$mode" = encipher ]; then cp text.master letter.txt; else cp container.master letter.klv; fi
  if [ "$had_target" = yes ]; then cp target.master "$(target_of "$mode")"; fi
}
# kelvo's arguments for one run of `mode` with `disposal`.
arguments() { echo "$1" --password-env KEY --force "$2" "$(source_of "$1")"; }

fault_cases=(
  "KELVO_FAULT_WRITE_LIMIT=10"
  "KELVO_FAULT_WRITE_LIMIT=100000"
  "KELVO_FAULT_WRITE_LIMIT=199990"
  "KELVO_FAULT_WRITE_LIMIT=100000 KELVO_FAULT_WRITE_ERRNO=EIO"
  "KELVO_FAULT_WRITE_LIMIT=100000 KELVO_FAULT_WRITE_ERRNO=EDQUOT"
  "KELVO_FAULT_READ_LIMIT=10"
  "KELVO_FAULT_READ_LIMIT=100000"
  "KELVO_FAULT_FSYNC_ERRNO=EIO"
  "KELVO_FAULT_DIRECTORY_FSYNC_ERRNO=EIO"
)
for mode in encipher decipher; do
  for disposal in --delete --wipe; do
    for had_target in no yes; do
      for fault in "${fault_cases[@]}"; do
        prepare "$mode" "$had_target"
        status=0
        # shellcheck disable=SC2086 # the case is a list of variables
        env LD_PRELOAD="$shim" $fault "$kelvo" $(arguments "$mode" "$disposal") 2>/dev/null ||
          status=$?
        faults=$((faults + 1))
        tally "$mode" "$status" "$had_target"
      done
      # A file-size limit (SIGXFSZ) and a reader gone away (SIGPIPE).
      prepare "$mode" "$had_target"
      status=0
      # shellcheck disable=SC2046
      bash -c 'ulimit -f 100 && exec "$@"' _ "$kelvo" $(arguments "$mode" "$disposal") \
        2>/dev/null || status=$?
      faults=$((faults + 1))
      tally "$mode" "$status" "$had_target"
      prepare "$mode" "$had_target"
      status=0
      # shellcheck disable=SC2046
      "$kelvo" $(arguments "$mode" --keep) -o - 2>/dev/null | head -c 1 >/dev/null ||
        status=${PIPESTATUS[0]}
      faults=$((faults + 1))
      tally "$mode" "$status" "$had_target"
    done
  done
done

# Each signal that ends a program, sent while a write stalls mid-payload.
for signal in INT TERM HUP QUIT ALRM USR1 USR2 VTALRM PROF XCPU; do
  for mode in encipher decipher; do
    prepare "$mode" yes
    # shellcheck disable=SC2046
    env LD_PRELOAD="$shim" KELVO_FAULT_STALL_AFTER=100000 KELVO_FAULT_STALL_MARKER=stalled \
      timeout -s KILL 60 "$kelvo" $(arguments "$mode" --wipe) 2>/dev/null &
    runner=$!
    for _ in $(seq 3000); do [ -s stalled ] && break; sleep 0.01; done
    [ -s stalled ] || { echo "kelvo did not stall"; exit 1; }
    kill -s "$signal" "$(cat stalled)"
    status=0
    wait "$runner" 2>/dev/null || status=$?
    [ "$status" = $((128 + $(kill -l "$signal"))) ] ||
      { echo "SIG$signal ended kelvo with status $status"; exit 1; }
    signals=$((signals + 1))
    tally "$mode" "$status" yes
  done
done

# Another kelvo commits the same output while a run (without --force) writes it: the loser
# leaves the winner's output and its own source as they are, and says the output exists.
for mode in encipher decipher; do
  prepare "$mode" no
  env LD_PRELOAD="$shim" KELVO_FAULT_STALL_AFTER=100000 KELVO_FAULT_STALL_MARKER=stalled \
    KELVO_FAULT_STALL_UNTIL_UNMARKED=1 timeout -s KILL 60 "$kelvo" "$mode" --password-env KEY \
    --delete "$(source_of "$mode")" 2>/dev/null &
  runner=$!
  for _ in $(seq 3000); do [ -s stalled ] && break; sleep 0.01; done
  [ -s stalled ] || { echo "kelvo did not stall"; exit 1; }
  cp target.master "$(target_of "$mode")"
  rm stalled
  status=0
  wait "$runner" 2>/dev/null || status=$?
  [ "$status" = 6 ] || { echo "the loser of a commit race ended with status $status"; exit 1; }
  races=$((races + 1))
  tally "$mode" "$status" yes
done

# Outputs that are files the call reads, each refused (code 1) before anything is written,
# --force or not, while the call's other files run and are disposed of: a container that stores
# the name of another beside it, a text beside a file of its output's name, the password file,
# and an input named twice.
expect_refused() {
  local status=0
  "$@" 2>/dev/null || status=$?
  [ "$status" = 1 ] || { echo "kelvo $2 ended with status $status, not 1"; exit 1; }
  aliases=$((aliases + 1))
}
mkdir alias
cp container.master alias/letter.klv
"$kelvo" encipher --password-env KEY -o alias.master --name letter.klv text.master
cp alias.master alias/a.klv
expect_refused "$kelvo" decipher --password-env KEY --force --delete -r alias
lost=$((lost + $(lost_unless_equal alias/a.klv alias.master)))
lost=$((lost + $(lost_unless_kept alias/letter.klv container.master alias/letter.txt text.master)))
rm -r alias

"$kelvo" encipher -q --password-env KEY -o other.master --name letter.txt.klv target.master
cp text.master letter.txt
cp target.master letter.txt.klv
expect_refused "$kelvo" encipher --password-env KEY --force --wipe letter.txt letter.txt.klv
lost=$((lost + $(lost_unless_equal letter.txt text.master)))
lost=$((lost + $(lost_unless_kept letter.txt.klv target.master letter.txt.klv.klv other.master)))
rm -f letter.txt letter.txt.klv letter.txt.klv.klv

printf 'Geheim 1\n' > key.master
cp key.master key
"$kelvo" encipher --password-env KEY -o letter.klv --name key text.master
cp letter.klv key-container.master
expect_refused "$kelvo" decipher --password-file key --force --delete letter.klv
lost=$((lost + $(lost_unless_equal key key.master)))
lost=$((lost + $(lost_unless_equal letter.klv key-container.master)))
rm -f key letter.klv

prepare encipher no
expect_refused "$kelvo" encipher --password-env KEY --force --wipe letter.txt letter.txt
tally encipher 1 no

# `count` inputs under `ulimit -n LIMIT`, with `redirections` in the shell that starts kelvo
# (a descriptor already taken), each disposed of after its run, and back again; then the
# options for kelvo.
round_trip_under_limit() {
  local count=$1 limit=$2 redirections=$3
  shift 3
  rm -rf many many.master
  mkdir many
  for i in $(seq "$count"); do printf 'text %s\n' "$i" > "many/f$i"; done
  cp -r many many.master
  bash -c "ulimit -n $limit && cd many && exec \"\$@\" f* $redirections" _ "$kelvo" encipher -q \
    --password-env KEY --delete "$@"
  bash -c "ulimit -n $limit && cd many && exec \"\$@\" f*.klv $redirections" _ "$kelvo" decipher \
    -q --password-env KEY --delete "$@"
  inputs=$((inputs + 2 * count))
  for file in many.master/*; do
    lost=$((lost + $(lost_unless_equal "many/${file##*/}" "$file")))
  done
}
# More inputs than open files allowed; then more jobs than descriptors for them, the runs
# waiting for descriptors.
round_trip_under_limit 1000 256 ""
round_trip_under_limit 300 64 "3</dev/null" --jobs 32

echo "kelvo nothing lost: faults tried $faults, signals tried $signals, races tried $races," \
  "aliases tried $aliases, inputs tried $inputs, bytes lost $lost, temporaries left $left"
[ "$lost" = 0 ] && [ "$left" = 0 ]
