#!/usr/bin/env bash
# The fault shim sees every file call the programs make: whatever form of read, pread, write,
# pwrite, fsync, openat, ftruncate, renameat(2) and unlinkat a program imports (FORTIFY's
# __read_chk and __openat_2, the 64-bit names) the shim defines too; one it lacks would let its
# faults pass by unseen.
#
#   fault_injection_coverage.sh SHIM PROGRAM...
set -euo pipefail

shim=$1
shift
forms='^(__)?(read|pread|write|pwrite|fsync|openat|ftruncate|renameat2?|unlinkat)(64)?(_chk|_2)?$'
defined=$(nm -D --defined-only "$shim" | awk '{print $3}')
missed=0
for program; do
  for call in $(nm -D --undefined-only "$program" | awk '{sub(/@.*/, "", $2); print $2}' |
                grep -E "$forms"); do
    if ! grep -qx -- "$call" <<<"$defined"; then
      echo "$(basename "$program") calls $call, which the fault shim does not catch"
      missed=1
    fi
  done
done
exit $missed
