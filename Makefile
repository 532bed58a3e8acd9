# The two commands a newcomer needs: `make test` and `make play`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
# Warnings are errors here and in CI; a plain cmake build leaves them warnings.
WERROR ?= ON

.PHONY: setup build asan release format format-check test test-plain test-asan test-web web serve bench fuzz play clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

asan: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=$(WERROR) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# The packagers' configuration, warnings as errors, so a new warning at -O3 is found here first.
release: setup
	@cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=$(WERROR) -DQV_BENCH=OFF >/dev/null
	@cmake --build build-release -j $(JOBS)

test-plain: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# The WebAssembly build (Debian's emscripten) into build-web/: page, script, wasm and data.
WEB_BUILD ?= build-web
web: setup
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_BUILD) -G Ninja -DQV_WERROR=$(WERROR) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the web build to this machine and to phones on the same network.
serve: web
	@echo "serving $(WEB_BUILD) on http://127.0.0.1:8080 (a phone on this network: http://$$(hostname -I | cut -d' ' -f1):8080)"
	@cd $(WEB_BUILD) && python3 -m http.server 8080 --bind 0.0.0.0

# The browser tests: the web build in Debian's Chromium through Playwright, as a phone and a
# tablet.
test-web: web
	@bash tests/web/run.sh $(WEB_BUILD)

# Every test, plain and under AddressSanitizer + UndefinedBehaviorSanitizer, and in the browser.
test: test-plain test-asan test-web

bench: build
	@for b in $(BUILD)/bench/bench_* $(BUILD)/tools/levelgen/bench_solver; do echo "== $$b"; $$b; done

fuzz: setup
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DQV_BENCH=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_nrbf
	@mkdir -p build-fuzz/corpus && build-fuzz/fuzz/fuzz_nrbf -max_total_time=60 build-fuzz/corpus fuzz/corpus/nrbf

play: build
	@$(BUILD)/quorvel

# Every tracked C++ file, formatted with the root .clang-format; format-check only reports.
CXX_FILES = git ls-files -- '*.h' '*.cpp'
format:
	@$(CXX_FILES) | xargs clang-format -i

format-check:
	@$(CXX_FILES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-release build-fuzz $(WEB_BUILD)
