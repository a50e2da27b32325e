// main.cpp -- the web page's front end: the page calls these to start a show, feed its keys and
// mouse, hand in the editor's assets and restart with them, and run the machine test mode; the show
// runs on the browser's animation frames.
#include "assets/archive.h"
#include "assets/attached.h"
#include "base/controls.h"
#include "base/pacing.h"
#include "shell/frame_loop.h"
#include "shell/scripted_input.h"
#include "shell/startup.h"
#include "web/page_assets.h"
#include "web/sdl/sdl_web.h"
#include <emscripten.h>
#include <string>
#include <vector>

extern "C" void copperline_step_timed(double start_ms, double end_ms);
extern "C" void copperline_show_ended();
extern "C" void copperline_failed(const char* what, const char* why);
extern "C" void copperline_refused(const char* why);
extern "C" void copperline_show_started();

// An animation frame this much before the next deadline already runs the step: frames at 120 or
// 144 Hz jitter around the 60 Hz schedule, and waiting for the one after would drop to 40 steps.
constexpr std::int64_t early_ns = frame_period_ns / 4;

static FramePacer pacer;                         // its deadline is the next step's time
static std::vector<ScriptedInput> test_inputs;   // &input= entries, in the page's order
static std::string input_error;                  // the first entry refused, why; empty: none
static bool show_running = false;                // between a start and its stop

static void report_failure(const char* what)
{
    const char* why = SDL_GetError();
    copperline_failed(what, why && *why ? why : "unknown error");
}

// One animation frame: a step when the pacer's deadline has come, none otherwise. A tab that was
// hidden comes back late, and the pacer then starts counting from now instead of catching up.
static void on_animation_frame()
{
    const std::int64_t now = steady_now_ns();
    if (now < pacer.deadline_ns - early_ns)
        return;
    const double start_ms = sdl_web_ticks_ms();
    const bool quit = run_frame();
    const double end_ms = sdl_web_ticks_ms();
    copperline_step_timed(start_ms, end_ms);
    if (quit) {
        emscripten_cancel_main_loop();
        stop_intro();
        show_running = false;
        copperline_show_ended();
        return;
    }
    pace_frame(pacer, steady_now_ns());
}

// 0 with what_failed naming the step and SDL_GetError() saying why, everything stopped again.
static int start_paced_show(const char*& what_failed)
{
    IntroSetup setup;
    setup.full_screen = false;
    if (!start_intro(setup, what_failed)) {
        const std::string why = SDL_GetError();   // stop_intro's SDL_Quit may overwrite it
        stop_intro();
        SDL_SetError("%s", why.c_str());
        return 0;
    }
    pacer = {steady_now_ns()};
    emscripten_set_main_loop(on_animation_frame, 0, 0);
    show_running = true;
    copperline_show_started();
    return 1;
}

// A start with the assets set so far, from the one archive try_page_assets builds of them. When they
// cannot make a show but the last good ones differ, the refusal goes to the page's editor and the
// last good show starts instead; a start that fails with the last good assets is the page's failure.
static int start_with_fallback()
{
    const char* what_failed = "";
    try_page_assets();
    if (start_paced_show(what_failed)) {
        keep_page_assets();
        return 1;
    }
    if (page_assets_tried_differ()) {
        copperline_refused(SDL_GetError());   // before the start that keeps the last good show
        back_to_good_assets();
        if (start_paced_show(what_failed))
            return 0;
    }
    report_failure(what_failed);
    return 0;
}

