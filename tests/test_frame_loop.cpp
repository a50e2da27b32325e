// test_frame_loop.cpp -- frames driven headless: the event phase, the quit rules and the layers
// reaching the screen.
#include "assets/scene.h"
#include "base/controls.h"
#include "base/display.h"
#include "effects/bar_scroller.h"
#include "effects/sine_scroller.h"
#include "effects/starfield.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "tests/support/pixels.h"
#include "tests/support/viewer_events.h"
#include <gtest/gtest.h>

// Runs the intro without music in a window, at a requested depth of 16 and then 32, and checks
// single frames. Each test starts a fresh intro, puts events on SDL's queue, then calls run_frame,
// which reads them, draws and returns true when the loop should end. What the events did is read
// from the shared controls, and what was drawn from the screen surface, so the events must be
// pushed before the frame that is to see them.
class FrameLoop : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        IntroSetup setup;
        setup.full_screen = false;
        setup.requested_depth = GetParam();
        setup.with_music = false;
        const char* what_failed = "";
        ASSERT_EQ(start_intro(setup, what_failed), 1) << what_failed << ": " << SDL_GetError();
    }
    // GoogleTest calls this even when SetUp's assertion fails, so stop_intro also runs after a
    // start that got only part of the way.
    void TearDown() override { stop_intro(); }
};

static void push_key(SDLKey sym)
{
    SDL_Event e = key_press(sym);
    SDL_PushEvent(&e);
}

static void push_type(Uint8 type)
{
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

TEST_P(FrameLoop, EscapeAmidOtherEventsFinishesTheFrame)
{
    push_key(SDLK_LEFT);
    push_key(SDLK_ESCAPE);
    push_key(SDLK_LEFT);
    push_key(SDLK_DOWN);
    push_type(SDL_QUIT);
    EXPECT_TRUE(run_frame());
    const Controls start;   // every key of the frame counts, the ones after Escape too
    EXPECT_EQ(controls.scroll_speed, start.scroll_speed + 2 * scroll_step);
    EXPECT_EQ(controls.wave_amplitude, start.wave_amplitude + wave_step);
    SDL_Event left;
    EXPECT_EQ(SDL_PollEvent(&left), 0) << "the queue is emptied in the quitting frame";
    // The frame was drawn: the bar covers the screen's rows from bar_screen_y down.
    SDL_LockSurface(screen);
    EXPECT_EQ(pixel_at(screen, 320, bar_screen_y + 1), pixel_at(scene.clean_bar, 0, 1));
    SDL_UnlockSurface(screen);
}

TEST_P(FrameLoop, WindowCloseRequestIsIgnored)
{
    push_type(SDL_QUIT);
    EXPECT_FALSE(run_frame());
    push_type(SDL_QUIT);
    push_key(SDLK_SPACE);
    EXPECT_FALSE(run_frame());
    // Space was queued behind the close request, so this also shows that the request does not end
    // event handling.
    EXPECT_EQ(controls.tan_wave, 1);
}

TEST_P(FrameLoop, StopRequestEndsAfterTheFrame)
{
    EXPECT_FALSE(run_frame());
    request_stop();
    push_key(SDLK_LEFT);
    EXPECT_TRUE(run_frame());
    EXPECT_EQ(controls.scroll_speed, Controls().scroll_speed + scroll_step);
}

TEST_P(FrameLoop, StarLayerIsTheBackground)
{
    for (int i = 0; i < 12; ++i)
        run_frame();
    // Rows above the wave's reach and the logo's first flight show the star layer as it is.
    const int above_the_wave = wave_baseline - int(Controls().wave_amplitude);
    SDL_LockSurface(screen);
    SDL_LockSurface(scene.star_layer);
    int differing = 0, stars = 0;
    for (int y = 0; y < above_the_wave; ++y)
        for (int x = 0; x < screen_width; ++x) {
            differing += pixel_at(screen, x, y) != pixel_at(scene.star_layer, x, y);
            stars += pixel_at(scene.star_layer, x, y) != 0;
        }
    SDL_UnlockSurface(scene.star_layer);
    SDL_UnlockSurface(screen);
    EXPECT_EQ(differing, 0);
    // Two blank surfaces would also agree in each pixel, so the comparison counts only if stars
    // were there to compare.
    EXPECT_GT(stars, 20);
}

INSTANTIATE_TEST_SUITE_P(Depths, FrameLoop, ::testing::Values(16, 32));
