#!/usr/bin/env bash
# kelvo under the faults, signals and limits a disk, a user and a system bring, each run asked to
# dispose of its source, and kelvopro's batch runs under those that strike its disposal (in tmux,
# where there is one). Afterwards every byte of the source must still be in the source, or in an
# output equal to what a clean run writes; an existing target must be as it was unless the run
# succeeded; no temporary output may be left; nothing but the source may stay under its name (or
# the one-character name) unless the run said so; a disposal that fell short must not end with
# exit 0; and a wipe of a file that is gone must have overwritten all its bytes, on a full disk
# too (a small loop-mounted ext4, where root may mount one). Prints the tally; fails unless all of
# these are 0.
#
#   kelvo_nothing_lost.sh KELVO FAULT_INJECTION_SHIM DISPOSAL_INTERPOSER KELVOPRO
set -euo pipefail

here=$(realpath "$(dirname "$0")")
kelvo=$(realpath "$1")
shim=$(realpath "$2")
interposer=$(realpath "$3")
kelvopro=$(realpath "$4")
# Both shims: the faults', then the interposer's, which refuses truncation, so that a hold on
# the source shows what the passes left (and can stand for a file system gone read-only).
both="$shim:$interposer"
work=$(mktemp -d)
# A loop-mounted disk left by a failure goes first.
trap 'umount "$work/disk" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export KEY="Geheim 1"
one=$(printf '\302\240')  # the one-character name: byte 255 of code page 437

head -c 200000 /dev/urandom > text.master
"$kelvo" encipher --password-env KEY -o container.master --name letter.txt text.master
printf 'the target as it was\n' > target.master
faults=0 signals=0 races=0 torn=0 aliases=0 inputs=0 lost=0 left=0 husks=0 silent=0 plaintext=0
pro_runs=0
ext4="skipped (not root, or no loop device)"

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

# After one run of `mode` (encipher or decipher) with `disposal` that should have written
# `target`: what of the source is in neither the source (or its one-character name) nor a
# correct output, what of an old target was changed, what stays under the source's names
# unsaid, and a disposal that fell short with exit 0.
tally() {
  local mode=$1 status=$2 had_target=$3 disposal=$4 source target output remnant=""
  if [ "$mode" = encipher ]; then
    source=letter.txt target=letter.txt.klv output=container.master
  else
    source=letter.klv target=letter.txt output=text.master
  fi
  local source_master=$([ "$mode" = encipher ] && echo text.master || echo container.master)
  for name in "$source" "$one"; do [ -e "$name" ] && remnant=$name; done
  if [ -n "$remnant" ] && cmp -s "$remnant" "$source_master"; then
    :  # kept whole
  elif cmp -s "$target" "$output"; then
    # A changed file under the source's name that no message named: a rerun with --force would
    # take it for the source.
    if [ -n "$remnant" ] && { [ "$status" = 0 ] || [ "$status" -ge 128 ]; }; then
      husks=$((husks + 1))
    fi
  else
    lost=$((lost + $(stat -c %s "$source_master")))
  fi
  if [ "$status" = 0 ] && [ "$disposal" != --keep ] && [ -n "$remnant" ]; then
    silent=$((silent + 1))
  fi
  # A failed run leaves an old target as it was, or (when only the directory's flush failed)
  # the correct output in its place.
  if [ "$status" != 0 ] && [ "$had_target" = yes ] && ! cmp -s "$target" "$output"; then
    lost=$((lost + $(lost_unless_equal "$target" target.master)))
  fi
  left=$((left + $(find . -maxdepth 1 -name '.*.kelvo-*' | wc -l)))
  rm -f letter.txt letter.txt.klv letter.klv "$one" stalled called woken back
}

