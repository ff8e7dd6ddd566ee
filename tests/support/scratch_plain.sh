# Shared by the kelvo round-trip scripts: a scratch directory, removed on exit, made the
# current one, with a file `plain` to encipher. Source it.
directory=$(mktemp -d)
trap 'rm -rf "$directory"' EXIT
cd "$directory"

# Every byte value, and more than one block of the block-buffered file access.
every_byte=$(printf '\\%03o' {0..255})
for _ in {1..300}; do printf "$every_byte"; done > plain
