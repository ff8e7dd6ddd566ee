#!/usr/bin/env bash
# The containers kept in the repository as fuzz seeds, written on one x86-64 machine, still
# open with kelvo verify in the default x87 arithmetic and in the model: password and PlainSum
# fit. The one written under another password is still refused. For a cross build, run under
# an emulator:
#
#   stored_containers.sh SEEDS [EMULATOR...] KELVO
set -euo pipefail

seeds=$1
shift
kelvo=("$@")
password=$(mktemp)
trap 'rm -f "$password"' EXIT
printf 'fuzz\n' > "$password"

failed=0
# The default arithmetic, then the model.
for x87 in "-u KELVO_X87" KELVO_X87=model; do
  for case in soft.klv:0 soft-empty.klv:0 x87.klv:0 x87-other-password.klv:4; do
    container=${case%:*} expected=${case#*:}
    status=0
    # shellcheck disable=SC2086  # $x87 is the words env takes
    env $x87 "${kelvo[@]}" verify --password-file "$password" "$seeds/$container" || status=$?
    if [ $status != "$expected" ]; then
      echo "$container (env $x87): kelvo verify exits $status, not $expected"
      failed=1
    fi
  done
done
exit $failed