# The bytes of the first `size` of descriptor 3's file that are not `fill` (octal, for tr).
not_overwritten() { head -c "$1" /dev/fd/3 | tr -d "\\$2" | wc -c; }
# Adds to the tally what a wipe (or zero fill) of the file held on descriptor 3 left of its
# `size` bytes, once its name is gone.
tally_plaintext() {
  local disposal=$1 size=$2 source=$3
  [ -e "$source" ] || [ -e "$one" ] && return 0
  case $disposal in
    --wipe | -xs) plaintext=$((plaintext + $(not_overwritten "$size" 366))) ;;
    --zero | -x0) plaintext=$((plaintext + $(not_overwritten "$size" 0))) ;;
  esac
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
# The size of what a run of `mode` writes.
output_size() { stat -c %s "$([ "$1" = encipher ] && echo container.master || echo text.master)"; }
# Polls for a file the shim writes (holding the process id); prints it.
await() {
  for _ in $(seq 3000); do [ -s "$1" ] && { cat "$1"; return 0; }; sleep 0.01; done
  echo "kelvo did not stall ($1)" >&2
  exit 1
}

fault_cases=(
  "KELVO_FAULT_WRITE_LIMIT=10"
  "KELVO_FAULT_WRITE_LIMIT=100000"
  "KELVO_FAULT_WRITE_LIMIT=199990"
  "KELVO_FAULT_WRITE_LIMIT=100000 KELVO_FAULT_WRITE_ERRNO=EIO"
  "KELVO_FAULT_WRITE_LIMIT=100000 KELVO_FAULT_WRITE_ERRNO=EDQUOT"
  "KELVO_FAULT_READ_LIMIT=10"
  "KELVO_FAULT_READ_LIMIT=100000"
  "KELVO_FAULT_READ_LIMIT=100000 KELVO_FAULT_READ_END=1"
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
        tally "$mode" "$status" "$had_target" "$disposal"
      done
      # A file-size limit (SIGXFSZ) and a reader gone away (SIGPIPE).
      prepare "$mode" "$had_target"
      status=0
      # shellcheck disable=SC2046
      bash -c 'ulimit -f 100 && exec "$@"' _ "$kelvo" $(arguments "$mode" "$disposal") \
        2>/dev/null || status=$?
      faults=$((faults + 1))
      tally "$mode" "$status" "$had_target" "$disposal"
      prepare "$mode" "$had_target"
      status=0
      # shellcheck disable=SC2046
      "$kelvo" $(arguments "$mode" --keep) -o - 2>/dev/null | head -c 1 >/dev/null ||
        status=${PIPESTATUS[0]}
      faults=$((faults + 1))
      tally "$mode" "$status" "$had_target" --keep
    done
  done
done

# Faults that strike the disposal itself, once the output is on disk: a disk too full for the
# wipe's padding, a file system gone read-only or failing mid-pass, an unlink refused, the
# directory's flush after the unlink failing. Each must be said (exit 2), and the padding's
# failure must leave none of the source's bytes.
for mode in encipher decipher; do
  past_output=$(($(output_size "$mode") + 70000))  # into the first pass's second block
  disposal_cases=(
    "KELVO_FAULT_PWRITE_EXTEND_ERRNO=ENOSPC"
    "KELVO_FAULT_WRITE_LIMIT=$past_output KELVO_FAULT_WRITE_ERRNO=EROFS KELVO_TEST_READ_ONLY=1"
    "KELVO_FAULT_WRITE_LIMIT=$past_output KELVO_FAULT_WRITE_ERRNO=EIO KELVO_TEST_REFUSE_UNLINK=1"
    "KELVO_TEST_REFUSE_UNLINK=1"
    "KELVO_FAULT_DIRECTORY_FSYNC_ERRNO=EIO KELVO_FAULT_DIRECTORY_FSYNC_SKIP=1"
  )
  for disposal in --delete --zero --wipe; do
    for had_target in no yes; do
      for fault in "${disposal_cases[@]}"; do
        prepare "$mode" "$had_target"
        exec 3< "$(source_of "$mode")"
        status=0
        # shellcheck disable=SC2046,SC2086
        env LD_PRELOAD="$both" $fault "$kelvo" $(arguments "$mode" "$disposal") 2>/dev/null ||
          status=$?
        faults=$((faults + 1))
        case $fault in
          *EXTEND*) tally_plaintext "$disposal" "$(stat -L -c %s /dev/fd/3)" "$(source_of "$mode")" ;;
        esac
        exec 3<&-
        tally "$mode" "$status" "$had_target" "$disposal"
      done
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
    kill -s "$signal" "$(await stalled)"
    status=0
    wait "$runner" 2>/dev/null || status=$?
    [ "$status" = $((128 + $(kill -l "$signal"))) ] ||
      { echo "SIG$signal ended kelvo with status $status"; exit 1; }
    signals=$((signals + 1))
    tally "$mode" "$status" yes --wipe
  done
