#!/usr/bin/env bash
# A text-menu program in a real terminal (tmux): encipher a file, compare the container with
# the one kelvo writes, decipher it back, compare the bytes, shrink the terminal below 80 x 25
# and back (SIGWINCH: a message, then the menu redrawn in the middle), quit with exit code 0.
#
#   tmux_round_trip.sh [EMULATOR] PROGRAM KELVO ENV LANGUAGE CONTAINER
#   ENV: soft or x87 (kelvo's --env); LANGUAGE: de or en; CONTAINER: the build's default name;
#   EMULATOR runs both programs of a cross build.
# Exit 77 (skipped) without tmux.
set -euo pipefail

emulator=()
[ $# = 6 ] && { emulator=("$1"); shift; }
program=$1 kelvo=$2 environment=$3 language=$4 container=$5
source "$(dirname "$0")/../support/text_menu_texts.sh"
text_menu_texts "$language"

source "$(dirname "$0")/../support/tmux_session.sh" textmenu menu

cd "$directory"
head -c 5000 /dev/urandom > "KELVOED!.TXT"
cp "KELVOED!.TXT" original
printf 'Müller\n' > password

# The pane's shell keeps the program's exit code; the program itself ignores its argument.
tmux_ new-session -d -s menu -x 80 -y 25 -c "$directory" \
  "sh -c '${emulator[*]} \"\$0\" ignored-argument; echo \$? > exit-code; sleep 60' '$program'"
wait_for "$menu"

keys 3
wait_for "$password_prompt"
keys "Müller" Enter
wait_for "$hisec"
keys n
wait_for "$menu"
[ -f "$container" ] || { echo "no container $container"; ls -la; exit 1; }

"${emulator[@]}" "$kelvo" encipher --env "$environment" --password-file password -o kelvo.klv "KELVOED!.TXT"
cmp "$container" kelvo.klv || { echo "the container differs from kelvo's"; exit 1; }

rm "KELVOED!.TXT"
keys 4
wait_for "$password_prompt"
keys "Müller" Enter
wait_for "$done_text"
keys x
wait_for "$menu"
cmp original "KELVOED!.TXT" || { echo "the deciphered file differs"; exit 1; }

program_name=$(basename "$program")
tmux_ resize-window -t menu -x 60 -y 20
wait_for "$program_name $too_small"
tmux_ resize-window -t menu -x 90 -y 30
wait_for "$menu"
wait_for -n "$too_small"
# In the middle of the larger terminal: the title at (23, 2) of the screen moves by (5, 2).
pane | sed -n 4p | grep -q '^ \{27\}K' || fail "the screen is not in the middle"

keys 0
for _ in $(seq 200); do
  [ -s exit-code ] && break
  sleep 0.05
done
[ "$(cat exit-code 2>/dev/null)" = 0 ] || { echo "the program did not end with exit code 0"; exit 1; }
echo "ok"
