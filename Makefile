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

.PHONY: all deps build run test test-deps test-release test-asan test-arm64 web web-deps web-build web-serve bench assets clean fuzz monkey soak deb race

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

# Both builds run their tests whatever the first one's result; the last two lines say how each went.
test: test-deps
	@release=passed; asan=passed; \
	$(MAKE) test-release || release=FAILED; \
	$(MAKE) test-asan || asan=FAILED; \
	echo "make test: normal build ($(BUILD)): $$release$$(sh scripts/failed-tests.sh $(BUILD))"; \
	echo "make test: sanitizer build ($(ASAN_BUILD)): $$asan$$(sh scripts/failed-tests.sh $(ASAN_BUILD))"; \
	[ $$release = passed ] && [ $$asan = passed ]

# One install for everything make test uses, so that without sudo there is one apt-get line for
# all of it. Without Emscripten or Chromium the tests still run and the browser test says it is
# skipped; without the core packages make stops.
test-deps:
	@if ! ./scripts/install-deps.sh --web; then \
	  ./scripts/install-deps.sh --check || exit 1; \
	  echo "make: going on without Emscripten or Chromium; the browser test will be skipped" >&2; \
	fi

# The normal build's tests include the browser test, which plays the web build (built first).
test-release: web-build
	@rm -f $(BUILD)/Testing/Temporary/LastTestsFailed.log
	$(CONFIGURE) $(RELEASE_CONFIG) -DVORDA_WEB_BUILD_DIR=$(abspath $(WEB_BUILD))
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	@rm -f $(ASAN_BUILD)/Testing/Temporary/LastTestsFailed.log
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

web-build:
	./scripts/build-web.sh $(WEB_BUILD) $(JOBS)

web-serve: web
	python3 web/serve.py $(WEB_BUILD) $(WEB_PORT)

bench: build
	for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The benchmarks' figures beside their floors, as one markdown table with the machine's load, in
# BENCH_REPORT. QLZ_REF_BENCH names a program that times another build of the codec on the same
# inputs (see bench/report.py); BENCH_CORE the processor both run on.
BENCH_REPORT ?= $(BUILD)/bench-report.md
QLZ_REF_BENCH ?=
BENCH_CORE ?=

.PHONY: bench-report
bench-report: build
	python3 bench/report.py --build $(BUILD) --out $(BENCH_REPORT) \
	  $(if $(QLZ_REF_BENCH),--reference $(QLZ_REF_BENCH)) $(if $(BENCH_CORE),--core $(BENCH_CORE))

# The desktop game as a Debian package, vorda_VERSION_ARCH.deb at the top of the checkout.
DEB_BUILD ?= build-deb

deb:
	./scripts/install-deps.sh --deb
	./scripts/build-deb.sh $(DEB_BUILD)

assets:
	./scripts/install-deps.sh --assets
	./tools/assets/generate.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(DEB_BUILD) $(ARM64_BUILD)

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

# Processes writing one season and the settings at the same moment: ROUNDS rounds of RACE_WRITERS
# writers and two imports, then a check that nothing is lost.
ROUNDS ?= 1000
RACE_WRITERS ?= 2

race: build
	cmake --build $(BUILD) -j $(JOBS) --target race_writer vorda-levels
	./tests/race/race.sh $(BUILD)/tests/race_writer $(BUILD)/vorda-levels $(ROUNDS) $(RACE_WRITERS)
