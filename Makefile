# vorda: `make run` plays the game, `make test` runs every test (both install what is missing).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
CMAKE_FLAGS ?=
# Options for the game in `make run`, for example ARGS='--lang ko'.
ARGS ?=
# The build tool CMake runs is make too; without this it announces every directory it enters.
MAKEFLAGS += --no-print-directory

CONFIGURE = cmake -S . --log-level=WARNING
RELEASE_CONFIG = -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
ASAN_CONFIG = -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORDA_SANITIZE=ON -DVORDA_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)

.PHONY: all deps build run test test-release test-asan test-arm64 web web-deps web-deps-optional web-build web-serve bench assets clean fuzz monkey soak

all: build

deps:
	./scripts/install-deps.sh

build: deps
	$(CONFIGURE) $(RELEASE_CONFIG)
	cmake --build $(BUILD) -j $(JOBS)

# Only the game itself: no tests, benchmarks or tools. The game says so when there is no display.
run: deps
	$(CONFIGURE) $(RELEASE_CONFIG)
	cmake --build $(BUILD) -j $(JOBS) --target vorda
	$(BUILD)/vorda $(ARGS)

test: deps web-deps-optional test-release test-asan

# The normal build's tests include the browser test, which plays the web build (built first).
test-release: web-build
	$(CONFIGURE) $(RELEASE_CONFIG) -DVORDA_WEB_BUILD_DIR=$(abspath $(WEB_BUILD))
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	$(CONFIGURE) $(ASAN_CONFIG)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The layers without the desktop (engine, renderer, level model, game, phone host), the phone
# library and the level tool cross-built for aarch64 (cmake/aarch64-linux-gnu.cmake), their tests
# run under qemu-user, and the level tool's outputs compared with this machine's. It takes about
# four minutes, so `make test` leaves it out.
ARM64_BUILD ?= build-arm64
ARM64_CONFIG = -B $(ARM64_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/aarch64-linux-gnu.cmake) \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDA_DESKTOP=OFF -DVORDA_BUILD_BENCHMARKS=OFF \
  -DVORDA_NATIVE_LEVELS_BIN=$(abspath $(BUILD)/vorda-levels) $(CMAKE_FLAGS)

test-arm64: deps
	./scripts/install-deps.sh --arm64
	$(CONFIGURE) $(RELEASE_CONFIG)
	cmake --build $(BUILD) -j $(JOBS) --target vorda-levels
	$(CONFIGURE) $(ARM64_CONFIG)
	cmake --build $(ARM64_BUILD) -j $(JOBS)
	ctest --test-dir $(ARM64_BUILD) --output-on-failure -j $(JOBS)

# The game in a web browser: $(WEB_BUILD)/ holds the page, ready for any static web server.
web: web-deps web-build

web-deps:
	./scripts/install-deps.sh --web

# make test goes on without them: the browser test then says it is skipped.
web-deps-optional:
	./scripts/install-deps.sh --web || echo "make: Emscripten or Chromium could not be installed; the browser test will be skipped" >&2

web-build:
	./scripts/build-web.sh $(WEB_BUILD) $(JOBS)

web-serve: web
	python3 web/serve.py $(WEB_BUILD) $(WEB_PORT)

bench: build
	for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

assets:
	./scripts/install-deps.sh --assets
	./tools/assets/generate.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(ARM64_BUILD)

# Fuzzing (clang and libFuzzer): every target for FUZZ_SECONDS, all at once, after their
# regression inputs and seeds.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = uncompress season level_body settings strings script

fuzz:
	./scripts/install-deps.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDA_FUZZ=ON \
	  -DVORDA_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addsuffix _fuzz,$(FUZZ_TARGETS))
	./tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Random touches over every scene in the sanitizer build: EVENTS of them from SEED, shared out over
# MONKEY_LANES monkeys at once.
EVENTS ?= 10000
SEED ?= 1
MONKEY_LANES ?= $(JOBS)

monkey: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORDA_SANITIZE=ON -DVORDA_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target vorda vorda-levels
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LANES=$(MONKEY_LANES) \
	  ./tests/monkey/monkey.sh $(ASAN_BUILD)/vorda $(ASAN_BUILD)/vorda-levels $(EVENTS) $(SEED)

# Kills in the middle of saves: KILLS of them, then a check that no file is damaged, lost or left.
KILLS ?= 1000

soak: build
	cmake --build $(BUILD) -j $(JOBS) --target save_loop
	./tests/soak/kill_during_save.sh $(BUILD)/tests/save_loop $(BUILD)/vorda $(KILLS) $(SEED)
