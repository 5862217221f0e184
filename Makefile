# The README's commands. Each one installs what it needs, builds, then does its job.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
# The Windows program, cross-built against the unpacked Windows prefix (see README, "Windows").
WINDOWS_BUILD ?= build-windows
# Seconds each fuzz harness runs: about a minute in all within `make test`, as long as asked with
# `make fuzz FUZZ_SECONDS=3600`.
FUZZ_SECONDS ?= 6
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup build run test bench fuzz fuzz-build clean windows windows-installer windows-test

setup:
	@scripts/setup

# ccache, where installed, keeps rebuilds of unchanged sources cheap.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null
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
fuzz-build: setup
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DLEMMIK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(HARNESS)

bench: build
	@bench/run $(BUILD)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
