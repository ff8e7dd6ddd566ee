# make run: set up, build and start kelvopro; make test: set up, build and run every test;
# make fuzz: also installs clang, then fuzzes; make deb: a Debian package in $(BUILD)/;
# make install: installs what is built (PREFIX=DIR, else cmake's); it never runs apt-get.
BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?=

.PHONY: all deps compile build test run bench fuzz install deb clean

all: build

deps:
	scripts/install-deps

# Configure and compile only, for the targets that must not install packages.
compile:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

build: deps
	$(MAKE) compile

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

run: build
	$(BUILD)/bin/kelvopro

bench: build
	$(BUILD)/bin/kelvo_bench

fuzz:
	scripts/fuzz

install: compile
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