done

# Each signal while a disposal is under way (a pass's block, or --delete's truncation while
# another input's run, --jobs 2, waits in a write), and after the last commit (the rename of
# the output over the target): kelvo ends by it, and no husk stays under the source's name.
points=("pwrite --wipe" "pwrite --zero" "ftruncate --delete" "renameat --keep" "renameat --delete")
modes=(encipher decipher)
n=0
for signal in INT TERM HUP QUIT ALRM USR1 USR2 VTALRM PROF XCPU; do
  for at in "${points[@]}"; do
    read -r call disposal <<< "$at"
    mode=${modes[$((n++ % 2))]}
    [ "$call" != ftruncate ] || mode=encipher  # with big.txt, no container
    prepare "$mode" yes
    variables=(KELVO_FAULT_STALL_AFTER_CALL="$call" KELVO_FAULT_CALL_MARKER=called)
    others=()
    if [ "$call" = ftruncate ]; then
      cp text.master big.txt
      others=(big.txt --jobs 2)
      variables+=(KELVO_FAULT_STALL_AFTER=100000 KELVO_FAULT_STALL_FILE=big
                  KELVO_FAULT_STALL_MARKER=stalled KELVO_FAULT_WOKEN_MARKER=woken)
    fi
    # shellcheck disable=SC2046
    env LD_PRELOAD="$both" "${variables[@]}" timeout -s KILL 60 "$kelvo" \
      $(arguments "$mode" "$disposal") "${others[@]}" 2>/dev/null &
    runner=$!
    pid=$(await called)
    [ -z "${others[*]}" ] || await stalled > /dev/null
    kill -s "$signal" "$pid"
    [ -z "${others[*]}" ] || await woken > /dev/null
    rm called
    status=0
    wait "$runner" 2>/dev/null || status=$?
    [ "$status" = $((128 + $(kill -l "$signal"))) ] ||
      { echo "SIG$signal after $call ($mode $disposal) ended kelvo with status $status"; exit 1; }
    signals=$((signals + 1))
    if [ -n "${others[*]}" ]; then
      lost=$((lost + $(lost_unless_equal big.txt text.master)))
      rm -f big.txt big.txt.klv
    fi
    tally "$mode" "$status" yes "$disposal"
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
  tally "$mode" "$status" yes --delete
done

