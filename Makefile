# Thin wrapper over CMake: `make run` and `make test`; `make fuzz` builds the
# fuzz target apart (clang, its own build folder, never part of the above);
# `make windows` cross-builds the Windows programs (mingw-w64, the SDK that
# `make windows-sdk` builds once outside the tree), never part of them either.
MAKEFLAGS += --no-print-directory
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
EXAMPLE ?= data/vidu_thietke_cotchunhat.FDO
CMAKE_ARGS ?=
FUZZ_BUILD ?= build-fuzz
LTO_BUILD ?= build-lto
FUZZ_TIME ?= 60
WINDOWS_BUILD ?= build-windows
FUNDO_WINDOWS_SDK ?= $(HOME)/.cache/fundo/windows-sdk
WINDOWS_PROGRAMS = fundo fundo-calc fundo-draw sheetconv

.PHONY: all deps build run test clean fuzz fuzz-run lto-check windows-sdk windows

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-example.sh $(BUILD) $(EXAMPLE)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The libraries and programs linked with link-time optimisation and -Wodr:
# a name with two definitions in one program fails the link. Unoptimised
# (the type merging needs no optimisation), without tests and benchmarks.
lto-check: deps
	@cmake -S . -B $(LTO_BUILD) -DCMAKE_BUILD_TYPE=Debug -DFUNDO_LTO_CHECK=ON -DFUNDO_WERROR=ON \
		-DFUNDO_BUILD_TESTS=OFF -DFUNDO_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(LTO_BUILD) -j $(JOBS)

# The fuzzer adds what it finds to the first corpus folder, so the seeds in
# tests/fuzz/corpus stay as committed.
fuzz:
	@./scripts/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DFUNDO_FUZZ=ON -DFUNDO_BUILD_GUI=OFF -DFUNDO_BUILD_TESTS=OFF -DFUNDO_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_calc
	@mkdir -p $(FUZZ_BUILD)/corpus

fuzz-run: fuzz
	@$(FUZZ_BUILD)/bin/fuzz_calc -max_total_time=$(FUZZ_TIME) -timeout=10 \
		-artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus tests/fuzz/corpus

# Qt, libUEMF, dxflib and GoogleTest for Windows, built once into the SDK folder.
windows-sdk:
	@./scripts/install-deps.sh windows
	@FUNDO_WINDOWS_SDK=$(FUNDO_WINDOWS_SDK) ./scripts/windows-sdk.sh

# Qt's qt-cmake loads its toolchain file and, chained, ours (the SDK's Qt may
# have been unpacked elsewhere than it was built); FUNDO_WINDOWS_SDK lets
# ours find the SDK's libraries.
windows: windows-sdk
	@$(FUNDO_WINDOWS_SDK)/qt6/bin/qt-cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw64-toolchain.cmake \
		-DFUNDO_WINDOWS_SDK=$(FUNDO_WINDOWS_SDK) -DFUNDO_WERROR=ON -DFUNDO_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target $(WINDOWS_PROGRAMS)
	@$(MAKE) windows-setup

clean:
	rm -rf $(BUILD)

# The Windows setup program (NSIS) from the cross build: `make windows` ends
# with it. `make test-windows` tests the cross build, the setup and the
# installed programs under wine (scripts/test-windows.sh).
.PHONY: windows-setup test-windows

windows-setup:
	@FUNDO_WINDOWS_SDK=$(FUNDO_WINDOWS_SDK) ./scripts/windows-deploy.sh --setup $(WINDOWS_BUILD)

test-windows: windows
	@JOBS=$(JOBS) ./scripts/test-windows.sh $(WINDOWS_BUILD)
