# make run: install what is missing (no Node.js), build, start the application.
# make test: install, build, run every test, then the core tests, the window tests and the window
# benchmarks under ASan/UBSan.
# make bench: build optimised and run the benchmarks.
# make package: a Debian package of the application from an optimised tree (no Node.js).
# test, bench and backend need Node.js (the version backend/server/package.json names); their
# set-up checks it and stops with a message when it is older.
SHELL := /bin/bash
# One compile job per core, at most one per 1.5 GB of available memory.
JOBS ?= $(shell awk -v cores=$$(nproc) '/MemAvailable/ { j = int($$2 / 1500000); if (j < 1) j = 1; print (j < cores ? j : cores) }' /proc/meminfo)
BUILD ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
PACKAGE_BUILD ?= build-package
CMAKE_FLAGS ?=
# Flags of the main tree only (CI builds it without debug information).
MAIN_FLAGS ?=

.PHONY: setup setup-app build run test test-main test-asan bench package backend backend-bench clean

setup:
	@bash scripts/setup

setup-app:
	@bash scripts/setup --app

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(MAIN_FLAGS) $(CMAKE_FLAGS)

build: setup-app $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/ZurireHalvo

test: setup
	@$(MAKE) --no-print-directory test-main test-asan

test-main: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	bash scripts/with-test-services ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 600

# make test-asan: the program built with ASan/UBSan (-O1, line tables only), building and running
# the core tests, the window tests, the journey, the verification tests and one pass of each
# window benchmark (target sanitized-checks, chosen by label).
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug '-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1' \
	  -DHALVO_SANITIZE=ON $(CMAKE_FLAGS)

ASAN_LABELS ?= ^tst_core_|_window$$|^tst_app_journey$$|^tst_app_verify$$|^bench_once$$

test-asan: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target sanitized-checks
	bash scripts/with-test-services ctest --test-dir $(ASAN_BUILD) -L '$(ASAN_LABELS)' -j $(JOBS) --output-on-failure --timeout 600

$(BENCH_BUILD)/build.ninja:
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

bench: setup $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target halvo-bench
	$(BENCH_BUILD)/bench/halvo-bench

# The package installs only the program and its files: build just those, stripped by CPack.
# PACKAGE_OUT: where the .deb goes (default the tree itself).
PACKAGE_OUT ?=
$(PACKAGE_BUILD)/build.ninja:
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON $(CMAKE_FLAGS)

package: setup-app $(PACKAGE_BUILD)/build.ninja
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target ZurireHalvo halvo_packaging_files
	cd $(PACKAGE_BUILD) && cpack -G DEB $(if $(PACKAGE_OUT),-B $(abspath $(PACKAGE_OUT)))

# make backend: the development sync backend (cluster and state in backend/.local/).
backend: setup
	node backend/server/bin/halvo-backend.js dev

backend-bench: setup
	node backend/server/bench/push-pull.js

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(PACKAGE_BUILD)
