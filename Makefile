# Jigswap: the two commands of the README and a few helpers.
#   make run    installs what is missing, builds the game (Release) and starts it
#   make test   installs what is missing, builds everything (a compiler warning fails it) and runs every test
#   make bench  builds and runs the benchmarks (Release)
#   make asan   runs every test under AddressSanitizer + UndefinedBehaviorSanitizer, leaks included
#               (tests/sanitizer/lsan.supp names the libraries that keep memory until exit: SDL, Mesa, fonts)
#   make fuzz   builds the libFuzzer targets with clang and runs each from its committed corpus
#   make soak   random input for 20,000 frames per scene headless and 3,000 drawn off screen, and
#               1,000 level starts, memory sampled (SOAK_SCENES=0,1,2,3 by default)
#   make tidy   runs clang-tidy over the engine
#   make install    builds (Release) and installs under PREFIX (/usr/local), into DESTDIR when given
#   make package    builds (Release) and writes the Debian package build/release/jigswap_<version>_<arch>.deb

JOBS ?= $(shell nproc)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
FUZZ_SECONDS ?= 30
SOAK_SCENES ?= 0,1,2,3
PREFIX ?= /usr/local

.PHONY: run test bench asan fuzz soak tidy setup clean install package

setup:
	@scripts/setup

build/release/CMakeCache.txt: | setup
	cmake -S . -B build/release $(GENERATOR) -DCMAKE_BUILD_TYPE=Release

run: setup build/release/CMakeCache.txt
	cmake --build build/release -j $(JOBS) --target jigswap
	@scripts/run-game build/release/jigswap

test: setup
	scripts/check-layers
	cmake -S . -B build/test $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJIGSWAP_BENCH=ON -DJIGSWAP_WERROR=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j $(JOBS)

bench: setup build/release/CMakeCache.txt
	cmake --build build/release -j $(JOBS) --target jigswap_bench jigswap
	build/release/jigswap_bench

asan: setup
	cmake -S . -B build/asan $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DJIGSWAP_SANITIZE=ON -DJIGSWAP_BENCH=OFF
	cmake --build build/asan -j $(JOBS)
	@# intercept_tls_get_addr=0: this sanitizer runtime misreads the dynamic TLS of Mesa's loaded drivers
	@# now and then and its leak check crashes at exit; the game's own code keeps nothing in TLS.
	cd build/asan && ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ctest --output-on-failure -j $(JOBS)

fuzz:
	@scripts/setup --fuzz
	CC=clang CXX=clang++ cmake -S . -B build/fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DJIGSWAP_FUZZ=ON -DJIGSWAP_TESTS=OFF -DJIGSWAP_BENCH=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers build/fuzz $(FUZZ_SECONDS)

soak: setup build/release/CMakeCache.txt
	cmake --build build/release -j $(JOBS) --target jigswap
	scripts/soak input build/release/jigswap --scenes $(SOAK_SCENES) --frames 20000
	scripts/soak input build/release/jigswap --scenes $(SOAK_SCENES) --frames 3000 --gl
	scripts/soak levels build/release/jigswap --count 1000 --baseline 50

tidy: setup build/release/CMakeCache.txt
	find src/engine -name '*.cpp' | xargs -P $(JOBS) -n 8 clang-tidy -p build/release --quiet

install: setup build/release/CMakeCache.txt
	cmake --build build/release -j $(JOBS) --target jigswap jigswap_mp4 jigswap_sound jigswap_man jigswap_changelog
	DESTDIR=$(DESTDIR) cmake --install build/release --prefix $(PREFIX)

package: setup build/release/CMakeCache.txt
	cmake --build build/release -j $(JOBS) --target jigswap jigswap_mp4 jigswap_sound jigswap_man jigswap_changelog
	cd build/release && cpack -G DEB

clean:
	rm -rf build
