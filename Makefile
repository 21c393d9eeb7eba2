# vorda: `make run` plays the game, `make test` runs every test (both install what is missing).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-release test-asan bench assets clean fuzz monkey soak

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/run-game.sh $(BUILD)/vorda

test: deps test-release test-asan

test-release:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORDA_SANITIZE=ON -DVORDA_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

assets:
	./scripts/install-deps.sh --assets
	./tools/assets/generate.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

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
