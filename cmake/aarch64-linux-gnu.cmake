# Cross build for 64-bit ARM with Debian's cross compiler and the arm64 libraries installed
# beside the native ones (multiarch): scripts/install-deps aarch64 sets both up.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# The arm64 .pc files and the architecture-independent ones, never the native ones.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# Tests (and their discovery at build time) run in qemu's user mode on the multiarch arm64
# run-time libraries (/lib/ld-linux-aarch64.so.1 and /lib/aarch64-linux-gnu). Not with
# -L /usr/aarch64-linux-gnu: its loader would meet the multiarch C library of another build,
# and the first thread started hangs in pthread_create.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
