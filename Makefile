# The two commands: `make run` and `make test`. Both install what is missing, then build in build/.
ARGS ?= 0
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test clean

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display the intro says so in one line itself.
run: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline -- --no-print-directory
	@$(BUILD)/copperline $(ARGS)

# make test: the plain build's tests, then the same tests built with the sanitizers (build-asan/),
# then the fuzz targets (build-fuzz/). The million-frame soak takes longer than all of that together,
# so it runs in the plain build alongside; the run fails when any part fails, and stops the soak early.
test: build
	@$(BUILD)/tests/soak/soak $(SOAK_FRAMES) >$(BUILD)/soak.log 2>&1 & soak=$$!; \
	(cd $(BUILD) && ctest --output-on-failure -j $(JOBS)) && \
	$(MAKE) --no-print-directory test-sanitized && $(MAKE) --no-print-directory test-fuzz; \
	if [ $$? -ne 0 ]; then kill $$soak 2>/dev/null; wait $$soak; echo "make test: FAILED (soak stopped)"; exit 1; fi; \
	echo "make test: waiting for the soak ($(SOAK_FRAMES) frames)"; \
	wait $$soak; soaked=$$?; cat $(BUILD)/soak.log; \
	[ $$soaked -eq 0 ] && echo "make test: all passed" || { echo "make test: FAILED (soak)"; exit 1; }

ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_FRAMES ?= 1000000
# A sanitizer report ends its test with a failure. Leak checks are off for the ctest run: libX11 under
# SDL reports allocations it never frees, and the scene's surfaces by design live until exit.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: test-sanitized test-fuzz soak
test-sanitized: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOPPERLINE_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Each target replays fuzz/corpus/<target>/, then fuzzes for FUZZ_SECONDS; all four at once.
test-fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCOPPERLINE_FUZZ=ON \
		-DFUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

soak: build
	@$(BUILD)/tests/soak/soak $(SOAK_FRAMES)

clean:
	rm -rf $(BUILD)

.PHONY: assets
assets: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target assets

# The intro rendered off-screen: docs/copperline.mp4 (20 s at scale 2, 1280x960, the controls at
# work as docs/showcase.script has them) and docs/screenshot.png, a contact sheet of four of its frames.
SHOWCASE := docs/showcase.script
SHEET_FRAMES := 000100 000340 000700 001150
.PHONY: capture
capture: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline-capture
	@mkdir -p docs
	@$(BUILD)/copperline-capture --seconds 20 --scale 2 --script $(SHOWCASE) docs/copperline.mp4
	@rm -rf $(BUILD)/sheet-frames
	@$(BUILD)/copperline-capture --quiet --frames-only --seconds 19.2 --script $(SHOWCASE) $(BUILD)/sheet-frames
	@montage $(SHEET_FRAMES:%=$(BUILD)/sheet-frames/frame-%.png) -tile 4x1 -geometry 320x240+2+2 \
		-background gray30 docs/screenshot.png
	@rm -rf $(BUILD)/sheet-frames

.PHONY: bench
bench: build
	@$(BUILD)/bench/frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@echo
	@bench/startup_memory.sh $(BUILD)

# The capture tool's speed for each kind of output, on all cores and on two; a benchmark, not a test.
.PHONY: bench-capture
bench-capture: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline-capture
	@bench/capture_speed.sh $(BUILD)
