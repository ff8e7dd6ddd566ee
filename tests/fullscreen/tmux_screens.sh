#!/usr/bin/env bash
# Screens of both editions in a real terminal (tmux): a long help topic has a scroll bar, the
# file list marks a name it cuts, a 67-character name leaves the overwrite warning's frame
# whole, and the viewer of either edition starts on a cleared terminal.
#
#   tmux_screens.sh KELVOPRO KELVODE HELP_FILE
# Exit 77 (skipped) without tmux.
set -euo pipefail

kelvopro=$(realpath "$1") kelvode=$(realpath "$2") help_file=$(realpath "$3")
source "$(dirname "$0")/../support/tmux_session.sh" screens screen
cd "$directory"
cp "$help_file" kelvo21d.hlp
printf 'the original\n' > "KELVOED!.TXT"
# The viewer says it runs and waits for Enter.
printf '#!/bin/sh\necho "viewer on $1"\nread line\n' > READOUT.COM
chmod +x READOUT.COM

# Runs a command in a fresh 80 x 25 pane, after the shell has written a line there.
start() {
  rm -f status
  end_session screen
  tmux_ new-session -d -s screen -x 80 -y 25 -c "$directory" \
    "echo 'what the shell left'; $1; echo \$? > status; sleep 60"
}
escape() { keys Escape; sleep 0.2; }  # ESC and a key within 25 ms would be Alt and that key
cell() {  # COLUMN ROW: one character of the pane
  local line
  line=$(pane | sed -n "$2p")
  echo "${line:$(($1 - 1)):1}"
}
viewer_starts_cleared() {
  wait_for "viewer on"
  pane | grep -qF "what the shell left" && fail "the viewer starts on the shell's old screen"
  keys Enter
}

# A 67-character target that exists, for the overwrite warning below.
long_name=$(printf 'n%.0s' $(seq 63)).klv
printf 'old\n' > "$long_name"
start "'$kelvopro' -pGeheim -v$long_name"
wait_for "Kelvo! 2.1"

# The introduction is longer than the help window: a bar in the viewer's last column (73),
# rows 5 to 20, its mark at the top, and at the bottom after End.
keys M-h w
wait_for "Was ist Kelvo! ?"
[ "$(cell 73 5)$(cell 73 6)$(cell 73 20)" = "▲■▼" ] || fail "no scroll bar at the top of a long topic"
keys End
for _ in $(seq 100); do [ "$(cell 73 19)" = "■" ] && break; sleep 0.05; done
[ "$(cell 73 19)" = "■" ] || fail "the scroll bar's mark does not follow End"
escape
wait_for -n "Was ist Kelvo! ?"

# A name longer than the file list is cut with a marker.
touch "a-file-name-that-is-far-too-long-for-the-list.txt"
keys C-o
wait_for "Datei auswählen"
wait_for "a-file-name-that-is-far-to..."
escape
wait_for -n "Datei auswählen"

# The viewer, from the Betrachten menu.
keys M-b o
viewer_starts_cleared
wait_for "Kelvo! 2.1"

# The 67-character target: the warning's right frame (column 73) stays.
keys M-v
wait_for "Soll die Datei überschrieben werden ?"
row=$(pane | grep -n "\.\.\.n*\.klv" | cut -d: -f1)
[ -n "$row" ] || fail "the long name is not shown shortened"
[ "$(cell 73 "$row")" = "║" ] || fail "the name overwrites the warning's frame"
escape
keys M-x
wait_file status > /dev/null

start "'$kelvode'"
wait_for "Auswahl (Nummer des Menüpunkts)"
keys 5
wait_for "Dateiname(<Enter> für Abbruch)"
keys 1 Enter
viewer_starts_cleared
wait_for "Auswahl (Nummer des Menüpunkts)"
keys 0
wait_file status > /dev/null
echo "ok"
