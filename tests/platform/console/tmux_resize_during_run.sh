#!/usr/bin/env bash
# Both editions in a real terminal (tmux) that grows while a long run goes on: the screen is
# drawn again at once, in the middle of the larger terminal, while the run still works.
#
#   tmux_resize_during_run.sh KELVOPRO KELVODE
# Exit 77 (skipped) without tmux.
set -euo pipefail

kelvopro=$(realpath "$1") kelvode=$(realpath "$2")
source "$(dirname "$0")/../../support/tmux_session.sh" resizerun grow
cd "$directory"
# Sparse: a run over it takes far longer than the test, and takes no disk for its source.
truncate -s 64G "KELVOED!.TXT"

start() {
  rm -f status pid
  end_session grow
  tmux_ new-session -d -s grow -x 80 -y 25 -c "$directory" \
    "sh -c 'echo \$\$ > pid; exec $1'; echo \$? > status; sleep 60"
}
# Grows the terminal by 10 x 8; the screen's row ROW, moved down by 4, must then match the
# pattern. The run must still be going when it shows.
expect_centred_during_run() {  # ROW PATTERN WORKING
  tmux_ resize-window -t grow -x 90 -y 33
  for _ in $(seq 200); do
    pane | sed -n "$(($1 + 4))p" | grep -q "$2" && break
    sleep 0.05
  done
  pane | sed -n "$(($1 + 4))p" | grep -q "$2" || fail "not drawn again in the middle"
  pane | grep -qF "$3" || fail "the run was over before the screen was drawn again"
  [ ! -s status ] || fail "the program ended"
}

start "'$kelvopro' -pGeheim -c"
wait_for "Codiere ..."
expect_centred_during_run 1 "^░░░░░   Dateinamen" "Codiere ..."  # on the desktop's pattern
keys Escape
wait_for "Codierung abgebrochen."
keys Enter
wait_file status > /dev/null

start "'$kelvode'"
wait_for "Auswahl (Nummer des Menüpunkts)"
keys 3
wait_for "Passwort(<Enter> für Abbruch)"
keys Geheim Enter
wait_for "Hochsicherheitsmodus (j/n) ?"
keys n
wait_for "Chiffriere"
expect_centred_during_run 9 "^ \{19\}Verschlüsselung von" "Chiffriere"  # moved by 5 from column 15
kill -TERM "$(cat pid)"
wait_file status > /dev/null
echo "ok"