extern "C" {

// A kit's page carries its archive in a file beside it; the page hands its bytes over before the
// first show. The archive then stays for every show of the instance.
static std::vector<unsigned char> archive_file;
static AttachedArchive kit_archive;

// Room for the archive file's size bytes, which the page copies in; null for a size below 0.
EMSCRIPTEN_KEEPALIVE unsigned char* web_archive_buffer(int size)
{
    if (size < 0)
        return nullptr;
    archive_file.assign(std::size_t(size), 0);
    return archive_file.data();
}

// 1 when the bytes copied in are a whole archive, which archive_fetch uses from now on; 0 after
// reporting what is wrong with it (the built-in archive then stays).
EMSCRIPTEN_KEEPALIVE int web_use_archive()
{
    if (const char* fault = parse_attached_file(std::move(archive_file), kit_archive)) {
        copperline_failed("the intro's archive beside the page is damaged", fault);
        return 0;
    }
    use_page_base(kit_archive.directory.data(), kit_archive.data.data() + kit_archive.data_offset);
    return 1;
}

// The show with its music, in a window-sized display at the page's depth. 1 when it runs. Every
// show, the first or one after an end, starts from the intro's first frame in the same instance.
EMSCRIPTEN_KEEPALIVE int web_start_show()
{
    if (!show_running)
        start_with_fallback();
    return show_running;
}

// The editor's change, or the recorder's fresh start: the running show stops and starts again from
// its first frame with the assets set so far, even when none changed. Every picture has passed the
// kit's checks in the page and comes as the loader's own BMP, so a refusal here is the scene's as a
// whole; it is reported and the last good show starts. 1 when a show with the changes runs.
EMSCRIPTEN_KEEPALIVE int web_restart_show()
{
    if (show_running) {
        emscripten_cancel_main_loop();
        stop_intro();
        show_running = false;
    }
    return start_with_fallback();
}

// A copy of the page's bytes replaces the named asset (an archive name) from the next start; 0 for
// a name the archive does not hold, save the settings' form (settings.txt), which the built-in
// archive lacks. Texts come as the glyph map's bytes, pictures as the BMP form.
// file_name names the viewer's file the asset was made from ("" for a typed text), kept with it
// for the editor's downloads with its file_size bytes as given when they are not the asset's
// (file_bytes null: a module, which is its asset).
EMSCRIPTEN_KEEPALIVE int web_set_asset(const char* name, const unsigned char* bytes, int size, const char* file_name,
                                       const unsigned char* file_bytes, int file_size)
{
    return set_page_asset(name, bytes, size, file_name, file_bytes, file_size);
}

// The page's player on the running show's song: it plays (played 1), or it does not (played 0)
// and the last song that played comes back for the next show, whose start is the page's. Returns
// the refused file's name, or "" when nothing changes (the running song is the last that played).
EMSCRIPTEN_KEEPALIVE const char* web_song(int played)
{
    if (!played)
        return refuse_page_song();
    keep_page_song();
    return "";
}

// What web_asset gives of an asset, for the editor: the base archive's (the first texts, the fonts'
// cells, the kit's unchanged pictures), the last good show's (the downloads; the song is the last
// one that played), the viewer's file that one came from as given, and that file's name (UTF-8).
enum AssetPart { base_asset, good_asset, good_file, good_file_name };

static const unsigned char* asset_part(const char* name, int part, std::int32_t* size)
{
    if (part == base_asset)
        return builtin_asset(name, size);
    const PageFile* file = good_page_file(name);
    if (part == good_asset || (part == good_file && file && file->bytes.empty()))
        return good_page_asset(name, size);
    if (!file)
        return nullptr;
    if (part == good_file) {
        *size = std::int32_t(file->bytes.size());
        return file->bytes.data();
    }
    if (part != good_file_name)
        return nullptr;
    *size = std::int32_t(file->name.size());
    return reinterpret_cast<const unsigned char*>(file->name.data());
}

// The part's bytes, or null (an asset the archive does not hold, or no viewer's file); its size
// through web_asset_size, -1 for none.
EMSCRIPTEN_KEEPALIVE const unsigned char* web_asset(const char* name, int part)
{
    std::int32_t size = 0;
    return asset_part(name, part, &size);
}

EMSCRIPTEN_KEEPALIVE int web_asset_size(const char* name, int part)
{
    std::int32_t size = 0;
    return asset_part(name, part, &size) ? size : -1;
}

// The base archive's names by index, then null: what a page written from this one holds.
EMSCRIPTEN_KEEPALIVE const char* web_asset_name(int index) { return page_asset_name(index); }

// mod: SDL 1.2's modifier bits, KMOD_LSHIFT and KMOD_LALT as the page sends them.
EMSCRIPTEN_KEEPALIVE void web_key(int sym, int mod, int down) { sdl_web_key(SDLKey(sym), SDLMod(mod), down != 0); }

EMSCRIPTEN_KEEPALIVE void web_mouse_motion(int dx) { sdl_web_mouse_motion(dx); }

// What the keys and the mouse have done so far, for the page's tests.
EMSCRIPTEN_KEEPALIVE double web_wave_amplitude() { return controls.wave_amplitude; }
EMSCRIPTEN_KEEPALIVE int web_star_speed() { return controls.star_speed; }

// One &input= entry, in the capture's words; a refused one is reported by web_run_frames.
EMSCRIPTEN_KEEPALIVE void web_add_input(const char* entry)
{
    std::string error;
    if (!parse_input_entry(entry, test_inputs, error) && input_error.empty())
        input_error = error;
}

// The machine test's longest run, the capture's longest length in frames.
EMSCRIPTEN_KEEPALIVE int web_longest_run() { return int(longest_offline_seconds) * frames_per_second; }

// The machine test: as `copperline-capture --frames-only` with the same inputs, frames 0..count-1
// one after another, the last one left on the canvas. Returns the frames run (fewer when an input
// quits), or -1 when the intro or an input is refused (reported through the page).
EMSCRIPTEN_KEEPALIVE int web_run_frames(int count)
{
    std::string error = input_error;
    if (error.empty())
        check_inputs_per_frame(test_inputs, error);
    if (!error.empty()) {
        copperline_failed("bad input", error.c_str());
        return -1;
    }
    IntroSetup setup;   // as the capture starts it: `copperline 1 32` without sound
    setup.requested_depth = 32;
    setup.with_music = false;
    const char* what_failed = "";
    try_page_assets();   // a shared link's texts
    if (!start_intro(setup, what_failed)) {
        report_failure(what_failed);
        stop_intro();
        return -1;
    }
    InputCursor cursor;
    int run = 0;
    while (run < count)
        if (run_scripted_frame(test_inputs, cursor, run++))
            break;
    stop_intro();
    return run;
}

}   // extern "C"

int main() { return 0; }   // the page starts everything
