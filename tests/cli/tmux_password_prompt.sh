#!/usr/bin/env bash
# kelvo in a real terminal (tmux): the password asked twice when enciphering, once with --once,
# the containers equal to the one a password file gives; no container written to the terminal,
# and no wait for a container typed there when no file is given.
#
#   tmux_password_prompt.sh KELVO
# Exit 77 (skipped) without tmux.
set -euo pipefail

kelvo=$1
source "$(dirname "$0")/../support/tmux_session.sh" cli prompt

cd "$directory"
printf 'Hello, Kelvo!\n' > plain.txt
printf 'Müller\n' > password
"$kelvo" encipher --password-file password -o file.klv plain.txt

# Runs kelvo in a fresh pane and answers each prompt in turn; leaves the exit code in exit-code.
run_typing() {
  local expected=0
  [ "$1" = --fails ] && { expected=1; shift; }
  local arguments=$1
  shift
  rm -f exit-code
  tmux_ kill-session -t prompt 2>/dev/null || true
  tmux_ new-session -d -s prompt -x 80 -y 25 -c "$directory" \
    "sh -c '\"\$0\" $arguments; echo \$? > exit-code; sleep 60' '$kelvo'"
  for prompt in "$@"; do
    wait_for "$prompt"
    keys "Müller" Enter
  done
  for _ in $(seq 200); do
    [ -s exit-code ] && break
    sleep 0.05
  done
  [ "$(cat exit-code 2>/dev/null)" = $expected ] || fail "kelvo $arguments: not exit code $expected"
}

run_typing "encipher --once -o once.klv plain.txt" "password:"
pane | grep -qF "repeat password" && fail "--once asked twice"
cmp once.klv file.klv || fail "the container of --once differs"

run_typing "encipher -o twice.klv plain.txt" "password:" "repeat password:"
cmp twice.klv file.klv || fail "the container of the repeated password differs"

run_typing "decipher twice.klv -o back.txt" "password:"
cmp back.txt plain.txt || fail "the deciphered file differs"
run_typing --fails "encipher --password-file password plain.txt -o -"
wait_for "will not write a container to a terminal"
# No file at a terminal: kelvo says what it needs instead of waiting for input.
run_typing --fails "decipher"
wait_for "no file given"
echo "ok"
