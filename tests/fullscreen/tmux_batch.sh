#!/usr/bin/env bash
# kelvopro's batch mode in a real terminal (tmux): -c with -p writes kelvo's container and
# exits 0; -d with a wrong password shows the verdict, waits, and exits 7, with the password
# gone from the process's argument list meanwhile; -c without -p asks, and ESC there exits 5 on
# a cleared screen; a failed run says why on standard error; -d -x keeps a HiSec container and
# says so there too.
#
#   tmux_batch.sh KELVOPRO KELVO
# Exit 77 (skipped) without tmux.
set -euo pipefail

program=$(realpath "$1") kelvo=$(realpath "$2")
source "$(dirname "$0")/../support/tmux_session.sh" batch batch
password='Geheim ü1'  # one word for the shell, blank and all

# start WORDS...: kelvopro with exactly these argument words in a fresh pane; its standard error
# goes to err, its exit code to status, its process id to pid.
start() {
  rm -f "$directory/status" "$directory/pid" "$directory/err"
  {
    printf '%s ' sh -c "'echo \$\$ > pid; exec \"\$0\" \"\$@\"'"
    printf '%q ' "$program" "$@"
    printf '2> err; echo $? > status; sleep 30\n'
  } > "$directory/run.sh"
  end_session batch
  tmux_ new-session -d -s batch -x 80 -y 25 -c "$directory" "bash run.sh"
}
exit_code() {
  for _ in $(seq 200); do
    [ -s "$directory/status" ] && { cat "$directory/status"; return 0; }
    sleep 0.05
  done
  fail "kelvopro did not end"
}

cd "$directory"
head -c 100000 /dev/urandom > BRIEF.TXT
cp BRIEF.TXT original

start -uBRIEF.TXT -vOUT.klv "-p$password" -c
code=$(exit_code)
[ "$code" = 0 ] || fail "-c exited $code: $(cat err)"
[ ! -s err ] || fail "-c wrote to standard error: $(cat err)"
PASSWORD="$password" "$kelvo" encipher --env x87 --password-env PASSWORD --name BRIEF.TXT \
  -o reference.klv BRIEF.TXT || fail "kelvo could not encipher"
cmp OUT.klv reference.klv || fail "the container differs from kelvo's"
cmp BRIEF.TXT original || fail "the original was changed"

start -vOUT.klv -eBACK.TXT -pfalsch -d
wait_for "Das Paßwort ist falsch !"
arguments=$(tr '\0' ' ' < "/proc/$(cat pid)/cmdline")
case "$arguments" in
  *falsch*) fail "the password is still in the argument list: $arguments" ;;
  *" -p "*) ;;
  *) fail "the argument list lost more than the password: $arguments" ;;
esac
keys Enter
[ "$(exit_code)" = 7 ] || fail "a wrong password did not exit 7"
grep -qF "Falsches Paßwort" err || fail "no reason on standard error: $(cat err)"
[ ! -e BACK.TXT ] || fail "a wrong password wrote a file"

start -uMISSING.TXT -pGeheim -c
wait_for "Fehler beim Öffnen der Datei"
keys Enter
[ "$(exit_code)" = 6 ] || fail "a missing source did not exit 6"
grep -qF 'Fehler beim Öffnen der Datei "MISSING.TXT"' err || fail "no reason on standard error: $(cat err)"

start -uBRIEF.TXT -vHISEC.klv -pGeheim -hs -c
[ "$(exit_code)" = 0 ] || fail "-c -hs exited non-zero: $(cat err)"
cp HISEC.klv hisec.copy
start -vHISEC.klv -eHISEC.TXT -pFalsch -xs -d
wait_for "Hochsicherheitsmodus werden nicht"
keys Enter
[ "$(exit_code)" = 0 ] || fail "-d -xs of a HiSec container exited non-zero: $(cat err)"
cmp HISEC.klv hisec.copy || fail "the HiSec container was disposed of"
grep -qF "Hochsicherheitsmodus werden nicht gelöscht" err || fail "not said on standard error: $(cat err)"

start -uBRIEF.TXT -vNEW.klv -c
wait_for "Paßwort eingeben :"
keys Escape
[ "$(exit_code)" = 5 ] || fail "ESC at the password did not exit 5"
[ "$(cat err)" = "Kein Paßwort - Programm abgebrochen." ] || fail "wrong last line: $(cat err)"
wait_for -n "Dateiverschlüsselungssoftware"  # the screen cleared before that line
[ ! -e NEW.klv ] || fail "a container without a password"
echo "ok"
