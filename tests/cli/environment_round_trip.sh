#!/usr/bin/env bash
# kelvo enciphers a file in each arithmetic environment, deciphers the container back and the
# bytes must be the same; the container must record the environment it was written in. For
# a cross build, run under an emulator:
#
#   environment_round_trip.sh [EMULATOR...] KELVO
set -euo pipefail

kelvo=("$@")
source "$(dirname "$0")/../support/scratch_plain.sh"
printf 'Müller\n' > password

failed=0
for environment in soft x87; do
  if ! "${kelvo[@]}" encipher --env "$environment" --password-file password -o "$environment.klv" plain ||
     ! "${kelvo[@]}" decipher --password-file password -o "$environment.out" "$environment.klv"; then
    echo "$environment: kelvo failed"
    failed=1
    continue
  fi
  recorded=$("${kelvo[@]}" info --json "$environment.klv" | sed -n 's/.*"environment": "\(.*\)".*/\1/p')
  if [ "$recorded" != "$environment" ]; then
    echo "$environment: the container records environment '$recorded'"
    failed=1
  elif ! cmp plain "$environment.out"; then
    echo "$environment: the deciphered bytes differ"
    failed=1
  else
    echo "$environment: ok"
  fi
done
exit $failed
