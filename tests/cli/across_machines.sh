#!/usr/bin/env bash
# Containers move between this machine and another one (another processor, run by an
# emulator): what kelvo writes here opens there and the other way round, byte for byte. Both
# sides make their containers in this run. Both write x87 keys with the correctly rounded last
# bits, so the same password gives the same container here natively, here on the model and
# there; a container written with this unit's own last bits (--x87-bits unit) is one the other
# side has to find.
#
#   across_machines.sh HERE_KELVO [EMULATOR...] THERE_KELVO
set -euo pipefail

here=$(realpath "$1")
shift
there=("$@")
source "$(dirname "$0")/../support/scratch_plain.sh"

# On an AMD EPYC the x87 unit rounds one of the second password's partial tangents or
# logarithms otherwise than correctly, so its unit container from here needs the search for
# other last bits there; on other processors it may not.
printf 'Müller\n' > password-1
printf 'Victor jagt zwölf Boxkämpfer quer über den großen Sylter Deich.\n' > password-2

failed=0
fail() {
  echo "$1"
  failed=1
}

# SIDE ARGS...: kelvo here or there
kelvo_on() {
  local side=$1
  shift
  if [ "$side" = here ]; then "$here" "$@"; else "${there[@]}" "$@"; fi
}

# SIDE NAME PASSWORD ENV [KELVO OPTION...]: enciphers plain into NAME.klv
encipher() {
  local side=$1 name=$2 password=$3 environment=$4
  shift 4
  kelvo_on "$side" "$@" encipher --env "$environment" --password-file "$password" \
    -o "$name.klv" plain || { echo "$name: kelvo could not encipher $side"; exit 1; }
}

# SIDE NAME PASSWORD: deciphers NAME.klv on SIDE and compares the bytes with plain.
opens_on() {
  local out="$2.on-$1" notes
  if ! notes=$(kelvo_on "$1" decipher -v --password-file "$3" -o "$out" "$2.klv" 2>&1); then
    fail "$2 does not open $1: $notes"
  elif ! cmp -s plain "$out"; then
    fail "$2 deciphered $1 differs from the original"
  elif [[ $notes == *"another processor family"* ]]; then
    echo "$2: opened $1 with other last bits"
  else
    echo "$2: opened $1"
  fi
}

for password in password-1 password-2; do
  encipher here "here-soft-$password" "$password" soft
  encipher here "here-x87-$password" "$password" x87
  encipher here "here-model-$password" "$password" x87 --x87 model
  encipher here "here-unit-$password" "$password" x87 --x87-bits unit
  encipher there "there-soft-$password" "$password" soft
  encipher there "there-x87-$password" "$password" x87

  for kind in soft x87 model unit; do opens_on there "here-$kind-$password" "$password"; done
  for kind in soft x87; do
    opens_on here "there-$kind-$password" "$password"
    cmp -s "here-$kind-$password.klv" "there-$kind-$password.klv" ||
      fail "$kind with $password: the containers made here and there differ"
  done
  cmp -s "here-model-$password.klv" "there-x87-$password.klv" ||
    fail "x87 with $password: the model here and the other side wrote other containers"
done

# There is no x87 unit there, and kelvo says so in those words.
if notes=$(KELVO_X87=native kelvo_on there --version 2>&1); then
  fail "KELVO_X87=native was taken without an x87 unit"
elif [[ $notes != *"this processor has no x87 unit"* ]]; then
  fail "KELVO_X87=native there says: $notes"
fi
exit $failed
