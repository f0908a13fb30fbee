# Convenience wrapper around CMake.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all build programs run preview tests-deps test test-asan bench install deb clean

all: build

# The Debian packages building and running need: installed when missing (as
# root), otherwise named. Those only the tests need come with make test.
$(BUILD)/build.ninja:
	scripts/install-deps
	cmake -S . -B $(BUILD) -G Ninja

# What the tests need besides (a browser, PostgreSQL, the lint tools, the
# benchmark library, ...); the build set up again, as it looks for some.
tests-deps: $(BUILD)/build.ninja
	scripts/install-deps --tests
	cmake $(BUILD) >/dev/null

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only the programs of the system, not the tests, benchmarks and fuzzers.
programs: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zol_programs

# Starts the system on the default data folder ./data (drive C is ./data/C).
# The end of the input and Ctrl-C are normal ways to stop it (status 0).
DATA ?= data
run: programs
	scripts/run-system $(BUILD) $(DATA)

# The print preview of what the system printed in ./data: data/LPT1.pdf.
# DATA=FOLDER names another data folder for both.
preview: programs
	$(BUILD)/bin/zolpdf $(DATA)/LPT1.PRN
	@echo "preview: $(DATA)/LPT1.pdf"

# Every test once; only the terminal tests (label tmux), which drive tmux
# with deadlines that a loaded machine can miss, are run once more when they
# fail. TESTS runs the same on another build folder.
TESTS = ctest --output-on-failure -j $(JOBS) -LE tmux; status=$$?; \
	ctest --output-on-failure -j $(JOBS) -L tmux --repeat until-pass:2 || status=1; \
	exit $$status

test: tests-deps
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(TESTS)

build-asan/build.ninja:
	scripts/install-deps --tests
	cmake -S . -B build-asan -G Ninja -DZOL_SANITIZE=ON -DZOL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: build-asan/build.ninja
	cmake --build build-asan -j $(JOBS)
	cd build-asan && $(TESTS)

bench: tests-deps
	cmake --build $(BUILD) -j $(JOBS)
	./scripts/run-bench $(BUILD)

# The programs, their man pages and the guide.
PREFIX ?= /usr/local
install: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zol_installed
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, $(BUILD)/zolpm_VERSION_ARCH.deb.
deb: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zol_installed
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan
