# The two commands of the README: `make run` and `make test`; and
# `make package` for the Debian package.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
PACKAGE_BUILD ?= build-release

.PHONY: run test deps build build-asan unit-tests package clean

run: build
	cd samples && ../$(BUILD)/zoksearch

test: deps
	$(MAKE) build build-asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PACKAGE_BUILD)
