#!/usr/bin/env bash
# An installed tree as a new user meets it (from `cmake --install` or an unpacked Debian
# package): the six programs run from an empty working directory, F1 in kelvopro finds the
# help file, every program has its manual page, and kelvo's bash and zsh completion work in a
# real shell (zsh only where it is installed).
#
#   tmux_installed.sh PREFIX ZSH_DIRECTORY
#   PREFIX holds bin/ and share/; ZSH_DIRECTORY: vendor-completions or site-functions.
# Exit 77 (skipped) without tmux.
set -euo pipefail

prefix=$(realpath "$1") zsh_directory=$2
source "$(dirname "$0")/../support/tmux_session.sh" installed program
programs=(kelvo kelvopro kelvode kelvoen kelvode87 kelvoen87)
cd "$directory"

for program in "${programs[@]}"; do
  [ -x "$prefix/bin/$program" ] || fail "$program is not installed"
  page=$(MANPATH="$prefix/share/man" man -P cat "$program" 2>/dev/null) ||
    fail "no manual page for $program"
  grep -q "$program" <<<"$page" || fail "the manual page of $program does not name it"
done
"$prefix/bin/kelvo" --version | grep -q "^x87 arithmetic: " || fail "kelvo --version"

# Runs a command in a fresh 80 x 25 pane in the empty scratch directory; its exit status goes
# to the file status.
start() {
  rm -f status
  end_session program
  tmux_ new-session -d -s program -x 80 -y 25 -c "$directory" "$1; echo \$? > status; sleep 60"
}
wait_status() {
  [ "$(wait_file status)" = "$1" ] || fail "$2 ended with exit code $(cat status)"
}

start "'$prefix/bin/kelvopro'"
wait_for "Alt-X Beenden  F10 Menü  F1 Hilfe"
keys F1
wait_for "Das Paßwort wird zweimal verdeckt eingegeben"
pane | grep -qF "Could not open help file" && fail "F1 did not find the help file"
keys Escape
wait_for -n "verdeckt eingegeben"
keys M-x
wait_status 0 kelvopro

for menu in "kelvode:Auswahl (Nummer des Menüpunkts)" "kelvoen87:Your Choice :"; do
  start "'$prefix/bin/${menu%%:*}'"
  wait_for "${menu#*:}"
  keys 0
  wait_status 0 "${menu%%:*}"
done

# Completion in an interactive shell: kelvo's own option and its value, the command's name
# after them, then an option of the command.
complete_in() {
  start "$1"
  wait_for "$2"
  keys "kelvo --x87-b" Tab
  wait_for "kelvo --x87-bits"
  keys "ro" Tab
  wait_for "kelvo --x87-bits rounded"
  keys "ver" Tab
  wait_for "kelvo --x87-bits rounded verify"
  keys -- "--pass" Tab
  wait_for "kelvo --x87-bits rounded verify --password-"
  keys C-c
}
printf 'PS1="ready$ "\nsource %q\n' "$prefix/share/bash-completion/completions/kelvo" > bashrc
complete_in "PATH='$prefix/bin':\$PATH bash --rcfile bashrc -i" "ready\$"
if command -v zsh >/dev/null; then
  mkdir zsh
  printf 'fpath=(%q $fpath)\nautoload -U compinit\ncompinit -u\nPS1="ready%%%% "\n' \
    "$prefix/share/zsh/$zsh_directory" > zsh/.zshrc
  complete_in "PATH='$prefix/bin':\$PATH ZDOTDIR=zsh zsh -i" "ready%"
fi
echo "ok"
