#!/usr/bin/env bash
# kelvopro in a real terminal (tmux): the password set in the masked entry, the original chosen
# in the file dialog from a directory deeper than the DOS limits, enciphered from the main
# window, deciphered into another name and compared; the container is byte for byte what kelvo
# writes for the same file and password.
#
#   tmux_round_trip.sh [EMULATOR] KELVOPRO KELVO
# EMULATOR runs both programs of a cross build. Exit 77 (skipped) without tmux.
set -euo pipefail

emulator=()
[ $# = 3 ] && { emulator=("$1"); shift; }
program=$(realpath "$1") kelvo=$(realpath "$2")
source "$(dirname "$0")/../support/tmux_session.sh" fullruns runs
password='Geheim ü1'

# Into the default container name, KELVOED!.KLV here; the original's path is over 200 characters.
deep=$(printf 'verzeichnis%.0s/' $(seq 16))
mkdir -p "$directory/$deep"
original="$directory/${deep}KELVOED!.TXT"
head -c 150000 /dev/urandom > "$original"
cp "$original" "$directory/original"
tmux_ new-session -d -s runs -x 80 -y 25 -c "$directory" "${emulator[*]} $program; echo \$? > status; sleep 30"
wait_for "Kelvo! 2.1"

keys M-p
wait_for "Paßwort eingeben :"
keys -l "$password"
wait_for "*********"
pane | grep -qF "$password" && fail "the password is shown"
keys Enter
wait_for "Paßwort nochmals eingeben :"
keys -l "$password"
keys Enter
wait_for -n "Paßwort nochmals"

keys C-o
wait_for "Datei auswählen"
keys -l "${deep}KELVOED!.TXT"
keys Enter
wait_for -n "Datei auswählen"
# The line shows the path's end, marked as cut at its left.
pane | grep -qF "◄hnis/verzeichnis/KELVOED!.TXT" || fail "the chosen path is not shown cut with a marker"

keys M-v
wait_for "Codierung beendet."
keys Enter
wait_for -n "Codierung beendet."
[ -s "$directory/KELVOED!.KLV" ] || fail "no container"

# Into another name: the deciphered-file line, reached by its label's hot key.
keys M-n
keys -l "ZURUECK.TXT"
keys M-e
wait_for "Decodierung beendet."
keys Enter
wait_for -n "Decodierung beendet."

keys M-x
for _ in $(seq 100); do [ -s "$directory/status" ] && break; sleep 0.05; done
[ "$(cat "$directory/status" 2>/dev/null)" = 0 ] || fail "kelvopro did not end with exit code 0"

cmp "$directory/original" "$directory/ZURUECK.TXT" || fail "the deciphered file differs"
cmp "$directory/original" "$original" || fail "the original was changed"
(cd "$directory" && PASSWORD="$password" "${emulator[@]}" "$kelvo" encipher --password-env PASSWORD -o reference.klv "$original") ||
  fail "kelvo could not encipher"
cmp "$directory/KELVOED!.KLV" "$directory/reference.klv" || fail "the container differs from kelvo's"
echo "ok"
