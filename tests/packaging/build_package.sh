# Sourced by the package tests: build_package BUILD DIRECTORY makes the Debian package of the
# build tree BUILD with CPack in DIRECTORY and prints its path.
build_package() {
  cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2" >/dev/null
  local package
  package=$(echo "$2"/*.deb)
  [ -f "$package" ] || { echo "cpack made no package" >&2; return 1; }
  echo "$package"
}
