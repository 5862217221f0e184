# The README's commands. Each one installs what it needs, builds, then does its job.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
# The Windows program, cross-built against the unpacked Windows prefix (see README, "Windows").
WINDOWS_BUILD ?= build-windows
# Seconds each fuzz harness runs: about a minute in all within `make test`, as long as asked with
# `make fuzz FUZZ_SECONDS=3600`.
FUZZ_SECONDS ?= 6
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup build run test bench fuzz fuzz-build sanitize sanitize-address sanitize-thread tidy clean
.PHONY: windows windows-installer windows-test

setup:
	@scripts/setup

# ccache, where installed, keeps rebuilds of unchanged sources cheap.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Warnings as errors: always for `make test` (and so in CI), on request for the others
# (`make build WERROR=-DLEMMIK_WERROR=ON`).
WERROR ?=
test: WERROR = -DLEMMIK_WERROR=ON

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) $(WERROR) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/lemmik/lemmik

test: build fuzz-build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@fuzz/run $(FUZZ_BUILD) 6

# lemmik.exe and its test programs, with the DLLs beside the program in $(WINDOWS_BUILD)/lemmik.
windows: setup
	@scripts/windows-prefix $(WINDOWS_BUILD)
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DLEMMIK_WINDOWS_PREFIX=$(abspath $(WINDOWS_BUILD))/prefix -DCMAKE_BUILD_TYPE=Release \
	  $(LAUNCHER) >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# The installer, $(WINDOWS_BUILD)/lemmik-setup.exe.
windows-installer: windows
	@scripts/windows-installer $(WINDOWS_BUILD)

# The Windows leg: the tests under Wine, the exports against Linux's, the installer (skipped, in
# one line, without the prefix archive). Not yet part of `make test`: it has not passed whole here.
windows-test: build
	@scripts/windows-check $(BUILD) $(WINDOWS_BUILD) $(JOBS)

# The parsers under clang's libFuzzer with AddressSanitizer and UBSan.
# Warnings as errors are the normal build's; the harnesses are built by clang, which warns
# about other things, and a warning there must not stop the fuzzing.
fuzz-build: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DLEMMIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEMMIK_WERROR=OFF $(LAUNCHER) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(HARNESS)

bench: build
	@bench/run $(BUILD)

# Every test program built with AddressSanitizer and UBSan and the whole suite run (into
# build-asan/), then the tests that work on several threads built with ThreadSanitizer and run
# (into build-tsan/). Each stops at the first finding.
sanitize: sanitize-address sanitize-thread

# Lighter optimisation and line tables only: the sanitizer builds compile faster and still name
# the line of every finding.
SANITIZE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo '-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG' '-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG'

sanitize-address: setup
	@cmake -S . -B $(ASAN_BUILD) -DLEMMIK_SANITIZE=address $(SANITIZE_FLAGS) $(LAUNCHER) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

sanitize-thread: setup
	@cmake -S . -B $(TSAN_BUILD) -DLEMMIK_SANITIZE=thread $(SANITIZE_FLAGS) $(LAUNCHER) >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target lemmik_threaded_tests
	@cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -L threads

# clang-tidy over every source of src/ with the checks of .clang-tidy; fails on any finding.
tidy: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON $(LAUNCHER) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@scripts/tidy $(BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(WINDOWS_BUILD)
