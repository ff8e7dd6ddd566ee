#!/usr/bin/env bash
# One kelvo call over many small files: `kelvo encipher -r` over a tree of COUNT files of SIZE
# bytes each (default 1,000,000 empty ones, 1,000 to a directory), then `kelvo decipher -r` over
# the containers, on tmpfs where there is one. Each call's wall time and peak memory come from
# /usr/bin/time -v; the plaintexts are removed between the two calls, so that the deciphered
# files are new ones. A million 4 KiB files take some 13 GB of tmpfs.
#
#   bench/many_files.sh [COUNT [SIZE [JOBS]]]   (after make; uses build/bin/, or KELVO_BIN)
set -euo pipefail

count=${1:-1000000}
size=${2:-0}
jobs=${3:-$(nproc)}
per_directory=1000
bin=${KELVO_BIN:-$(cd "$(dirname "$0")/../build/bin" && pwd)}
work=$(mktemp -d "${TMPDIR:-/dev/shm}/kelvo-many.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'Kelvo\n' > password

# COUNT files of SIZE bytes under tree/, up to per_directory to a directory, and their sums.
for ((first = 0; first < count; first += per_directory)); do
  directory=tree/d$((first / per_directory))
  mkdir -p "$directory"
  n=$((count - first < per_directory ? count - first : per_directory))
  if [ "$size" -eq 0 ]; then
    (cd "$directory" && seq -f 'f%07g.txt' "$first" $((first + n - 1)) | xargs touch)
  else
    head -c $((size * n)) /dev/urandom |
      split -b "$size" -d -a 7 --additional-suffix=.txt - "$directory/f"
  fi
done
find tree -type f -print0 | xargs -0 md5sum > sums

# kelvo ARGS...: "SECONDS PEAK_KIB" of one call.
kelvo() {
  /usr/bin/time -v -o took "$bin/kelvo" "$@" --jobs "$jobs" --password-file password -r tree \
    2> said || { tail -n 5 said >&2; exit 1; }
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0;
                                         for (i = 1; i <= n; ++i) s = s * 60 + t[i]; wall = s }
              /Maximum resident set size/ { rss = $2 }
              END { printf "%.2f %d", wall, rss }' took
}

read -r enc_s enc_kib <<< "$(kelvo encipher)"
[ "$(find tree -name '*.klv' | wc -l)" -eq "$count" ] || { echo "containers missing"; exit 1; }
find tree -type f ! -name '*.klv' -delete
read -r dec_s dec_kib <<< "$(kelvo decipher)"
[ "$(find tree -type f ! -name '*.klv' | wc -l)" -eq "$count" ] || { echo "outputs missing"; exit 1; }
md5sum -c --quiet sums || { echo "an output differs"; exit 1; }

printf '%d files of %d bytes, --jobs %d   seconds   peak MB\n' "$count" "$size" "$jobs"
printf 'encipher -r                 %9.2f %9.1f\n' "$enc_s" "$(echo "$enc_kib / 1024" | bc -l)"
printf 'decipher -r                 %9.2f %9.1f\n' "$dec_s" "$(echo "$dec_kib / 1024" | bc -l)"
