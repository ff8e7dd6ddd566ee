#!/usr/bin/env bash
# kelvopro's batch runs in a real terminal (tmux) whose file I/O fails or stalls part-way, made
# so by a preloaded shim. Every run replaces an existing target (after the overwrite question)
# and asks for the seven-pass wipe of its source. A full disk or a read error shows the
# program's boxes, exits 6 with their texts and its last line on standard error, and leaves
# the source, the target and no temporary behind; SIGINT, SIGTERM and SIGHUP while a write is stalled end kelvopro by
# that signal, just as cleanly. The terminal is restored every time.
#
#   tmux_faults.sh KELVOPRO KELVO SHIM
# Exit 77 (skipped) without tmux.
set -euo pipefail

program=$(realpath "$1") kelvo=$(realpath "$2") shim=$(realpath "$3")
source "$(dirname "$0")/../support/tmux_session.sh" fullfaults faults
password=Kelvo

cd "$directory"
head -c 200000 /dev/urandom > BRIEF.TXT
PASSWORD=$password "$kelvo" encipher --password-env PASSWORD -o OUT.klv BRIEF.TXT
echo "the deciphered file as it was" > BACK.TXT
for file in BRIEF.TXT OUT.klv BACK.TXT; do cp "$file" "$file.before"; done

# run -c|-d FAULT...: the batch run under the faults, past the overwrite question.
run() {
  local command=$1
  shift
  case $command in
    -c) start_faulty "$shim" "$@" -- "$program" -uBRIEF.TXT -vOUT.klv "-p$password" -xs -c ;;
    -d) start_faulty "$shim" "$@" -- "$program" -vOUT.klv -eBACK.TXT "-p$password" -xs -d ;;
  esac
  wait_for "Soll die Datei überschrieben werden ?"
  keys Enter
}
expect_intact() {
  for file in BRIEF.TXT OUT.klv BACK.TXT; do
    cmp "$file" "$file.before" || fail "$1: $file was changed"
  done
  expect_no_temporary
}

for fault in "-c KELVO_FAULT_WRITE_LIMIT=100000 Fehler beim Schreiben !!" \
             "-d KELVO_FAULT_WRITE_LIMIT=100000 Fehler beim Schreiben !!" \
             "-c KELVO_FAULT_READ_LIMIT=100000 Fehler beim Lesen !!" \
             "-d KELVO_FAULT_READ_LIMIT=100000 Fehler beim Lesen !!"; do
  read -r command variable message <<< "$fault"
  run "$command" "$variable"
  wait_for "$message"
  expect_no_temporary  # already while the message waits
  keys Enter
  case $command in
    -c) aborted="Codierung abgebrochen." ;;
    -d) aborted="Decodierung abgebrochen." ;;
  esac
  wait_for "$aborted"
  keys Enter
  [ "$(wait_file status)" = 6 ] || fail "$fault: a failed run did not exit 6"
  [ "$(cat err)" = "$(printf '%s\n' "$message" "$aborted" \
                        "Datei nicht bearbeitet oder Bearbeitung abgebrochen.")" ] ||
    fail "$fault: wrong reason on standard error: $(cat err)"
  expect_intact "$fault"
  expect_restored
done

for signal in INT TERM HUP; do
  for command in -c -d; do
    run "$command" $(stall_after 100000)
    signal_stalled "$signal"
    expect_intact "$command, SIG$signal"
    expect_restored
  done
done
echo "ok"
