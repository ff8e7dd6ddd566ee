#!/usr/bin/env bash
# The numeric keypad and Alt keys in all six programs, in a real terminal (tmux): a password
# typed on the keypad enciphers under its digits and signs, in application keypad mode (what
# tmux's terminfo asks for) and in numeric mode (TERM=linux asks for none). Alt and a key that
# is no hot key does nothing; § is a password character; a cursor key at the text menu's
# password prompt rings the bell.
#
#   tmux_keypad.sh KELVO KELVOPRO PROGRAM:ENV:CONTAINER:LANGUAGE...
# Exit 77 (skipped) without tmux.
set -euo pipefail

kelvo=$(realpath "$1") kelvopro=$(realpath "$2")
shift 2
source "$(dirname "$0")/../../support/tmux_session.sh" keypad keys
source "$(dirname "$0")/../../support/text_menu_texts.sh"
cd "$directory"

# The keypad keys of the password, and the password they stand for.
keypad_password=(KP1 KP2 KP9 KP0 KP+ KP- KP* KP/ KP.)
password='1290+-*/.§'
printf '%s\n' "$password" > password
printf 'what the keypad protects\n' > "KELVOED!.TXT"

# Starts PROGRAM under the given TERM in a fresh 80 x 25 pane.
start() {
  local term=$1 program=$2
  end_session keys
  tmux_ new-session -d -s keys -x 80 -y 25 -c "$directory" \
    "TERM=$term '$program'; echo \$? > status; sleep 60"
}
type_password() {
  keys "${keypad_password[@]}"
  keys -l '§'
  keys Left M-ü  # refused with a beep, and nothing
  keys KPEnter
}
same_as_kelvo() {  # CONTAINER ENV
  rm -f reference.klv
  "$kelvo" encipher --env "$2" --password-file password -o reference.klv "KELVOED!.TXT"
  cmp "$1" reference.klv || fail "$1 is not enciphered under $password ($3)"
}

for term in screen linux; do
  for build in "$@"; do
    IFS=: read -r program environment container language <<< "$build"
    text_menu_texts "$language"
    rm -f "$container"
    start "$term" "$program"
    wait_for "$menu"
    keys M-b M-n  # their scan codes are the codes of '0' and '1'
    keys KP3
    wait_for "$password_prompt"
    type_password
    wait_for "$hisec"
    keys n
    wait_for "$menu"
    same_as_kelvo "$container" "$environment" "$(basename "$program"), TERM=$term"
    keys 0
    wait_file status > /dev/null
  done

  rm -f "KELVOED!.KLV"
  start "$term" "$kelvopro"
  wait_for "Kelvo! 2.1"
  keys M-p
  wait_for "Paßwort eingeben :"
  type_password
  wait_for "Paßwort nochmals eingeben :"
  type_password
  wait_for -n "Paßwort nochmals"
  keys M-v
  wait_for "Codierung beendet."
  keys Enter
  wait_for -n "Codierung beendet."
  same_as_kelvo "KELVOED!.KLV" x87 "kelvopro, TERM=$term"
  # Alt and an umlaut in the overwrite box neither cancels it nor types the umlaut.
  keys M-v
  wait_for "Soll die Datei überschrieben werden ?"
  keys M-ü M-Ü
  keys KPEnter
  wait_for "Codierung beendet."
  keys Enter
  keys M-x
  wait_file status > /dev/null
done
# The text menu's password prompt rings for a cursor key. tmux flags a bell only in a window
# that is not the current one, so the program runs in a second one.
IFS=: read -r program _ _ language <<< "$1"
end_session keys
tmux_ new-session -d -s keys -x 80 -y 25 "sleep 60" \; set-option -g monitor-bell on \; \
  new-window -d -t keys:1 -c "$directory" "'$program'; sleep 60"
target=keys:1
bell() { tmux_ display-message -p -t keys:1 '#{window_bell_flag}'; }
keys 3
wait_for "$([ "$language" = de ] && echo "Passwort(<Enter>" || echo "Password (<Return>")"
keys a
[ "$(bell)" = 0 ] || fail "a character rang the bell"
keys Left
for _ in $(seq 100); do [ "$(bell)" = 1 ] && break; sleep 0.05; done
[ "$(bell)" = 1 ] || fail "a cursor key at the password prompt did not ring the bell"
echo "ok"
