#!/usr/bin/env bash
# kelvo in a real terminal (tmux): the password asked twice when enciphering, once with --once
# or --keyref, rekey's old password once and its new one twice, the containers equal to the one
# a password file gives, a short one warned of; no container written to the terminal, and no
# wait for a container typed there when no file is given; and echo still off after Ctrl-Z and
# fg at the prompt.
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
  end_session prompt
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
wait_for "kelvo: warning: a password under 8 characters falls to a quick search"

run_typing "decipher twice.klv -o back.txt" "password:"
cmp back.txt plain.txt || fail "the deciphered file differs"

# rekey: the old password once, the new one twice (here the same, so the container stays).
cp file.klv rekeyed.klv
run_typing "rekey rekeyed.klv" "old password:" "new password:" "repeat new password:"
cmp rekeyed.klv file.klv || fail "the container rekeyed at the terminal differs"
wait_for "kelvo: warning: a new password under 8 characters falls to a quick search"
# --keyref confirms the password instead of a second entry.
run_typing "encipher --keyref file.klv -o keyref.klv plain.txt" "password:"
pane | grep -qF "repeat password" && fail "--keyref asked twice"
cmp keyref.klv file.klv || fail "the container of --keyref differs"
run_typing --fails "encipher --password-file password plain.txt -o -"
wait_for "will not write a container to a terminal"
# No file at a terminal: kelvo says what it needs instead of waiting for input.
run_typing --fails "decipher"
wait_for "no file given"

# Stopped at the prompt and brought back by an interactive shell, which turns echo on for
# itself: the prompt comes back with echo off, and the password typed then stays unseen.
end_session prompt
tmux_ new-session -d -s prompt -x 80 -y 25 -c "$directory" "env PS1='ready> ' bash --norc --noprofile -i"
wait_for "ready>"
keys -l "'$kelvo' encipher --once -o stopped.klv plain.txt"
keys Enter
wait_for "password:"
keys C-z
wait_for "Stopped"
keys -l "fg"
keys Enter
for _ in $(seq 200); do
  [ "$(pane | grep -c "password:")" -ge 2 ] && break
  sleep 0.05
done
[ "$(pane | grep -c "password:")" -ge 2 ] || fail "no prompt after fg"
keys "Müller" Enter
wait_file stopped.klv >/dev/null
cmp stopped.klv file.klv || fail "the container entered after fg differs"
pane | grep -qF "Müller" && fail "the password was echoed after fg"
echo "ok"
