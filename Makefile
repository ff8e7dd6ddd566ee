# make run: set up, build and start kelvopro; make test: set up, build and run every test;
# make install: build, then install programs, help file and manual pages (PREFIX: cmake's).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build test run bench install clean

all: build

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

run: build
	$(BUILD)/bin/kelvopro

bench: build
	$(BUILD)/bin/kelvo_bench

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)
