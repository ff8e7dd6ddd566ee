#!/usr/bin/env bash
# The coprocessor programs on the x87 model in a real terminal (tmux). For a password whose
# key this unit's own last bits change, kelvo writes one container natively and on the model;
# kelvoen87 and kelvopro -d open the container written with the unit's last bits natively and
# with KELVO_X87=model, and kelvoen87 enciphering again writes kelvo's container both ways.
#
#   tmux_x87_model.sh KELVO KELVOEN87 KELVOPRO
# Exit 77 (skipped) without tmux or without an x87 to compare with.
set -euo pipefail
case $(uname -m) in x86_64 | i?86) ;; *) echo "no native x87 here"; exit 77 ;; esac

kelvo=$(realpath "$1") kelvoen87=$(realpath "$2") kelvopro=$(realpath "$3")
source "$(dirname "$0")/../support/tmux_session.sh" x87model menu
menu="Your Choice :" password_prompt="Password (<Return> for cancel)"
hisec="High security mode (y/n) ?" done_text="Encoding finished."

cd "$directory"
head -c 20000 /dev/urandom > "KELVOED!.TXT"
cp "KELVOED!.TXT" original

# A password of the series whose container with this unit's last bits differs from the
# correctly rounded one, left in the file password, with the containers in unit.klv and
# rounded.klv; the model writes rounded.klv too.
find_password() {
  for n in $(seq 100); do
    rm -f unit.klv rounded.klv model.klv
    printf 'Modell%s\n' "$n" > password
    "$kelvo" encipher --env x87 --password-file password --name "KELVOED!.TXT" -o rounded.klv original
    "$kelvo" --x87-bits unit encipher --env x87 --password-file password --name "KELVOED!.TXT" \
      -o unit.klv original
    KELVO_X87=model "$kelvo" encipher --env x87 --password-file password --name "KELVOED!.TXT" \
      -o model.klv original
    cmp -s rounded.klv model.klv || fail "the model wrote another container than the unit"
    cmp -s rounded.klv unit.klv || return 0
  done
  fail "no password of 100 gets other last bits from this unit"
}

# run X87 COMMAND...: the command in a fresh pane with KELVO_X87=X87; its exit code goes to
# exit-code, its standard error to err.
run() {
  local x87=$1
  shift
  rm -f exit-code err
  {
    printf 'KELVO_X87=%q ' "$x87"
    printf '%q ' "$@"
    printf '2> err; echo $? > exit-code; sleep 60\n'
  } > run.sh
  end_session menu
  tmux_ new-session -d -s menu -x 80 -y 25 -c "$directory" "bash run.sh"
}
exit_code() {
  wait_file exit-code
}

# kelvoen87 deciphers unit.klv; with "and-encipher" it then enciphers the text again, which
# must give rounded.klv.
kelvoen87_round() {
  local x87=$1
  cp unit.klv "KELVOED!.KLV"
  rm -f "KELVOED!.TXT"
  run "$x87" "$kelvoen87"
  wait_for "$menu"
  keys 4
  wait_for "$password_prompt"
  keys "$(cat password)" Enter
  wait_for "$done_text"
  keys x
  wait_for "$menu"
  cmp original "KELVOED!.TXT" || fail "kelvoen87 ($x87) deciphered other bytes"
  if [ "${2:-}" = and-encipher ]; then
    rm "KELVOED!.KLV"
    keys 3
    wait_for "$password_prompt"
    keys "$(cat password)" Enter
    wait_for "$hisec"
    keys n
    wait_for "$menu"
    cmp "KELVOED!.KLV" rounded.klv || fail "kelvoen87 ($x87) wrote another container"
  fi
  keys 0
  [ "$(exit_code)" = 0 ] || fail "kelvoen87 ($x87) did not end with exit code 0: $(cat err)"
}

kelvopro_decipher() {
  local x87=$1
  rm -f BACK.TXT
  run "$x87" "$kelvopro" -vunit.klv -eBACK.TXT "-p$(cat password)" -d
  [ "$(exit_code)" = 0 ] || fail "kelvopro -d ($x87) exited $(cat exit-code): $(cat err)"
  cmp original BACK.TXT || fail "kelvopro -d ($x87) deciphered other bytes"
}

find_password
for x87 in native model; do
  kelvoen87_round "$x87" and-encipher
  kelvopro_decipher "$x87"
done
echo "ok"
