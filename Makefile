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

run: build
	@tools/run.sh $(BUILD)/copperline $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

.PHONY: assets
assets: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target assets_art assets_music

# The intro rendered off-screen: docs/copperline.mp4 (20 s, the controls at work as in
# capture/demo.inputs) and docs/screenshot.png, a contact sheet of four of its frames.
SHEET_FRAMES := 000100 000340 000700 001150
.PHONY: capture
capture: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline-capture
	@mkdir -p docs
	@$(BUILD)/copperline-capture --seconds 20 --script capture/demo.inputs docs/copperline.mp4
	@rm -rf $(BUILD)/sheet-frames
	@$(BUILD)/copperline-capture --frames-only --seconds 19.2 --script capture/demo.inputs $(BUILD)/sheet-frames
	@montage $(SHEET_FRAMES:%=$(BUILD)/sheet-frames/frame-%.png) -tile 4x1 -geometry 320x240+2+2 \
		-background gray30 docs/screenshot.png
	@rm -rf $(BUILD)/sheet-frames

.PHONY: bench
bench: build
	@$(BUILD)/bench/frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@echo
	@bench/startup_memory.sh $(BUILD)
