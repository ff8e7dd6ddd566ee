#!/usr/bin/env bash
# Installs the build into a scratch root as a user would, then checks the installed tree with
# tmux_installed.sh:
#   check_installed.sh prefix BUILD   cmake --install BUILD --prefix SCRATCH/opt/kelvo
#   check_installed.sh deb BUILD      the Debian package CPack builds, unpacked with dpkg -x
# Exit 77 (skipped) without tmux, or for deb without dpkg-deb.
set -euo pipefail

mode=$1 build=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# dpkg installs the package into an empty root of its own (never this machine's) and removes
# it again; nothing may be left behind. The libraries it depends on are not in that root.
install_and_remove() {
  local root=$scratch/dpkg-root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
  touch "$root/var/lib/dpkg/status"
  local dpkg_=(dpkg --root="$root" --log="$root/var/log/dpkg.log" --force-depends
    --force-not-root --force-script-chrootless)
  "${dpkg_[@]}" -i "$1" >/dev/null 2>&1 || { echo "dpkg -i failed"; "${dpkg_[@]}" -i "$1"; exit 1; }
  [ -x "$root/usr/bin/kelvopro" ] || { echo "dpkg -i installed no kelvopro"; exit 1; }
  "${dpkg_[@]}" -r kelvo >/dev/null || { echo "dpkg -r failed"; exit 1; }
  local left
  left=$(find "$root" -path "$root/var" -prune -o -mindepth 1 -print)
  [ -z "$left" ] || { echo "removing the package left: $left"; exit 1; }
}

case $mode in
  prefix)
    cmake --install "$build" --prefix "$scratch/opt/kelvo" >/dev/null
    bash "$here/tmux_installed.sh" "$scratch/opt/kelvo" site-functions ;;
  deb)
    command -v dpkg-deb >/dev/null || { echo "dpkg-deb is not installed"; exit 77; }
    source "$here/build_package.sh"
    package=$(build_package "$build" "$scratch/package")
    # Everything under /usr, nothing run at install or removal: apt can add and remove it.
    if dpkg-deb -c "$package" | awk '{print $6}' | grep -v '^\./usr/\|^\./$'; then
      echo "the package installs outside /usr"; exit 1
    fi
    if dpkg-deb -e "$package" "$scratch/control" && ls "$scratch/control" | grep -v '^control$\|^md5sums$'; then
      echo "the package has maintainer scripts"; exit 1
    fi
    dpkg-deb -f "$package" Depends | grep -q libncursesw || { echo "no dependency on ncursesw"; exit 1; }
    install_and_remove "$package"
    dpkg -x "$package" "$scratch/root"
    bash "$here/tmux_installed.sh" "$scratch/root/usr" vendor-completions ;;
  *) echo "unknown mode $mode"; exit 2 ;;
esac
