#!/usr/bin/env bash
# The coprocessor programs on the x87 model in a real terminal (tmux). For a password whose
# key the model computes as this processor does (kelvo writes the same container both ways),
# kelvoen87 and kelvopro -d open kelvo's model container natively and with KELVO_X87=model,
# and kelvoen87 on the model writes the native container. For a password whose key differs,
# both open the model's container on the model.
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

# same|differing: a password of the series whose model container is (or is not) the native
# one, left in the file password, with the containers in native.klv and model.klv.
find_password() {
  for n in $(seq 100); do
    rm -f native.klv model.klv
    printf 'Modell%s\n' "$n" > password
    "$kelvo" encipher --env x87 --password-file password --name "KELVOED!.TXT" -o native.klv original
    KELVO_X87=model "$kelvo" encipher --env x87 --password-file password --name "KELVOED!.TXT" \
      -o model.klv original
    if cmp -s native.klv model.klv; then [ "$1" = same ] && return 0
    else [ "$1" = differing ] && return 0
    fi
  done
  fail "no password of 100 gives a $1 key in the model"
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

# kelvoen87 deciphers model.klv; with "and-encipher" it then enciphers the text again, which
# must give native.klv.
kelvoen87_round() {
  local x87=$1
  cp model.klv "KELVOED!.KLV"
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
    cmp "KELVOED!.KLV" native.klv || fail "kelvoen87 ($x87) wrote another container"
  fi
  keys 0
  [ "$(exit_code)" = 0 ] || fail "kelvoen87 ($x87) did not end with exit code 0: $(cat err)"
}

kelvopro_decipher() {
  local x87=$1
  rm -f BACK.TXT
  run "$x87" "$kelvopro" -vmodel.klv -eBACK.TXT "-p$(cat password)" -d
  [ "$(exit_code)" = 0 ] || fail "kelvopro -d ($x87) exited $(cat exit-code): $(cat err)"
  cmp original BACK.TXT || fail "kelvopro -d ($x87) deciphered other bytes"
}

find_password same
for x87 in native model; do
  kelvoen87_round "$x87" and-encipher
  kelvopro_decipher "$x87"
done

find_password differing
kelvoen87_round model
kelvopro_decipher model
echo "ok"
