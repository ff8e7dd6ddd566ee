#!/usr/bin/env bash
# kelvopro in a real terminal (tmux): every menu, the about box, help, status-line clicks, a
# resize below and back above 80 x 25 (the screen then in the middle), Alt-X with exit code 0
# on a cleared screen, and the ending signals SIGTERM, SIGQUIT and SIGALRM; the terminal is
# restored after each.
#
#   tmux_shell.sh KELVOPRO
# The program runs in an empty directory: help comes from the build tree's data directory.
# Exit 77 (skipped) without tmux.
set -euo pipefail

program=$(realpath "$1")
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

# X10 mouse reports: ESC [ M, then 32 plus the button (0 left, 2 right, 3 release), the column
# and the row.
mouse() { tmux_ send-keys -t shell -l $'\e[M'"$1"; }
# A right click, and a left press released on another item, on "Alt-X Beenden" do nothing; a
# left click on the status line's F1 opens help, so the mouse reaches the program.
mouse '"#9'; mouse '##9'
mouse ' #9'; mouse '#29'
mouse ' ;9'; mouse '#;9'  # column 27, row 25
wait_for "Das Paßwort wird zweimal"
escape
wait_for -n "Das Paßwort wird zweimal"

tmux_ resize-window -t shell -x 60 -y 20
wait_for "kelvopro braucht ein Terminal von mindestens 80 x 25"
tmux_ resize-window -t shell -x 90 -y 33
wait_for "Kelvo! 2.1"
wait_for -n "braucht ein Terminal"
# In the middle of the larger terminal, on the desktop's pattern; clicks land where it stands.
# (Not 30 rows: row 27's byte is ';', which tmux takes for a command separator at the end of
# an argument.)
pane | sed -n 5p | grep -q '^░░░░░   Dateinamen' || fail "the screen is not in the middle"
mouse ' @='; mouse '#@='  # F1 at column 27 + 5, row 25 + 4
wait_for "Das Paßwort wird zweimal"
escape
wait_for -n "Das Paßwort wird zweimal"

keys M-x
status=$(wait_dead)
[ "$status" = 0 ] || fail "Alt-X ended with exit code $status"
expect_restored
# The screen is cleared: the banner written before the application goes too.
wait_for -n "Dateiverschlüsselungssoftware"

for signal in TERM QUIT ALRM; do
  end_session shell
  start
  kill -"$signal" "$(cat "$directory/pid")"
  status=$(wait_dead)
  [ "$status" != 0 ] || fail "SIG$signal ended with exit code 0"
  expect_restored
done
echo "ok"
