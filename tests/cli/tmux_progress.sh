#!/usr/bin/env bash
# kelvo's progress bar in a real terminal (tmux): it fills the pane's width one column short,
# follows the pane when it is resized wider and narrower (numbers alone when too narrow for a
# bar), and is cleared when kelvo ends. The run is held in the middle by the fault shim's
# stalled write, so the bar stays up as long as the test needs; SIGTERM ends it.
#
#   tmux_progress.sh KELVO FAULT_SHIM
# Exit 77 (skipped) without tmux.
set -euo pipefail

kelvo=$(realpath "$1") shim=$(realpath "$2")
source "$(dirname "$0")/../support/tmux_session.sh" cli progress

cd "$directory"
head -c 8M /dev/zero > big
echo secret > pw
tmux_ new-session -d -s progress -x 80 -y 25 -c "$directory" \
  "env TERM=xterm LD_PRELOAD='$shim' KELVO_FAULT_STALL_AFTER=1048576 KELVO_FAULT_STALL_MARKER=stalled \
   '$kelvo' encipher --password-file pw big; echo \$? > status; sleep 60"

# The last line the pane shows, and polling for its width.
bar() { pane | grep -v '^$' | tail -n 1; }
wait_for_width() {
  for _ in $(seq 200); do
    [ "$(bar | wc -L)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the bar is not $1 columns wide: '$(bar)'"
}

wait_for " of 8.0 MiB, "
bar | grep -q '^\[#*\.*\] ' || fail "no bar"
wait_for_width 79
tmux_ resize-window -t progress -x 120 -y 25
wait_for_width 119
bar | grep -q '^\[#*\.*\] ' || fail "no bar at 120 columns"
tmux_ resize-window -t progress -x 40 -y 25
wait_for_width 39
bar | grep -q '^\[' && fail "a bar squeezed into 40 columns"

signal_stalled TERM
wait_for -n " of 8.0 MiB"
expect_no_temporary
echo "ok"