# An input written to while its run reads it, overwritten in place as a second run's wipe does
# or appended to: nothing is committed, so the good target stays whatever --force says, and the
# input is kept as it now is.
for mode in encipher decipher; do
  for change in "dd of=SOURCE conv=notrunc status=none" "dd of=SOURCE oflag=append conv=notrunc status=none"; do
    prepare "$mode" yes
    # shellcheck disable=SC2046
    env LD_PRELOAD="$shim" KELVO_FAULT_STALL_AFTER=100000 KELVO_FAULT_STALL_MARKER=stalled \
      KELVO_FAULT_STALL_UNTIL_UNMARKED=1 timeout -s KILL 60 "$kelvo" $(arguments "$mode" --wipe) \
      2>/dev/null &
    runner=$!
    await stalled > /dev/null
    # shellcheck disable=SC2086
    head -c 4096 /dev/zero | ${change/SOURCE/$(source_of "$mode")}
    cp "$(source_of "$mode")" torn.master
    rm stalled
    status=0
    wait "$runner" 2>/dev/null || status=$?
    [ "$status" = 2 ] || { echo "a run over a changing input ended with status $status"; exit 1; }
    torn=$((torn + 1))
    lost=$((lost + $(lost_unless_equal "$(target_of "$mode")" target.master)))
    lost=$((lost + $(lost_unless_equal "$(source_of "$mode")" torn.master)))
    left=$((left + $(find . -maxdepth 1 -name '.*.kelvo-*' | wc -l)))
    rm -f letter.txt letter.txt.klv letter.klv torn.master
  done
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
tally encipher 1 no --wipe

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

# A real full disk: a small ext4 (1 KiB blocks) with room for the container and not one block
# more, so each pass's padding fails. The source is text, so that what of it the device still
# holds afterwards can be counted: its lines (32 bytes each).
# `full_disk_wipe COMMAND...` runs COMMAND, which is to wipe disk/letter.txt into
# disk/letter.txt.klv; prints its exit status and the lines left on the device.
full_disk_wipe() {
  truncate -s 4M disk.img
  mkfs.ext4 -q -F -b 1024 -m 0 disk.img
  mkdir -p disk
  mount -o loop disk.img disk || return 1
  for i in $(seq 700); do printf 'secret line %06d of the letter\n' "$i"; done > disk/letter.txt
  head -c $(($(stat -c %s disk/letter.txt) + 23)) /dev/zero > disk/room
  # In small writes: a big last one would fail whole and leave room.
  dd if=/dev/zero of=disk/full bs=1024 2>/dev/null || true
  rm disk/room
  local status=0
  "$@" 2>/dev/null || status=$?
  [ -e disk/letter.txt.klv ] || { echo "the full disk had no room for the container" >&2; exit 1; }
  umount disk
  echo "$status $(grep -a -c 'secret line' disk.img || true)"
  rm -rf disk disk.img
}
# Adds a full-disk wipe's outcome to the tally: the lines left, and an exit 0.
tally_full_disk() {
  local status=$1 lines=$2
  plaintext=$((plaintext + lines * 32))
  [ "$status" != 0 ] || silent=$((silent + 1))
  faults=$((faults + 1))
}
if [ "$(id -u)" = 0 ] && command -v mkfs.ext4 >/dev/null &&
   outcome=$(full_disk_wipe "$kelvo" encipher --password-env KEY --wipe disk/letter.txt); then
  # shellcheck disable=SC2086
  tally_full_disk $outcome
  ext4="tried"
fi

