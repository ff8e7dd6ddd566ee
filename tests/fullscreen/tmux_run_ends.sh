#!/usr/bin/env bash
# kelvopro's runs in a real terminal (tmux) that end otherwise than they were asked to. A
# preloaded shim holds a write until a key is typed, so the key surely arrives mid-run:
# - ESC or Ctrl-C between two cells of the bar ends the run at once, long before its next cell;
# - ESC during the wipe keeps the original, partly overwritten, and says so, on standard error
#   too, with exit 6;
# - with "löschen" ticked, a read-only original or container, or one in a read-only directory,
#   is an open error before anything is written (as nobody, when run as root);
# - a HiSec container asked to be deleted is kept, and the run says so;
# - a disposal that falls short in a batch run (an unlink refused, a pass that fails, a disk too
#   full for the padding) says why and what is left, never "gelöscht" for a file still there, and
#   exits 6; a signal during the wipe removes the original before it ends kelvopro.
#
#   tmux_run_ends.sh KELVOPRO KELVO SHIM INTERPOSER
# Exit 77 (skipped) without tmux.
set -euo pipefail

program=$(realpath "$1") kelvo=$(realpath "$2") shim=$(realpath "$3") interposer=$(realpath "$4")
source "$(dirname "$0")/../support/tmux_session.sh" runends ends
password=Geheim
block=65535

cd "$directory"
encipher() { PASSWORD=$password "$kelvo" encipher --password-env PASSWORD "$@"; }
exit_code() { wait_file status; }
# A write stalls once N bytes are written, until a key is typed.
stall_until_key_after() { echo "$(stall_after "$1") KELVO_FAULT_STALL_UNTIL_KEY=1"; }
expect_no_output() {
  [ -z "$(find . -name 'OUT*' -o -name '.*.kelvo-*')" ] || fail "$1: something was written"
}

# ESC or Ctrl-C between cells: the bar's cells are 40 blocks apart, and any write three blocks
# past the key fails; only a run that ends at once says nothing but "Codierung abgebrochen.".
head -c $((800 * block)) /dev/zero > BIG.TXT
key_at=$((45 * block))
for stop in Escape C-c; do
  start_faulty "$shim" $(stall_until_key_after $key_at) KELVO_FAULT_WRITE_LIMIT=$((key_at + 3 * block)) \
    -- "$program" -uBIG.TXT -vOUT.klv "-p$password" -c
  wait_file stalled > /dev/null
  wait_for "Codiere ..."
  keys "$stop"
  wait_for "Codierung abgebrochen."
  keys Enter
  [ "$(exit_code)" = 6 ] || fail "a run ended by $stop did not exit 6"
  # Not "Fehler beim Schreiben !!" first (which the key, still waiting, would have closed).
  [ "$(cat err)" = "$(printf '%s\n' "Codierung abgebrochen." "Datei nicht bearbeitet oder Bearbeitung abgebrochen.")" ] ||
    fail "$stop was not seen before the next cell: $(cat err)"
  expect_no_output "$stop during the run"
done
rm BIG.TXT

# ESC in the wipe: the container is written, the wipe's second block waits for the key.
head -c 200000 /dev/urandom > BRIEF.TXT
cp BRIEF.TXT original
start_faulty "$shim" $(stall_until_key_after $((200023 + block))) \
  -- "$program" -uBRIEF.TXT -vOUT.klv "-p$password" -xs -c
wait_file stalled > /dev/null
wait_for "Lösche ..."
keys Escape
wait_for "Löschen abgebrochen."
keys Enter
[ "$(exit_code)" = 6 ] || fail "a cut wipe did not exit 6"
grep -qF "Löschen abgebrochen. Die Ausgangsdatei bleibt erhalten, womöglich teilweise überschrieben." err ||
  fail "the cut wipe is not said on standard error: $(cat err)"
[ "$(head -c $((2 * block)) BRIEF.TXT | tr -d '\0' | wc -c)" = 0 ] || fail "the wipe's first blocks are not zero"
PASSWORD=$password "$kelvo" decipher --password-env PASSWORD -o back OUT.klv
cmp back original || fail "the container of the cut wipe does not decipher"
rm -f BRIEF.TXT OUT.klv back

# Originals and containers that could not be deleted: one read-only, one in a read-only
# directory. Root may delete anything, so then kelvopro runs as nobody.
mkdir writable locked
for dir in writable locked; do
  cp original $dir/BRIEF.TXT
  (cd $dir && encipher -o BRIEF.klv BRIEF.TXT)
done
chmod 444 writable/BRIEF.TXT writable/BRIEF.klv
as=()
if [ "$(id -u)" = 0 ]; then
  chmod 755 "$directory"
  chown -R 65534:65534 writable locked
  as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 555 locked
for source in writable/BRIEF locked/BRIEF; do
  for run in "-u$source.TXT -vwritable/OUT.klv M-v" "-v$source.klv -ewritable/OUT.TXT M-e"; do
    read -r names_1 names_2 key <<< "$run"
    start_faulty "$shim" -- "${as[@]}" "$program" "$names_1" "$names_2" "-p$password" -x
    wait_for "Kelvo! 2.1"
    keys "$key"
    wait_for "Fehler beim Öffnen der Datei"
    expect_no_output "$run"
    keys Enter
    wait_for -n "Fehler beim Öffnen der Datei"
    keys M-x
    [ "$(exit_code)" = 0 ] || fail "$run: kelvopro did not end with 0"
    expect_no_output "$run"
  done
