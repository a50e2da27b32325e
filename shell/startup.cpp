// startup.cpp -- start-up and shutdown as one straight sequence.
#include "shell/startup.h"
#include "assets/archive.h"
#include "assets/intro_settings.h"
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "base/random.h"
#include "effects/bar_scroller.h"
#include "effects/logo.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "music/music.h"
#include "shell/frame_loop.h"
#include "shell/usage.h"
#include "shell/video_driver.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

IntroSetup parse_command_line(int argc, const char* const* argv)
{
    const char* words[2] = {};   // MODE, DEPTH
    int count = 0;
    for (int i = 1; i < argc && count < 2;) {
        const int option = hack_option_words(argv[i]);
        if (option == 0)
            words[count++] = argv[i];
        i += option == 0 ? 1 : option;
    }
    IntroSetup setup;
    if (count > 0 && words[0][0] == '0')
        setup.full_screen = false;
    if (count > 1 && setup.full_screen)
        setup.requested_depth = std::int32_t(std::atol(words[1]));
    return setup;
}

// The song is parsed on a thread of its own while SDL opens the display and the scene is built:
// libopenmpt's first load takes about as long as both. It starts playing, as before, once the
// device is open and before the first frame. The archive is read here, on the main thread.
struct SongLoad {
    std::thread thread;
    openmpt_module* song = nullptr;   // written by the thread, read after the join
};

// 0 when the thread cannot start (no memory for its stack, or the process limit reached), with
// SDL_GetError() saying why; the intro then stops before it opens anything.
static int begin_song_load(SongLoad& load)
{
    const char* name = song_asset;
    const bool from_disk = !archive_holds(name);
    std::int32_t size = 0;
    unsigned char* bytes = archive_fetch_optional(name, &size);
    if (!bytes)
        return 1;
    try {
        load.thread = std::thread([&load, bytes, size, from_disk] {
            load.song = load_looping_module(bytes, size);
            if (from_disk)
                std::free(bytes);   // libopenmpt keeps its own copy; embedded bytes are never released
        });
    } catch (const std::system_error& e) {
        SDL_SetError("%s", e.code().message().c_str());
        if (from_disk)
            std::free(bytes);
        return 0;
    }
    return 1;
}

static openmpt_module* end_song_load(SongLoad& load)
{
    if (load.thread.joinable())
        load.thread.join();
    return load.song;
}

static void start_music(openmpt_module* song)
{
    if (song && open_audio())
        play_song(song);
    else
        free_song(song);   // no device or no song: the intro runs silently
}

// SDL's X11 driver opens an input method, for which Xlib parses the locale's whole table of Compose
// sequences, twice: some 12 ms of start-up. SDL consults the method only when it translates keys to
// text, which the intro never asks for, so an empty table changes nothing the viewer can see; a
// table the viewer chose is kept.
static void skip_compose_table() { setenv("XCOMPOSEFILE", "/dev/null", 0); }

// A kit intro's title names its window; the built-in intro names none.
static void show_title(const IntroSettings& settings)
{
    if (!settings.title.empty())
        SDL_WM_SetCaption(settings.title.c_str(), settings.title.c_str());
}

// SDL 1.2 draws into the window SDL_WINDOWID names, read when its video starts. The intro sets it
// for itself, before the song's thread starts, and takes it back at the stop.
static bool window_id_set = false;   // by use_host_window, until stop_intro

static void use_host_window(const IntroSetup& setup)
{
    if (setup.host_window == 0)
        return;
    char id[24];
    std::snprintf(id, sizeof id, "0x%lx", setup.host_window);
    setenv("SDL_WINDOWID", id, 1);
    window_id_set = true;
}

static int open_any_display(const IntroSetup& setup)
{
    if (setup.host_window != 0)
        return open_enlarged_display(setup.host_width, setup.host_height);
    return open_display(setup.full_screen, screen_width, screen_height, setup.requested_depth);
}

static int open_scene(const IntroSetup& setup, const char*& what_failed, const IntroSettings& settings)
{
    if (!init_video()) {
        what_failed = "cannot open a 640x480 display";
        return 0;
    }
    SDL_EnableKeyRepeat(key_repeat_delay_ms, key_repeat_interval_ms);
    if (setup.host_window == 0)
        show_title(settings);   // before the window opens, so that it opens with its name
    if (!open_any_display(setup)) {
        what_failed = setup.host_window ? "cannot draw into the window given" : "cannot open a 640x480 display";
        return 0;
    }
    if (!setup_scene()) {
        what_failed = "cannot build the scene";
        return 0;
    }
    return 1;
}

// A kit intro's settings: where the controls start, the steering and the music's gain (before the
// song's thread loads the module). The built-in intro's archive holds none, so it starts as always.
static void apply_settings(const IntroSettings& settings)
{
    controls = start_controls(settings);
    set_viewer_steering(settings.steer != 0);
    set_song_gain_db(settings.gain_db);
}

int start_intro(const IntroSetup& setup, const char*& what_failed)
{
    skip_compose_table();   // before the song's thread starts: setenv is not safe beside a getenv
    use_host_window(setup);
    const IntroSettings settings = archive_intro_settings();
    apply_settings(settings);
    set_viewer_input(setup.host_window == 0);
    SongLoad load;
    if (setup.with_music && !begin_song_load(load)) {
        what_failed = "cannot start the song's thread";
        return 0;
    }
    const int opened = open_scene(setup, what_failed, settings);
    openmpt_module* song = end_song_load(load);
    if (!opened) {
        free_song(song);
        return 0;
    }
    if (setup.with_music)
        start_music(song);
    seed_stars();   // the random source's first draws, before any frame
    return 1;
}

// Every state the frames advance, as at program start, so that the next start_intro shows the same
// frames as the first.
static void reset_intro_state()
{
    reset_starfield();
    reset_bar_scroller();
    reset_logo();
    reset_sine_scroller();
    reset_frame_loop();
    apply_settings(IntroSettings{});   // the controls, the steering and the gain
    set_random_state(1);
}

void stop_intro()
{
    close_music();
    free_scene();
    close_display();
    SDL_Quit();
    if (window_id_set)
        unsetenv("SDL_WINDOWID");
    window_id_set = false;
    screen = nullptr;
    reset_intro_state();
}
