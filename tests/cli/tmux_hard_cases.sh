#!/usr/bin/env bash
# Every program that opens x87 containers opens each hard case of other processors' last bits
# byte for byte: kelvo, kelvopro -d and both text menus in a real terminal (tmux), with the
# default arithmetic and with the model. For the last case each also refuses a nearly right
# password and does not take the container with one payload byte flipped as good: no key's
# checksum confirms it, so it reads as changed or, where only a key of the search fits its
# check bytes, as a wrong password. Either is a refusal.
#
#   tmux_hard_cases.sh [EMULATOR] WRITE_HARD_CASES KELVO KELVOPRO KELVODE87 KELVOEN87
# EMULATOR runs the programs of a cross build; there the model is the default and the only x87.
# Exit 77 (skipped) without tmux.
set -euo pipefail

emulator=()
[ $# = 6 ] && { emulator=("$1"); shift; }
write_hard_cases=$(realpath "$1") kelvo=$(realpath "$2") kelvopro=$(realpath "$3")
kelvode87=$(realpath "$4") kelvoen87=$(realpath "$5")
source "$(dirname "$0")/../support/tmux_session.sh" hardcases pane
unset KELVO_X87 KELVO_X87_BITS

cd "$directory"
count=$("${emulator[@]}" "$write_hard_cases" .)
[ "$count" -gt 0 ] || fail "write_hard_cases wrote no case"
cases=($(seq 0 $((count - 1))))
last=${cases[-1]}
# Nearly the right password: the last case's without its last character.
password=$(<"$last.password")
printf '%s\n' "${password%?}" > wrong.password
# Inside the payload, which starts after the 19 bytes of the header.
byte=$(od -An -tu1 -j1000 -N1 "$last.klv")
{
  head -c 1000 "$last.klv"
  printf "\\$(printf %03o $((byte ^ 0x20)))"
  tail -c +1002 "$last.klv"
} > flipped.klv

source "$(dirname "$0")/../support/text_menu_texts.sh"

# For wait_for: any of these texts will do (grep -F takes each line as a text of its own).
either() { printf '%s\n' "$@"; }
# expected CODES CODE WHAT: CODE is one of CODES (blank-separated), else fails naming WHAT.
expected() {
  [[ " $1 " == *" $2 "* ]] || fail "$3 ($arithmetic) exited $2, not ${1// / or }: $(cat err)"
}
# expect_exit CODES WHAT COMMAND...: COMMAND, in the arithmetic at hand, exits with one of CODES.
expect_exit() {
  local codes=$1 what=$2 code=0
  shift 2
  env "${x87[@]}" "${emulator[@]}" "$@" 2> err || code=$?
  expected "$codes" "$code" "$what"
}

kelvo_opens() {
  local n
  for n in "${cases[@]}"; do
    rm -f out
    expect_exit 0 "kelvo on case $n" "$kelvo" decipher --password-file "$n.password" -o out "$n.klv"
    cmp -s plain out || fail "kelvo ($arithmetic) deciphered case $n to other bytes"
  done
  rm -f out
  expect_exit 4 "kelvo with a wrong password" \
    "$kelvo" decipher --password-file wrong.password -o out "$last.klv"
  [ ! -e out ] || fail "kelvo ($arithmetic) wrote a file for a wrong password"
  expect_exit "4 5" "kelvo on a flipped byte" \
    "$kelvo" decipher --password-file "$last.password" -o out flipped.klv
}

# kelvopro_run CONTAINER PASSWORD_FILE: kelvopro -d into BACK.TXT, in a fresh pane.
kelvopro_run() {
  rm -f BACK.TXT
  start_in_pane "${x87[@]}" -- "${emulator[@]}" "$kelvopro" "-v$1" -eBACK.TXT "-p$(<"$2")" -d
}
kelvopro_exit() {
  expected "$1" "$(wait_file "$directory/status")" "kelvopro -d on $2"
}

kelvopro_opens() {
  local n
  for n in "${cases[@]}"; do
    kelvopro_run "$n.klv" "$n.password"
    kelvopro_exit 0 "case $n"
    cmp -s plain BACK.TXT || fail "kelvopro -d ($arithmetic) deciphered case $n to other bytes"
  done
  kelvopro_run "$last.klv" wrong.password
  wait_for "Das Paßwort ist falsch !"
  keys Enter
  kelvopro_exit 7 "a wrong password"
  [ ! -e BACK.TXT ] || fail "kelvopro -d ($arithmetic) wrote a file for a wrong password"
  kelvopro_run flipped.klv "$last.password"
  wait_for "$(either "Das Paßwort ist falsch !" "NICHT im Originalzustand !")"
  keys Enter
  kelvopro_exit "7 8" "a flipped byte"
}

# menu_decipher CONTAINER PASSWORD_FILE TEXT: menu choice 4 on CONTAINER, which must end in
# TEXT, and back to the menu.
menu_decipher() {
  cp "$1" "KELVOED!.KLV"
  rm -f "KELVOED!.TXT"
  keys 4
  wait_for "$password_prompt"
  keys -l "$(<"$2")"
  keys Enter
  wait_for "$3"
  keys x
  wait_for "$menu"
}

# menu_opens PROGRAM LANGUAGE: every case from one run of the text menu, then quit.
menu_opens() {
  local program=$1 name n
  name=$(basename "$program")
  text_menu_texts "$2"
  start_in_pane "${x87[@]}" -- "${emulator[@]}" "$program"
  wait_for "$menu"
  for n in "${cases[@]}"; do
    menu_decipher "$n.klv" "$n.password" "$done_text"
    cmp -s plain "KELVOED!.TXT" || fail "$name ($arithmetic) deciphered case $n to other bytes"
  done
  menu_decipher "$last.klv" wrong.password "$wrong_text"
  [ ! -e "KELVOED!.TXT" ] || fail "$name ($arithmetic) wrote a file for a wrong password"
  menu_decipher flipped.klv "$last.password" "$(either "$wrong_text" "$altered_text")"
  keys 0
  [ "$(wait_file "$directory/status")" = 0 ] || fail "$name ($arithmetic) did not exit 0: $(cat err)"
}

# Under the emulator the default is the model already, and there is no native unit.
arithmetics=(default model)
[ ${#emulator[@]} = 0 ] || arithmetics=(default)
for arithmetic in "${arithmetics[@]}"; do
  x87=()
  [ "$arithmetic" = default ] || x87=("KELVO_X87=$arithmetic")
  kelvo_opens
  kelvopro_opens
  menu_opens "$kelvode87" de
  menu_opens "$kelvoen87" en
done
echo "ok: ${#cases[@]} cases, ${arithmetics[*]}"
