# Shared by the tmux end-to-end tests: a private tmux server, a scratch directory, and polling
# of the pane instead of sleeping. Source it as
#   source tmux_session.sh NAME TARGET
# NAME makes the socket unique; TARGET is the window the test creates and talks to.
# Exits 77 (skipped) without tmux.

command -v tmux >/dev/null || { echo "tmux is not installed"; exit 77; }

export LANG=C.UTF-8 LC_ALL=C.UTF-8  # the pane shows, and capture-pane gives, UTF-8
socket="kelvo-$1-$$"
target=$2
directory=$(mktemp -d)
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null || true; rm -rf "$directory"; }
trap cleanup EXIT

pane() { tmux_ capture-pane -p -t "$target"; }
fail() {
  echo "$1"
  echo "--- the pane:"
  pane
  exit 1
}
# Polls the pane for a text (or, with -n, for its absence), for at most 10 seconds.
wait_for() {
  local absent=0
  [ "$1" = -n ] && { absent=1; shift; }
  for _ in $(seq 200); do
    if pane | grep -qF -- "$1"; then
      [ $absent = 0 ] && return 0
    else
      [ $absent = 1 ] && return 0
    fi
    sleep 0.05
  done
  fail "timed out waiting for$([ $absent = 1 ] && echo ' the end of'): $1"
}
keys() { tmux_ send-keys -t "$target" "$@"; }
