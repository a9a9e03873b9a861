# Jigswap: the two commands of the README and a few helpers.
#   make run    installs what is missing, builds the game (Release) and starts it
#   make test   installs what is missing, builds everything in Release (a compiler warning fails it)
#               and runs every test; the game, the benchmarks and the soak then reuse that build
#   make bench  builds and runs the benchmarks (Release)
#   make asan   runs every test under AddressSanitizer + UndefinedBehaviorSanitizer, leaks included
#               (tests/sanitizer/lsan.supp names the libraries that keep memory until exit: SDL, Mesa, fonts)
#   make tsan   runs every test under ThreadSanitizer (tests/sanitizer/tsan.supp: third-party code only)
#   make fuzz   builds the libFuzzer targets (in the asan build) and runs each from its committed
#               corpus, FUZZ_BUDGET seconds shared between them
#   make soak   random input for 40,000 frames per scene headless and SOAK_DRAWN_FRAMES drawn off
#               screen, and 1,000 level starts, memory sampled (SOAK_SCENES=0,1,2,3 by default)
#   make tidy   runs clang-tidy over the engine
#   make install    builds (Release) and installs under PREFIX (/usr/local), into DESTDIR when given
#   make package    builds (Release) and writes the Debian package build/release/jigswap_<version>_<arch>.deb
#   make web        builds the game as a web page in build/web (emscripten; its libraries from Debian's
#                   source packages into build/web-deps, once)
#   make web-serve  serves build/web on 127.0.0.1 (WEB_PORT, 8080 by default; the address is printed)
#   make web-test   builds the page and runs the browser tests (tests/web) in headless Chromium
#   make web-bench  the web build's figures (size, load to first frame, frame times) beside the
#                   desktop build's off screen

JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
FUZZ_BUDGET ?= 120
SOAK_SCENES ?= 0,1,2,3
SOAK_DRAWN_FRAMES ?= 1000
RELEASE := build/release
PREFIX ?= /usr/local
WEB := build/web
WEB_PORT ?= 8080
# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer for `make asan` (every test) and
# `make fuzz` (the libFuzzer targets, their coverage on every object): the library is compiled once
# for both, and either runs alone from a clean checkout. At -O1 the instrumented tests run in a third
# of their -O0 time, which more than pays for the slower compile, and the fuzzers go deeper.
ASAN := build/asan
ASAN_CONFIGURE = CC=clang CXX=clang++ cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
  -DJIGSWAP_SANITIZE=ON -DJIGSWAP_FUZZ=ON -DJIGSWAP_BENCH=OFF

.PHONY: run test bench asan tsan fuzz soak tidy setup clean install package web web-serve web-test web-bench

setup:
	@scripts/setup

$(RELEASE)/CMakeCache.txt: | setup
	cmake -S . -B $(RELEASE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release

run: setup $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target jigswap
	@scripts/run-game $(RELEASE)/jigswap

test: setup
	scripts/check-layers
	cmake -S . -B $(RELEASE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DJIGSWAP_BENCH=ON -DJIGSWAP_WERROR=ON
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j $(JOBS)

bench: setup $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target jigswap_bench jigswap
	$(RELEASE)/jigswap_bench

asan:
	@scripts/setup --fuzz
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN) -j $(JOBS)
	@# intercept_tls_get_addr=0: this sanitizer runtime misreads the dynamic TLS of Mesa's loaded drivers
	@# now and then and its leak check crashes at exit; the game's own code keeps nothing in TLS.
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j $(JOBS)

tsan: setup
	@# -O1: the build takes about three quarters of -O2's, and the tests about as long (their time is the sanitizer's).
	cmake -S . -B build/tsan $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJIGSWAP_TSAN=ON -DJIGSWAP_BENCH=OFF \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
	cmake --build build/tsan -j $(JOBS)
	@# ignore_noninstrumented_modules: copies that Mesa, FFmpeg and SDL make inside their own code are not
	@# checked (a fifth of a drawing test's time); the game's own accesses and every lock still are.
	cd build/tsan && TSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/tsan.supp:halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1 \
	  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j $(JOBS)

fuzz:
	@scripts/setup --fuzz
	$(ASAN_CONFIGURE)
	cmake --build $(ASAN) -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers $(ASAN) $(FUZZ_BUDGET)

soak: setup $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target jigswap
	scripts/soak input $(RELEASE)/jigswap --scenes $(SOAK_SCENES) --frames 40000
	scripts/soak input $(RELEASE)/jigswap --scenes $(SOAK_SCENES) --frames $(SOAK_DRAWN_FRAMES) --gl
	scripts/soak levels $(RELEASE)/jigswap --count 1000 --baseline 50

tidy: setup $(RELEASE)/CMakeCache.txt
	find src/engine -name '*.cpp' | xargs -P $(JOBS) -n 8 clang-tidy -p $(RELEASE) --quiet

install: setup $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target installed
	DESTDIR=$(DESTDIR) cmake --install $(RELEASE) --prefix $(PREFIX)

package: setup $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target installed
	cd $(RELEASE) && cpack -G DEB

# emcc's optimiser needs Debian's acorn, which this machine's own Node.js does not look for.
web: export NODE_PATH := /usr/share/nodejs
web:
	@scripts/setup --web
	JOBS=$(JOBS) scripts/web-deps build/web-deps
	emcmake cmake -S . -B $(WEB) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(WEB) -j $(JOBS)

web-serve: web
	scripts/web-serve --root $(WEB) --port $(WEB_PORT)

web-test: web
	node --test --test-concurrency=1 tests/web/

web-bench: web $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS) --target jigswap
	SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy node bench/web/web_bench.mjs --desktop $(RELEASE)/jigswap

clean:
	rm -rf build
