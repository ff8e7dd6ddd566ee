#!/usr/bin/env bash
# What the terminal programs do with a terminal that cannot serve them, in a real terminal
# (tmux): TERM=dumb is refused with one line in the program's language and a failing exit,
# before any file is touched; in the C locale frames go through the terminal's line drawing
# and umlauts show as '?', never as bytes the terminal would take for other characters.
#
#   tmux_terminal_capability.sh KELVOPRO KELVODE KELVOEN
# Exit 77 (skipped) without tmux.
set -euo pipefail

kelvopro=$(realpath "$1") kelvode=$(realpath "$2") kelvoen=$(realpath "$3")
source "$(dirname "$0")/../../support/tmux_session.sh" capability shown
cd "$directory"
printf 'plain text\n' > "KELVOED!.TXT"

# Runs a command line in a fresh 80 x 25 pane; standard error goes to err, the exit to status.
start() {
  rm -f status err
  end_session shown
  tmux_ new-session -d -s shown -x 80 -y 25 -c "$directory" "$1 2> err; echo \$? > status; sleep 60"
}

refusals=(
  "$kelvopro -c -pGeheim:kelvopro kann dieses Terminal nicht benutzen (TERM=dumb): es kann den Cursor nicht setzen"
  "$kelvode:kelvode kann dieses Terminal nicht benutzen (TERM=dumb): es kann den Cursor nicht setzen"
  "$kelvoen:kelvoen cannot use this terminal (TERM=dumb): it cannot move the cursor"
)
for refusal in "${refusals[@]}"; do
  command=${refusal%%:*} expected=${refusal#*:}
  start "TERM=dumb $command"
  status=$(wait_file status)
  [ "$status" != 0 ] || fail "TERM=dumb $command ended with exit code 0"
  [ "$(cat err)" = "$expected" ] || fail "TERM=dumb $command said: $(cat err)"
  [ ! -e "KELVOED!.KLV" ] || fail "TERM=dumb $command wrote a container"
done

# The pane as the terminal holds it, with its character set switches.
raw_pane() { tmux_ capture-pane -e -p -t shown; }
expect_plain_shown() {  # TEXT: shown, and nothing outside ASCII anywhere
  wait_for "$1"
  if raw_pane | LC_ALL=C grep -q '[^[:print:][:cntrl:]]'; then
    fail "bytes outside ASCII reach the terminal"
  fi
}
start "env LANG=C LC_ALL=C $kelvopro"
expect_plain_shown "Verschl?sseln"
# Shift Out switches to line drawing, where "lqqq" is the frame's corner and top line.
raw_pane | grep -qF $'\016' && pane | grep -qF "lqqqq" || fail "the main window's frame is not in line drawing"
start "env LANG=C LC_ALL=C $kelvode"
expect_plain_shown "Auswahl (Nummer des Men?punkts)"
echo "ok"
