# The two commands of the README: `make run` and `make test`; and
# `make package` for the Debian package.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
RUN_BUILD ?= build-run
# Where the README's commands build from source.
INSTALL_BUILD ?= build-install
PACKAGE_BUILD ?= build-release
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
FUZZ_CXX ?= clang++
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= auto

.PHONY: run run-build test test-deps build build-asan build-tsan package clean
.PHONY: fuzz fuzz-build fuzz-smoke

# The program in a scratch copy of the sample indexes, where its report
# files land too; the index files are copied afresh each time.
run: run-build
	mkdir -p $(RUN_BUILD)/samples
	cp samples/ZOK[0-9][0-9][0-9][0-9] $(RUN_BUILD)/samples/
	cd $(RUN_BUILD)/samples && ../zoksearch

# The two programs alone, from the build packages alone; a folder without
# index files is pointed to the samples of this tree.
run-build:
	@sh tools/install-deps
	cmake -S . -B $(RUN_BUILD) -DCMAKE_BUILD_TYPE=Release -DZOK_TESTS=OFF -DZOK_SOURCE_SAMPLES=ON
	cmake --build $(RUN_BUILD) -j $(JOBS) --target zoksearch zokindex-check

# Both builds and the fuzz targets, then every test of them; the last line
# sums up.
test: test-deps
	$(MAKE) build build-asan build-tsan fuzz-build
	JOBS=$(JOBS) sh tools/run-tests "$(BUILD) tests=$(BUILD)" "$(ASAN_BUILD) tests=$(ASAN_BUILD)" \
	  "$(TSAN_BUILD) threaded tests=$(TSAN_BUILD)" "fuzz smoke runs=$(FUZZ_BUILD)/fuzz"

test-deps:
	@sh tools/install-deps --test

build: test-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_WERROR=ON -DZOK_SOURCE_SAMPLES=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZOK_SANITIZE=ON -DZOK_WERROR=ON -DZOK_SOURCE_SAMPLES=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The tests of the searching threads under ThreadSanitizer.
build-tsan: test-deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_THREAD_SANITIZER=ON -DZOK_WERROR=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target zok_tests

# A Release build without the tests, packed as $(PACKAGE_BUILD)/zoksearch_<version>_<arch>.deb,
# with Debian's hardening flags (fortified calls, stack protector, full RELRO);
# the package of an earlier version goes first, so that one is left.
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	@sh tools/install-deps --package
	rm -f $(PACKAGE_BUILD)/zoksearch_*.deb
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DZOK_TESTS=OFF -DZOK_SOURCE_SAMPLES=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The libFuzzer targets of fuzz/, built with clang and the sanitizers.
fuzz-build:
	@sh tools/install-deps --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOK_FUZZ=ON -DZOK_TESTS=OFF -DZOK_WERROR=ON \
	  -DCMAKE_CXX_COMPILER=$(FUZZ_CXX)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target zok_fuzz_targets

# A short run of each target over its seeds in tests/fuzz/.
fuzz-smoke: fuzz-build
	ctest --test-dir $(FUZZ_BUILD)/fuzz --output-on-failure -j $(JOBS)

# All targets at once, each for FUZZ_SECONDS from its seeds, in FUZZ_WORKERS
# processes (auto: the cores shared out by cost; a number, or
# target=number,...), with one summary line per target; new inputs are kept
# in $(FUZZ_BUILD)/corpus, failing ones in $(FUZZ_BUILD)/artifacts.
fuzz: fuzz-build
	python3 fuzz/campaign --build $(FUZZ_BUILD) --seconds $(FUZZ_SECONDS) --workers $(FUZZ_WORKERS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(RUN_BUILD) $(INSTALL_BUILD) $(PACKAGE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)

# Speed and memory of the program against grep, rg and cat, and its inner
# loops; the tables go to bench/results.md.
.PHONY: bench
bench:
	@sh tools/install-deps --bench
	python3 bench/run --build $(BENCH_BUILD) $(BENCH_FLAGS)
