#!/usr/bin/env bash
# kelvopro in a real terminal (tmux): every menu, the about box, help, a resize below and back
# above 80 x 25, Alt-X with exit code 0, and the ending signals SIGTERM, SIGQUIT and SIGALRM;
# the terminal is restored after each.
#
#   tmux_shell.sh KELVOPRO HELP_FILE
# Exit 77 (skipped) without tmux.
set -euo pipefail

program=$(realpath "$1") help_file=$2
source "$(dirname "$0")/../support/tmux_session.sh" fullscreen shell
# A lone ESC: ESC and a key within 25 ms would be Alt and that key.
escape() { keys Escape; sleep 0.2; }
# Waits until the program ended; its exit status. (A wrapper shell writes it: tmux's own
# pane_dead_status is sometimes left empty when the program ends quickly.)
wait_dead() {
  for _ in $(seq 200); do
    [ -s "$directory/status" ] && { cat "$directory/status"; return 0; }
    sleep 0.05
  done
  fail "the program did not end"
}
start() {
  rm -f "$directory/status" "$directory/pid"
  tmux_ new-session -d -s shell -x 80 -y 25 -c "$directory" \
    "sh -c 'echo \$\$ > pid; exec \"$program\"'; echo \$? > status" \; \
    set-option -t shell remain-on-exit on
  wait_for "Kelvo! 2.1"
}

cp "$help_file" "$directory/kelvo21d.hlp"
start
wait_for "Alt-X Beenden  F10 Menü  F1 Hilfe"

# Each menu by its hot key, with an item of it; ESC twice leaves it.
for menu in "d:Programm beenden" "k:Paßwort ...      Alt-P" "b:andere Datei ..." "h:Kommandozeilenoptionen"; do
  keys "M-${menu%%:*}"
  wait_for "${menu#*:}"
  escape
  escape
  wait_for -n "${menu#*:}"
done

keys M-a
wait_for "» Kelvo!  v2.1 pro «"
keys Enter
wait_for -n "Kelvo!  v2.1 pro"

keys F1  # on the password button
wait_for "Das Paßwort wird zweimal verdeckt eingegeben"
keys F1  # no second window: one ESC closes help
escape
wait_for -n "verdeckt eingegeben"

# A click on the status line's F1 opens help too; the mouse reaches the program.
tmux_ send-keys -t shell -l $'\e[M ;9'  # X10 report: left press at column 27, row 25
wait_for "Das Paßwort wird zweimal"
escape
wait_for -n "Das Paßwort wird zweimal"

tmux_ resize-window -t shell -x 60 -y 20
wait_for "kelvopro needs a terminal of at least 80 x 25"
tmux_ resize-window -t shell -x 90 -y 30
wait_for "Kelvo! 2.1"
wait_for -n "needs a terminal"

keys M-x
status=$(wait_dead)
[ "$status" = 0 ] || fail "Alt-X ended with exit code $status"
expect_restored

for signal in TERM QUIT ALRM; do
  tmux_ kill-session -t shell
  start
  kill -"$signal" "$(cat "$directory/pid")"
  status=$(wait_dead)
  [ "$status" != 0 ] || fail "SIG$signal ended with exit code 0"
  expect_restored
done
echo "ok"
