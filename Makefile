# The two commands: `make run` and `make test`. Both install what is missing, then build in build/.
ARGS ?= 0
BUILD ?= build
JOBS ?= $(shell nproc)
# No "Entering directory" lines from the builds that CMake's makefiles run beneath this one.
MAKEFLAGS += --no-print-directory
# The tests, which make run leaves out of the same build folder.
FULL_BUILD = -DBUILD_TESTING=ON

.PHONY: all deps build run test clean install deb

all: build

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(FULL_BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Builds the intro alone, with only its own packages (no test libraries, no web page); the build's
# output goes to a log and the terminal gets its "Built target" lines, or the log's end when it
# fails. Without a display the intro says so in one line itself. make build and make test turn the
# tests back on in the same folder (FULL_BUILD).
run:
	@tools/install-deps.sh intro
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline >$(BUILD)/run-build.log 2>&1 || \
		{ tail -n 30 $(BUILD)/run-build.log; echo "make run: the build failed; its whole output is in $(BUILD)/run-build.log"; exit 1; }
	@grep 'Built target' $(BUILD)/run-build.log
	@$(BUILD)/copperline $(ARGS)

ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 45
SOAK_FRAMES ?= 1000000
TEST_SETTINGS = BUILD=$(BUILD) ASAN_BUILD=$(ASAN_BUILD) FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) \
	SOAK_FRAMES=$(SOAK_FRAMES) FUZZ_SECONDS=$(FUZZ_SECONDS)

# make test: the lint, the plain build's tests, the same tests built with the sanitizers, the fuzz
# targets and the million-frame soak alongside (tools/run-tests.sh says how). The terminal shows a
# line per stage, the tests that fail and a closing count; everything else goes to $(BUILD)/test.log.
.PHONY: test-sanitized test-fuzz soak lint
test: deps web
	@$(TEST_SETTINGS) tools/run-tests.sh

# eslint over web/ (with prettier's layout), clang-format over the C++ files and the documents'
# widths, in seconds; cd web && npm run format puts the page's code in prettier's layout.
lint: deps
	@$(TEST_SETTINGS) tools/run-tests.sh lint

test-sanitized: deps
	@$(TEST_SETTINGS) tools/run-tests.sh sanitized

test-fuzz: deps
	@$(TEST_SETTINGS) tools/run-tests.sh fuzz

soak: build
	@$(BUILD)/tests/soak/soak $(SOAK_FRAMES)

# Every folder the targets here build into.
clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_OBJ) $(DEB_BUILD)

# make install PREFIX=/usr/local DESTDIR=/some/root: the three programs (copperline,
# copperline-capture, copperline-kit) in bin/, man pages, desktop entry, icons, README and LICENSE,
# and the web page in share/copperline/web when make web has built it (see dist/). The build keeps its debug information for the tests and benchmarks; the installed
# programs go without it and their symbol tables.
PREFIX ?= /usr/local
install:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline copperline-capture copperline-kit copperline_icons
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --strip

# make deb: $(DEB_BUILD)/copperline_VERSION_ARCH.deb through dpkg-buildpackage (debian/), checked
# with lintian.
DEB_BUILD ?= build-deb
deb: deps
	@JOBS=$(JOBS) tools/build-deb.sh $(DEB_BUILD)

.PHONY: assets
assets: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target assets

# The intro rendered off-screen: docs/copperline.mp4 (20 s at scale 2, 1280x960, the controls at
# work as docs/showcase.script has them) and docs/screenshot.png, a contact sheet of four of its frames.
# It installs only the install script's capture set: the intro's packages, ffmpeg and montage.
SHOWCASE := docs/showcase.script
SHEET_FRAMES := 000100 000340 000700 001150
.PHONY: capture
capture:
	@tools/install-deps.sh capture
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline-capture
	@mkdir -p docs
	@$(BUILD)/copperline-capture --seconds 20 --scale 2 --script $(SHOWCASE) docs/copperline.mp4
	@rm -rf $(BUILD)/sheet-frames
	@$(BUILD)/copperline-capture --quiet --frames-only --seconds 19.2 --script $(SHOWCASE) $(BUILD)/sheet-frames
	@montage $(SHEET_FRAMES:%=$(BUILD)/sheet-frames/frame-%.png) -tile 4x1 -geometry 320x240+2+2 \
		-background gray30 docs/screenshot.png
	@rm -rf $(BUILD)/sheet-frames

include web/web.mk

.PHONY: bench
bench: build
	@bench/bench.sh $(BUILD)

# The capture tool's speed for each kind of output, on all cores and on two; a benchmark, not a test.
.PHONY: bench-capture
bench-capture: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline-capture
	@bench/capture_speed.sh $(BUILD)
