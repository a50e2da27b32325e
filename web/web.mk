# web.mk -- the web page, included by the Makefile: build-web/ holds index.html, copperline.js and
# copperline.wasm (the engine through Debian's emscripten), the music player and the favicon, and
# nothing else, so that a static host can serve it as it is, beside copperline.html, the built-in
# intro in one file that plays from file://; the objects go to build-web-obj/.
WEB_BUILD ?= build-web
WEB_OBJ ?= build-web-obj
WEB_PORT ?= 8000
# Debian's emscripten runs on Debian's node and python, and finds its node modules only by NODE_PATH.
EMXX = PATH=/usr/bin:$$PATH NODE_PATH=/usr/share/nodejs em++
WEB_VERSION := $(shell awk '/^project/ && $$2 == "VERSION" { print $$3 }' CMakeLists.txt)
WEB_CXXFLAGS = -std=c++17 -O2 -msimd128 -mbulk-memory -Wall -Wextra -I web/sdl -I . \
	-DCOPPERLINE_VERSION='"$(WEB_VERSION)"'
WEB_LDFLAGS = -O2 -msimd128 -mbulk-memory -sMODULARIZE=1 -sEXPORT_NAME=createCopperline -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 \
	-sEXPORTED_RUNTIME_METHODS=ccall -sEXPORTED_FUNCTIONS=_main,_malloc,_free --js-library web/library_copperline.js

WEB_SOURCES := $(filter-out shell/main.cpp shell/program.cpp shell/host_window.cpp,$(wildcard shell/*.cpp)) $(wildcard base/*.cpp assets/*.cpp effects/*.cpp) \
	$(wildcard web/*.cpp web/sdl/*.cpp)
# The kit's own code for the editor, a module of its own that only the editor loads.
KIT_SOURCES := web/kit/kit_web.cpp kit/kit_files.cpp kit/file_checks.cpp kit/picture.cpp kit/text.cpp \
	kit/page_files.cpp kit/favicon.cpp kit/base64.cpp kit/setting_table.cpp kit/settings_reader.cpp \
	effects/glyph_map.cpp assets/attached.cpp assets/archive.cpp assets/intro_settings.cpp kit/one_file.cpp \
	web/kit/one_file_web.cpp
# Built for size apart from the engine's objects: toml++ alone would more than double the
# editor's download at -O2.
KIT_OBJ = $(WEB_OBJ)/kit-module
KIT_CXXFLAGS = $(filter-out -O2 -msimd128,$(WEB_CXXFLAGS)) -Oz -flto -fno-rtti
KIT_OBJECTS := $(KIT_SOURCES:%.cpp=$(KIT_OBJ)/%.o)
KIT_LDFLAGS = -Oz -flto -sMALLOC=emmalloc -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=create_kit -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 \
	-sEXPORTED_RUNTIME_METHODS=ccall -sEXPORTED_FUNCTIONS=_malloc,_free
WEB_OBJECTS := $(WEB_SOURCES:%.cpp=$(WEB_OBJ)/%.o) $(WEB_OBJ)/archive_data.o
WEB_PLAYER := chiptune3.js chiptune3.worklet.js libopenmpt.worklet.js
WEB_PAGE := index.html index.js style.css editor.js editor_fields.js editor_checks.js editor_settings.js \
	editor_share.js editor_downloads.js editor_record.js editor_store.js work_db.js webm_seekable.js editor.css \
	texts.js kit_zip.js kit_checks.js
WEB_FILES := $(WEB_PAGE:%=$(WEB_BUILD)/%) $(WEB_PLAYER:%=$(WEB_BUILD)/%) $(WEB_BUILD)/favicon.png \
	$(WEB_BUILD)/copperline.js $(WEB_BUILD)/kit.js

.PHONY: web serve-web bench-web web-archive web-files
# The objects compile in parallel: on the jobs of a make given -j, else on JOBS. Objects that an
# older web.mk left in the served folder go.
web: deps web-archive
	@rm -rf $(WEB_BUILD)/obj
	@$(MAKE) --no-print-directory $(if $(filter -j%,$(MAKEFLAGS)),,-j $(JOBS)) web-files

web-files: $(WEB_FILES) $(WEB_BUILD)/copperline.html
	@:

# The archive's generated source comes from the native build's packer, the same bytes as the program's;
# the native kit makes the built-in intro's one file.
web-archive:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) --target archive_source >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target copperline-kit >/dev/null

# The built-in intro in one HTML file that plays from file://, made as a maker's is: by the kit,
# from the folder new writes, out of the page beside it (the kit reads ../build-web).
$(WEB_BUILD)/copperline.html: $(WEB_FILES) $(BUILD)/copperline-kit
	@rm -rf $(WEB_OBJ)/built-in-kit
	@$(BUILD)/copperline-kit new $(WEB_OBJ)/built-in-kit >/dev/null
	@$(BUILD)/copperline-kit build $(WEB_OBJ)/built-in-kit --html $@ >/dev/null

$(WEB_OBJ)/archive_data.o: $(BUILD)/generated/archive_data.cpp
	@mkdir -p $(dir $@)
	@$(EMXX) $(WEB_CXXFLAGS) -c $< -o $@

# toml++ is Debian's header-only package: its folder is searched after emscripten's own headers,
# so that nothing else of the host's comes in.
$(KIT_OBJ)/kit/settings_reader.o: kit/settings_reader.cpp
	@mkdir -p $(dir $@)
	@$(EMXX) $(KIT_CXXFLAGS) -idirafter /usr/include -MMD -MP -c $< -o $@

$(KIT_OBJ)/%.o: %.cpp
	@mkdir -p $(dir $@)
	@$(EMXX) $(KIT_CXXFLAGS) -MMD -MP -c $< -o $@

$(WEB_OBJ)/%.o: %.cpp
	@mkdir -p $(dir $@)
	@$(EMXX) $(WEB_CXXFLAGS) -MMD -MP -c $< -o $@

-include $(WEB_OBJECTS:.o=.d) $(KIT_OBJECTS:.o=.d)

$(WEB_BUILD)/copperline.js: $(WEB_OBJECTS) web/library_copperline.js
	@$(EMXX) $(WEB_LDFLAGS) $(WEB_OBJECTS) -o $@

$(WEB_BUILD)/kit.js: $(KIT_OBJECTS)
	@$(EMXX) $(KIT_LDFLAGS) $(KIT_OBJECTS) -o $@

$(WEB_BUILD)/%: web/page/%
	@mkdir -p $(dir $@)
	@cp $< $@

$(WEB_BUILD)/%.js: web/node_modules/chiptune3/%.js
	@mkdir -p $(dir $@)
	@cp $< $@

# The worklet frees what each play allocates (see the script).
$(WEB_BUILD)/chiptune3.worklet.js: web/node_modules/chiptune3/chiptune3.worklet.js web/mend_worklet.mjs
	@mkdir -p $(dir $@)
	@node web/mend_worklet.mjs $< $@

# The favicon is the logo's left end, the magenta key made transparent.
$(WEB_BUILD)/favicon.png: assets/data/logo.bmp
	@mkdir -p $(dir $@)
	@convert $< -crop 57x83+0+0 +repage -background none -gravity center -extent 83x83 -transparent '#ff00ff' -resize 64x64 $@

# On this machine alone: the page is for its viewer, not for the network.
serve-web: web
	@echo "serving $(WEB_BUILD)/ at http://localhost:$(WEB_PORT)"
	@cd $(WEB_BUILD) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

bench-web: web
	@node web/tests/bench.mjs $(WEB_BUILD)
