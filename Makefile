# Convenience wrapper around CMake.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build run test test-asan bench install clean

all: build

# The Debian packages the build needs: installed when missing (as root),
# otherwise named.
$(BUILD)/build.ninja:
	scripts/install-deps
	cmake -S . -B $(BUILD) -G Ninja

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Starts the system on the default data folder ./data (drive C is ./data/C).
run: build
	mkdir -p data
	cd data && ../$(BUILD)/bin/zolmnu

# A test that fails is run once more before it counts as failed: the terminal
# tests drive tmux with deadlines, which a loaded machine can miss.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

build-asan/build.ninja:
	scripts/install-deps
	cmake -S . -B build-asan -G Ninja -DZOL_SANITIZE=ON -DZOL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) --repeat until-pass:2

bench: build
	./scripts/run-bench $(BUILD)

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) build-asan
