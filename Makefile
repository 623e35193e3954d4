# The two commands of the README: `make run` and `make test`; and
# `make package` for the Debian package.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
PACKAGE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
FUZZ_CXX ?= clang++
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1

.PHONY: run test deps build build-asan package clean
.PHONY: fuzz fuzz-build fuzz-smoke

run: build
	cd samples && ../$(BUILD)/zoksearch

test: deps
	$(MAKE) build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)
	$(MAKE) fuzz-smoke

deps:
	@sh tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZOK_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# A Release build without the tests, packed as $(PACKAGE_BUILD)/zoksearch_<version>_<arch>.deb.
package:
	@sh tools/install-deps --package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZOK_TESTS=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The libFuzzer targets of fuzz/, built with clang and the sanitizers.
fuzz-build:
	@sh tools/install-deps --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_FUZZ=ON -DZOK_TESTS=OFF \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zok_fuzz_targets

# A short run of each target over its seeds in tests/fuzz/.
fuzz-smoke: fuzz-build
	ctest --test-dir $(FUZZ_BUILD)/fuzz --output-on-failure -j $(JOBS)

# All targets at once, each for FUZZ_SECONDS from its seeds, in FUZZ_WORKERS
# processes (a number, or target=number,...), with one summary line per
# target; new inputs are kept in $(FUZZ_BUILD)/corpus, failing ones in
# $(FUZZ_BUILD)/artifacts.
fuzz: fuzz-build
	python3 fuzz/campaign --build $(FUZZ_BUILD) --seconds $(FUZZ_SECONDS) --workers $(FUZZ_WORKERS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD)
	rm -rf $(FUZZ_BUILD)

# Speed and memory of the program against grep, rg and cat, and its inner
# loops; the tables go to bench/results.md.
BENCH_BUILD ?= build-bench
.PHONY: bench
bench:
	python3 bench/run --build $(BENCH_BUILD)
