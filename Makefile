# make run: set up, build and start kelvopro; make test: set up, build and run every test;
# make sweep: how many x87 keys of other processors opening finds (minutes, not for CI);
# make fuzz: also installs clang, then fuzzes; make deb: a Debian package in $(BUILD_RELEASE)/;
# make install: installs the stripped programs (PREFIX=DIR, else cmake's); it never runs apt-get.
# The package and make install come from a build of their own, optimised without debug
# information and without the tests, so the test build in $(BUILD) stays as it is.
# make cross-aarch64: the six programs for 64-bit ARM; make test-aarch64: the engine and
# container tests, kelvo round trips of both environments, containers moved between this
# machine and ARM, and the coprocessor programs in a terminal, for ARM under qemu.
BUILD ?= build
BUILD_RELEASE ?= build-release
BUILD_AARCH64 ?= build-aarch64
JOBS ?= $(shell nproc)
PREFIX ?=
# The package's maintainer, "Name <address>"; unset, the one the build was configured with.
MAINTAINER ?=
# KELVO_WERROR=ON (as CI sets it) makes every compiler warning an error; unset, nothing is passed.
CMAKE_WERROR = $(if $(KELVO_WERROR),-DKELVO_WERROR=$(KELVO_WERROR))

PROGRAMS = kelvo kelvopro kelvode kelvoen kelvode87 kelvoen87
# What test-aarch64 builds; each test is labelled with the name of the binary it runs.
AARCH64_TESTED = sixbyte_tests x87_tests cipher_tests container_tests kelvo \
  kelvode87 kelvoen87 kelvopro write_hard_cases
# Too slow for the emulator on a CI machine: the model's replay across a 30-million-step cycle.
# The same integer code runs it on x86-64, and on ARM itself in `make test`.
AARCH64_SKIPPED = X87ModelReplayEqualsSteppingAcrossTheCycle
empty :=
space := $(empty) $(empty)

.PHONY: all deps configure compile build test run bench sweep fuzz install deb clean
.PHONY: configure-release compile-release
.PHONY: deps-aarch64 configure-aarch64 cross-aarch64 native-kelvo test-aarch64

all: build

deps:
	scripts/install-deps

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_WERROR)

configure:
	$(CONFIGURE)

# Configure and compile only, for the targets that must not install packages.
compile: configure
	cmake --build $(BUILD) -j$(JOBS)

build: deps
	$(MAKE) compile

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# Only what kelvopro needs, in the test build (make test goes on from there); what the build
# says goes out of sight, its warnings and errors stay on the terminal.
run:
	@scripts/install-deps
	@echo "building kelvopro in $(BUILD)/ (under a minute the first time) ..."
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS) --target kelvopro >/dev/null
	@$(BUILD)/bin/kelvopro

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target kelvo_bench
	$(BUILD)/bin/kelvo_bench

# Far longer than CI may run: how many other processors' x87 keys opening finds.
SWEEP_PASSWORDS ?= 3000
sweep: build
	cmake --build $(BUILD) -j$(JOBS) --target kelvo_last_bits_sweep
	$(BUILD)/bin/kelvo_last_bits_sweep $(SWEEP_PASSWORDS) 10

fuzz:
	scripts/fuzz

# Optimised as the test build (and as Debian builds), without its debug information.
RELEASE = -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON

configure-release:
	cmake -S . -B $(BUILD_RELEASE) $(RELEASE) -DBUILD_TESTING=OFF $(CMAKE_WERROR) \
	  $(if $(MAINTAINER),-DKELVO_MAINTAINER="$(MAINTAINER)")

compile-release: configure-release
	cmake --build $(BUILD_RELEASE) -j$(JOBS)

install: compile-release
	cmake --install $(BUILD_RELEASE) --strip $(if $(PREFIX),--prefix $(PREFIX))

deb: deps
	$(MAKE) compile-release
	cd $(BUILD_RELEASE) && cpack -G DEB

deps-aarch64:
	scripts/install-deps aarch64

# Without debug information, as the package: that is a fifth of the cross build's time, which
# CI spends on 2 cores.
configure-aarch64: deps-aarch64
	cmake -S . -B $(BUILD_AARCH64) --toolchain cmake/aarch64-linux-gnu.cmake $(RELEASE) \
	  -DKELVO_NATIVE_KELVO=$(abspath $(BUILD))/bin/kelvo $(CMAKE_WERROR)

cross-aarch64: configure-aarch64
	cmake --build $(BUILD_AARCH64) -j$(JOBS) --target $(PROGRAMS)

# This machine's kelvo, whose containers the ARM one must open and the other way round.
native-kelvo: deps
	$(MAKE) configure
	cmake --build $(BUILD) -j$(JOBS) --target kelvo

# ctest runs the tests under the emulator the toolchain file names.
test-aarch64: configure-aarch64 native-kelvo
	cmake --build $(BUILD_AARCH64) -j$(JOBS) --target $(AARCH64_TESTED)
	ctest --test-dir $(BUILD_AARCH64) --output-on-failure -j$(JOBS) \
	  -L '^($(subst $(space),|,$(AARCH64_TESTED)))$$' -E '$(AARCH64_SKIPPED)'

clean:
	rm -rf $(BUILD) $(BUILD_RELEASE) $(BUILD_AARCH64)
