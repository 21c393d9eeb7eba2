# vorda: `make run` plays the game, `make test` runs every test (both install what is missing).
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-release test-asan web web-deps web-deps-optional web-build web-serve bench assets clean

all: build

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./scripts/run-game.sh $(BUILD)/vorda

test: deps web-deps-optional test-release test-asan

# The normal build's tests include the browser test, which plays the web build (built first).
test-release: web-build
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDA_WEB_BUILD_DIR=$(abspath $(WEB_BUILD)) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVORDA_SANITIZE=ON -DVORDA_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
