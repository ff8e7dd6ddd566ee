#!/usr/bin/env bash
# Escape sequences the terminfo entry does not list, in a real terminal (tmux, which sends
# ESC [ 1 ~ for Home under TERM=xterm-256color, whose entry says ESC O H): in kelvopro's file
# name line Home and End move, Ctrl+Right does nothing and a sequence of no key rings the bell,
# and neither password editor takes any of them for text. The containers written are byte for
# byte kelvo's for the name and password typed without them.
#
#   tmux_escape_sequences.sh KELVO KELVOPRO TEXT_MENU_PROGRAM
#   TEXT_MENU_PROGRAM is kelvoen (software reals, English, KELVO_WO.KLV).
# Exit 77 (skipped) without tmux.
set -euo pipefail

kelvo=$(realpath "$1") kelvopro=$(realpath "$2") text_menu=$(realpath "$3")
source "$(dirname "$0")/../../support/tmux_session.sh" sequences keys:1
source "$(dirname "$0")/../../support/text_menu_texts.sh"
text_menu_texts en
cd "$directory"
printf 'Kelvo4\n' > password
printf 'what Home protects\n' > Xabc

# The keys terminals send for Home, End and Ctrl+Right, as tmux sends them and in the forms of
# other terminals (xterm's, rxvt's), ending at the end of the line; and one sequence that is no
# key at all.
sequences() {
  keys Home End C-Right
  keys -l $'\e[1~' $'\e[4~' $'\e[H' $'\e[F' $'\eOH' $'\eOF' $'\e[7~' $'\e[8~'
}
unknown_sequence() { keys -l $'\e[99~'; }
# tmux flags a bell only in a window that is not the current one: PROGRAM runs in a second one.
start() {
  end_session keys
  tmux_ new-session -d -s keys -x 80 -y 25 "sleep 60" \; set-option -g monitor-bell on \; \
    new-window -d -t keys:1 -c "$directory" "TERM=xterm-256color '$1'; echo \$? > status; sleep 60"
}
bell() { tmux_ display-message -p -t keys:1 '#{window_bell_flag}'; }
same_as_kelvo() {  # CONTAINER ENV
  rm -f reference.klv
  "$kelvo" encipher --env "$2" --password-file password -o reference.klv Xabc
  cmp "$1" reference.klv || fail "$1 is not Xabc enciphered under Kelvo4"
}
no_stray_text() {
  local stray
  for stray in '1~' '4~' '5C' '7~' '8~' '99~'; do
    pane | grep -qF -- "$stray" && fail "the sequence left \"$stray\" on the screen"
  done
  return 0
}

start "$kelvopro"
wait_for "Kelvo! 2.1"
keys M-o
keys -l ab
sequences
keys -l c
wait_for "abc   "
[ "$(bell)" = 0 ] || fail "a known key rang the bell in the file name line"
# Home moves to the start: the name becomes Xabc.
keys -l $'\e[1~' X
wait_for "Xabc   "
no_stray_text
unknown_sequence
for _ in $(seq 100); do [ "$(bell)" = 1 ] && break; sleep 0.05; done
[ "$(bell)" = 1 ] || fail "a sequence of no key did not ring the bell in the file name line"
no_stray_text

keys M-p
wait_for "Paßwort eingeben :"
keys -l Kel
sequences
unknown_sequence
keys -l vo4
wait_for "******"
keys Enter
wait_for "Paßwort nochmals eingeben :"
keys -l Kelvo4
keys Enter
wait_for -n "Paßwort nochmals"
keys M-v
wait_for "Codierung beendet."
keys Enter
wait_for -n "Codierung beendet."
keys M-x
wait_file status > /dev/null
same_as_kelvo "KELVOED!.KLV" x87

rm -f status
start "$text_menu"
wait_for "$menu"
keys 1
wait_for "new name     :"
keys -l Xa
sequences
unknown_sequence
keys -l bc
keys Enter
wait_for "$menu"
wait_for "Xabc"
no_stray_text
keys 3
wait_for "$password_prompt"
keys -l Kel
sequences
unknown_sequence
keys -l vo4
keys Enter
wait_for "$hisec"
keys n
wait_for "$menu"
keys 0
wait_file status > /dev/null
same_as_kelvo KELVO_WO.KLV soft
echo "ok"
