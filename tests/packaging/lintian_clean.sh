#!/usr/bin/env bash
# The Debian package CPack builds passes lintian at its default level (no error, no warning),
# and keeps two things lintian tells only as information: relocations bound at start (bind-now)
# and no compiler notes (.comment) left in the programs. Its changelog's latest entry is the
# version the package carries.
#
#   lintian_clean.sh BUILD
# Exit 77 (skipped) without lintian or dpkg-deb.
set -euo pipefail

build=$(realpath "$1")
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/install-deps brings it)"; exit 77; }
command -v dpkg-deb >/dev/null || { echo "dpkg-deb is not installed"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$(dirname "$0")/build_package.sh"
package=$(build_package "$build" "$scratch")

status=0
report=$(lintian --display-info --pedantic "$package" 2>&1) || status=$?
echo "$report"
# 1 is what lintian returns for an error it reports; anything higher is lintian failing itself.
[ $status -le 1 ] || { echo "lintian could not check the package (exit code $status)"; exit 1; }
if grep -E '^[EW]: |hardening-no-bindnow|binary-has-unneeded-section' <<<"$report" >/dev/null; then
  echo "lintian finds fault with the package"
  exit 1
fi

version=$(dpkg-deb -f "$package" Version)
latest=$(dpkg-deb --fsys-tarfile "$package" | tar -xO ./usr/share/doc/kelvo/changelog.gz |
  gzip -dc | head -n 1)
[[ $latest == "kelvo ($version) "* ]] ||
  { echo "the changelog's latest entry is not version $version: $latest"; exit 1; }
echo "ok"