done
# In batch mode too, and standard error names the file.
start_faulty "$shim" -- "${as[@]}" "$program" -ulocked/BRIEF.TXT -vwritable/OUT.klv "-p$password" -xs -c
wait_for "Fehler beim Öffnen der Datei"
keys Enter
[ "$(exit_code)" = 6 ] || fail "a batch run refused for its disposal did not exit 6"
grep -qF 'Fehler beim Öffnen der Datei "locked/BRIEF.TXT"' err || fail "no reason on standard error: $(cat err)"
expect_no_output "the batch run"
cmp writable/BRIEF.TXT original && cmp locked/BRIEF.TXT original || fail "an original was changed"
# Kept, the same original is enciphered as ever.
start_faulty "$shim" -- "${as[@]}" "$program" -uwritable/BRIEF.TXT -vwritable/OUT.klv "-p$password" -c
[ "$(exit_code)" = 0 ] && [ -s writable/OUT.klv ] || fail "the kept read-only original was not enciphered"
chmod 755 locked

# A HiSec container with "löschen" ticked, and a wrong password nothing can tell: kept.
encipher --hisec -o HISEC.klv original
cp HISEC.klv hisec.before
start_faulty "$shim" -- "$program" -vHISEC.klv -eOUT.TXT -pFalsch -xs
wait_for "Kelvo! 2.1"
keys M-e
wait_for "Hochsicherheitsmodus ver-"
keys Enter
wait_for "Hochsicherheitsmodus werden nicht"
keys Enter
wait_for "Decodierung beendet."
keys Enter
wait_for -n "Decodierung beendet."
keys M-x
[ "$(exit_code)" = 0 ] || fail "the HiSec run: kelvopro did not end with 0"
cmp HISEC.klv hisec.before || fail "the HiSec container was disposed of"

# Disposals that fall short. The interposer refuses truncation, so what is left shows what the
# passes did. fall_short TEXT VAR... -- OPTION: the batch run under the variables shows TEXT in its
# box, says it on standard error too and exits 6; "gelöscht" is never said of a file still there.
one=$(printf '\302\240')  # byte 255 of code page 437
fall_short() {
  local text=$1 variables=()
  shift
  while [ "$1" != -- ]; do variables+=("$1"); shift; done
  [ -e BRIEF.TXT ] || cp original BRIEF.TXT
  start_faulty "$shim:$interposer" "${variables[@]}" -- "$program" -uBRIEF.TXT -vOUT.klv \
    "-p$password" "$2" -c
  wait_for "$text"
  if [ -e BRIEF.TXT ] || [ -e "$one" ]; then
    ! pane | grep -qF "gelöscht" || fail "$text: a file still there is said to be deleted"
  fi
  keys Enter
  [ "$(exit_code)" = 6 ] || fail "$text: the batch run did not exit 6"
  grep -qF "$text" err || fail "$text: not said on standard error: $(cat err)"
  PASSWORD=$password "$kelvo" decipher --password-env PASSWORD -o back OUT.klv
  cmp back original || fail "$text: the container does not decipher"
  rm -f OUT.klv back
}
fall_short "unter dem Namen \$'\\u00a0'." KELVO_TEST_REFUSE_UNLINK=1 -- -x
cmp "$one" original || fail "the original that could not be deleted is not whole"
rm "$one"
fall_short "input/output error; operation not permitted." \
  KELVO_FAULT_WRITE_LIMIT=$((200023 + block + 10)) KELVO_FAULT_WRITE_ERRNO=EIO \
  KELVO_TEST_REFUSE_UNLINK=1 -- -xs
grep -qF "teilweise überschrieben erhalten" err || fail "the partly overwritten original is not said"
[ "$(head -c $((block + 10)) "$one" | tr -d '\0' | wc -c)" = 0 ] &&
  cmp <(tail -c +$((block + 11)) "$one") <(tail -c +$((block + 11)) original) ||
  fail "the original is not as the failed pass left it"
rm "$one"
# A disk too full for the padding: the original's own bytes are overwritten all the same.
cp original BRIEF.TXT
exec 3< BRIEF.TXT  # a hold on what the passes leave
fall_short "konnte aber nicht vollst" KELVO_FAULT_PWRITE_EXTEND_ERRNO=ENOSPC -- -xs
[ "$(stat -L -c %s /dev/fd/3)" = 200000 ] && [ "$(tr -d '\366' < /dev/fd/3 | wc -c)" = 0 ] ||
  fail "the original's own bytes are not all overwritten"
exec 3<&-
[ ! -e BRIEF.TXT ] && [ ! -e "$one" ] || fail "the original that could not be padded is not deleted"

# SIGTERM while the wipe's first block is written: the original, its container on disk, is
# removed, no husk stays under its name, and kelvopro ends by the signal.
cp original BRIEF.TXT
start_faulty "$shim" KELVO_FAULT_STALL_AFTER_CALL=pwrite KELVO_FAULT_CALL_MARKER=called -- \
  "$program" -uBRIEF.TXT -vOUT.klv "-p$password" -xs -c
kill -s TERM "$(wait_file called)"
rm called
[ "$(exit_code)" = $((128 + 15)) ] || fail "SIGTERM during the wipe did not end kelvopro by it"
[ ! -e BRIEF.TXT ] && [ ! -e "$one" ] || fail "SIGTERM during the wipe left the original behind"
PASSWORD=$password "$kelvo" decipher --password-env PASSWORD -o back OUT.klv
cmp back original || fail "the container of the signalled wipe does not decipher"
expect_restored
echo "ok"
