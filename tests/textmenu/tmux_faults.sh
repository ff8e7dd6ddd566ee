#!/usr/bin/env bash
# A text-menu program in a real terminal (tmux) whose file I/O fails or stalls part-way, made so
# by a preloaded shim: a full disk and a read error, enciphering and deciphering, show the
# program's message and leave the source, the existing target (the menu overwrites without
# asking) and no temporary behind; while a write is stalled the run's working line is on the
# screen, and SIGINT, SIGTERM and SIGHUP then end the program by that signal, just as cleanly,
# and so does Ctrl-C typed then (the raw terminal sends it as a key), or at the menu or the
# password prompt.
# The terminal is restored every time.
#
#   tmux_faults.sh PROGRAM KELVO SHIM ENV LANGUAGE CONTAINER
#   ENV: soft or x87 (kelvo's --env); LANGUAGE: de or en; CONTAINER: the build's default name.
# Exit 77 (skipped) without tmux.
set -euo pipefail

program=$(realpath "$1") kelvo=$(realpath "$2") shim=$(realpath "$3")
environment=$4 language=$5 container=$6
source "$(dirname "$0")/../support/text_menu_texts.sh"
text_menu_texts "$language"

source "$(dirname "$0")/../support/tmux_session.sh" textfaults menu

cd "$directory"
original="KELVOED!.TXT"
head -c 200000 /dev/urandom > "$original"
printf 'Kelvo\n' > password
"$kelvo" encipher --env "$environment" --password-file password -o "$container" "$original"
cp "$original" original.before
cp "$container" container.before

# run FAULT... -- CHOICE: the program under the faults, started on menu choice 3 (encipher the
# original into the container) or 4 (decipher the container into the original's name).
run() {
  local faults=()
  while [ "$1" != -- ]; do faults+=("$1"); shift; done
  start_faulty "$shim" "${faults[@]}" -- "$program"
  wait_for "$menu"
  keys "$2"
  wait_for "$password_prompt"
  keys -l Kelvo
  keys Enter
  if [ "$2" = 3 ]; then
    wait_for "$hisec"
    keys n
  fi
}
expect_intact() {
  cmp "$original" original.before || fail "$1: the original was changed"
  cmp "$container" container.before || fail "$1: the container was changed"
  expect_no_temporary
}

for fault in "3 KELVO_FAULT_WRITE_LIMIT=100000" "4 KELVO_FAULT_WRITE_LIMIT=100000" \
             "3 KELVO_FAULT_READ_LIMIT=100000" "4 KELVO_FAULT_READ_LIMIT=100000"; do
  run "${fault#* }" -- "${fault%% *}"
  wait_for "$file_error"
  expect_no_temporary  # already while the message waits
  keys Enter
  wait_for "$menu"
  expect_intact "choice $fault"
  keys 0
  [ "$(wait_file status)" = 0 ] || fail "choice $fault: quitting did not exit 0"
  expect_restored
done

for signal in INT TERM HUP; do
  for choice in 3 4; do
    run $(stall_after 100000) -- "$choice"
    wait_for "${working[choice - 3]}"
    signal_stalled "$signal"
    expect_intact "choice $choice, SIG$signal"
    expect_restored
  done
done

for choice in 3 4; do
  run $(stall_after 100000) KELVO_FAULT_STALL_UNTIL_KEY=1 -- "$choice"
  wait_for "${working[choice - 3]}"
  wait_file stalled > /dev/null
  keys C-c
  [ "$(wait_file status)" = $((128 + 2)) ] || fail "choice $choice: Ctrl-C did not end it as SIGINT"
  expect_intact "choice $choice, Ctrl-C"
  expect_restored
done

# Outside a run too: at the menu and at the password prompt.
for at in menu password; do
  start_in_pane -- "$program"
  wait_for "$menu"
  if [ "$at" = password ]; then
    keys 3
    wait_for "$password_prompt"
    keys -l Kel
  fi
  keys C-c
  [ "$(wait_file status)" = $((128 + 2)) ] || fail "Ctrl-C at the $at did not end it as SIGINT"
  expect_intact "Ctrl-C at the $at"
  expect_restored
done
echo "ok"