# kelvopro's batch runs, in a real terminal; the box each disposal that falls short shows is
# answered. The same faults as above, a signal mid-wipe, and the full disk.
if command -v tmux >/dev/null; then
  master=$work
  # shellcheck source=../support/tmux_session.sh
  source "$here/../support/tmux_session.sh" nothinglost pro
  trap 'umount "$directory/disk" 2>/dev/null || true; cleanup; rm -rf "$master"' EXIT
  cd "$directory"
  cp "$master"/text.master "$master"/container.master .
  # pro_run MODE OPTION VAR...: one batch run of MODE with the disposal OPTION, both shims
  # preloaded with the variables.
  pro_run() {
    local mode=$1 option=$2 names
    shift 2
    if [ "$mode" = encipher ]; then
      names=(-uletter.txt -vletter.txt.klv -c)
    else
      names=(-vletter.klv -eletter.txt -d)
    fi
    start_faulty "$both" "$@" -- "$kelvopro" "${names[@]}" "-p$KEY" "$option"
  }
  # Past the output, into the first pass's second block, for either mode.
  into_pass=$(($(output_size encipher) + 70077))
  pro_cases=(
    "-xs KELVO_FAULT_PWRITE_EXTEND_ERRNO=ENOSPC"
    "-x0 KELVO_FAULT_PWRITE_EXTEND_ERRNO=ENOSPC"
    "-x KELVO_TEST_REFUSE_UNLINK=1"
    "-xs KELVO_FAULT_WRITE_LIMIT=$into_pass KELVO_FAULT_WRITE_ERRNO=EIO KELVO_TEST_REFUSE_UNLINK=1"
    "-xs KELVO_FAULT_WRITE_LIMIT=$into_pass KELVO_FAULT_WRITE_ERRNO=EROFS KELVO_TEST_READ_ONLY=1"
    "-x KELVO_FAULT_DIRECTORY_FSYNC_ERRNO=EIO KELVO_FAULT_DIRECTORY_FSYNC_SKIP=1"
  )
  for mode in encipher decipher; do
    for case_ in "${pro_cases[@]}"; do
      read -r option fault <<< "$case_"
      prepare "$mode" no
      exec 3< "$(source_of "$mode")"
      # shellcheck disable=SC2086
      pro_run "$mode" "$option" $fault
      wait_for "Weiter"  # the disposal's box
      keys Enter
      status=$(wait_file status)
      pro_runs=$((pro_runs + 1))
      case $fault in
        *EXTEND*) tally_plaintext "$option" "$(stat -L -c %s /dev/fd/3)" "$(source_of "$mode")" ;;
      esac
      exec 3<&-
      tally "$mode" "$status" no "$option"
    done
    prepare "$mode" no
    pro_run "$mode" -xs KELVO_FAULT_STALL_AFTER_CALL=pwrite KELVO_FAULT_CALL_MARKER=called
    kill -s TERM "$(wait_file called)"
    rm called
    status=$(wait_file status)
    [ "$status" = 143 ] || { echo "SIGTERM during kelvopro's wipe: status $status"; exit 1; }
    pro_runs=$((pro_runs + 1))
    tally "$mode" "$status" no -xs
    # An input that ends before its size at open: a read error, nothing written, the input kept.
    prepare "$mode" no
    pro_run "$mode" -x KELVO_FAULT_READ_LIMIT=100000 KELVO_FAULT_READ_END=1
    wait_for "Fehler beim Lesen"
    keys Enter
    wait_for "dierung abgebrochen."
    keys Enter
    status=$(wait_file status)
    [ "$status" = 6 ] || { echo "kelvopro over an input that ended early: status $status"; exit 1; }
    pro_runs=$((pro_runs + 1))
    tally "$mode" "$status" no -x
  done
  if [ "$ext4" = tried ]; then
    pro_full_disk_wipe() {
      start_in_pane -- "$kelvopro" -udisk/letter.txt -vdisk/letter.txt.klv "-p$KEY" -xs -c
      wait_for "Weiter"
      keys Enter
      return "$(wait_file status)"
    }
    # shellcheck disable=SC2086
    tally_full_disk $(full_disk_wipe pro_full_disk_wipe)
    pro_runs=$((pro_runs + 1))
  fi
  pro_summary="kelvopro batch runs tried $pro_runs"
else
  pro_summary="kelvopro batch runs skipped (no tmux)"
fi

echo "kelvo nothing lost: faults tried $faults, signals tried $signals, races tried $races," \
  "inputs changed mid-run $torn," \
  "aliases tried $aliases, inputs tried $inputs, bytes lost $lost, temporaries left $left," \
  "husks left $husks, shortfalls unsaid $silent, plaintext bytes left $plaintext;" \
  "full ext4 $ext4; $pro_summary"
[ "$lost" = 0 ] && [ "$left" = 0 ] && [ "$husks" = 0 ] && [ "$silent" = 0 ] && [ "$plaintext" = 0 ]
