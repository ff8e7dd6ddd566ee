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
# The server's socket goes into a directory of the test's own, removed at the end: tmux leaves
# the socket file behind when its server is killed, and tmux's shared directory would fill up.
shared_socket="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
# A stale socket of an older run may have this name (a process id comes round again): only one
# this test made counts.
[ -e "$shared_socket" ] && shared_socket=""
TMUX_TMPDIR=$(mktemp -d)
export TMUX_TMPDIR
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
# Kills everything the panes started (each pane is a session of its own), then the panes: a
# program left behind when its terminal goes would run on after the test, and one whose exit
# hangs (a sanitizer's leak check can) would spin on a core for the rest of CI.
kill_panes() {
  local pid
  for pid in $(tmux_ list-panes "$@" -F '#{pane_pid}' 2>/dev/null); do
    pkill -KILL -s "$pid" 2>/dev/null || true
  done
}
end_session() {
  kill_panes -s -t "$1"
  tmux_ kill-session -t "$1" 2>/dev/null || true
}
cleanup() {
  kill_panes -a
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$directory" "$TMUX_TMPDIR"
  local left
  for left in "$TMUX_TMPDIR" $shared_socket; do
    [ ! -e "$left" ] || { echo "the tmux socket is left behind: $left"; exit 1; }
  done
}
trap cleanup EXIT
# Keeps the server up while a test replaces the session it talks to: killing the last session
# ends the server, and a new session asked for meanwhile fails ("server exited unexpectedly").
tmux_ new-session -d -s keepalive "sleep 3600"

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
# The terminal is given back: off the alternate screen, no mouse reports, normal keypad.
expect_restored() {
  local modes
  modes=$(tmux_ display-message -p -t "$target" '#{alternate_on} #{mouse_any_flag} #{keypad_flag}')
  [ "$modes" = "0 0 0" ] || fail "the terminal is not restored (alternate, mouse, keypad: $modes)"
}
# Polls for a file to be written, for at most 10 seconds; prints what it holds.
wait_file() {
  for _ in $(seq 200); do
    [ -s "$1" ] && { cat "$1"; return 0; }
    sleep 0.05
  done
  fail "timed out waiting for $1" >&2
}

# start_in_pane [VAR=VALUE...] -- PROGRAM [ARGS...]: PROGRAM in a fresh pane of the target, in
# the scratch directory, with the variables set; its standard error goes to err, its exit
# status to status, and the pane stays open for expect_restored.
start_in_pane() {
  local variables=()
  while [ "$1" != -- ]; do variables+=("$1"); shift; done
  shift
  rm -f "$directory/status" "$directory/err"
  {
    printf 'env '
    printf '%q ' "${variables[@]}" "$@"
    printf '2> err; echo $? > status; sleep 60\n'
  } > "$directory/run.sh"
  end_session "$target"
  tmux_ new-session -d -s "$target" -x 80 -y 25 -c "$directory" "bash run.sh"
}
# For the fault tests (fault_injection.cpp), in the scratch directory:
#   start_faulty SHIM [VAR=VALUE...] -- PROGRAM [ARGS...]
# start_in_pane with the shim preloaded.
start_faulty() {
  local shim=$1
  shift
  rm -f "$directory/stalled"
  # A sanitized program would otherwise insist on its runtime coming first.
  start_in_pane "LD_PRELOAD=$shim" \
    "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@"
}
# The variables that stall the program in a write once N bytes are written.
stall_after() { echo "KELVO_FAULT_STALL_AFTER=$1 KELVO_FAULT_STALL_MARKER=stalled"; }
# Once the program has stalled, sends it SIGNAME; it must die of that signal.
signal_stalled() {
  local pid status
  pid=$(wait_file "$directory/stalled")
  kill -s "$1" "$pid"
  status=$(wait_file "$directory/status")
  [ "$status" = $((128 + $(kill -l "$1"))) ] || fail "SIG$1 ended the program with status $status"
}
# No ".NAME.kelvo-XXXXXX" is left in the scratch directory.
expect_no_temporary() {
  local left
  left=$(find "$directory" -maxdepth 1 -name '.*.kelvo-*')
  [ -z "$left" ] || fail "a temporary output is left: $left"
}
