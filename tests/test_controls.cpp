// test_controls.cpp -- the viewer's keys and mouse acting on Controls.
#include "base/controls.h"
#include "tests/support/viewer_events.h"
#include <gtest/gtest.h>
#include <ostream>

// Feeds single SDL key and mouse events to apply_event and compares the Controls that result with
// tables of expected values. Most tests go through a helper that applies one event a number of
// times to its own copy of Controls and returns it, dropping the quit flag; tests that care about
// quitting call apply_event themselves. The last tests cover is_full_screen_toggle and
// is_pointer_placement, which remember earlier events in a bool the caller owns, so their steps
// must run in the listed order with one shared flag.
static Controls after(const SDL_Event& e, int times = 1, Controls c = Controls())
{
    bool quit = false;
    for (int i = 0; i < times; ++i)
        apply_event(c, e, quit);
    return c;
}

// Names for failure messages only; a key without a case here still prints, as "another key".
static const char* key_name(SDLKey sym)
{
    switch (sym) {
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_SPACE: return "Space";
    case SDLK_a: return "A";
    default: return "another key";
    }
}

// The two Shift keys are told apart because the tables try each of them, while KMOD_CTRL is SDL's
// mask for both Ctrl keys.
static void print_key(SDLKey sym, SDLMod mod, std::ostream* out)
{
    if (mod & KMOD_LSHIFT)
        *out << "LeftShift+";
    if (mod & KMOD_RSHIFT)
        *out << "RightShift+";
    if (mod & KMOD_CTRL)
        *out << "Ctrl+";
    if (mod & KMOD_CAPS)
        *out << "CapsLock+";
    *out << key_name(sym);
}

// The state expected after one press on fresh Controls. Every field is listed, so a key that
// changes a second value by mistake fails its row.
struct KeyCase {
    SDLKey sym;
    SDLMod mod;
    std::int32_t scroll_speed;
    double amplitude, period;
    std::int32_t tan_wave;
};

static void PrintTo(const KeyCase& k, std::ostream* out)
{
    print_key(k.sym, k.mod, out);
    *out << " -> scroll " << k.scroll_speed << ", amplitude " << k.amplitude << ", period " << k.period << ", tangent "
         << k.tan_wave;
}

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, OnePressFromTheStart)
{
    const KeyCase& k = GetParam();
    bool quit = false;
    Controls c;
    apply_event(c, key_press(k.sym, k.mod), quit);
    EXPECT_FALSE(quit);
    EXPECT_EQ(c.scroll_speed, k.scroll_speed);
    // Exact comparison of doubles is fine here: the values are small whole numbers, which a double
    // holds without rounding.
    EXPECT_EQ(c.wave_amplitude, k.amplitude);
    EXPECT_EQ(c.wave_period, k.period);
    EXPECT_EQ(c.tan_wave, k.tan_wave);
    // No key in the table may touch the star speed, which belongs to the mouse.
    EXPECT_EQ(c.star_speed, slowest_stars);
}

// Fresh Controls hold scroll 2, amplitude 110, period 100 and tangent 0, as the row for the A key
// shows. Left adds 1 to the scroll and Right takes 1 off. Up and Down move the amplitude by 5, to
// 105 or 115, and with either Shift they move the period instead, to 95 or 105.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(KeyCase{SDLK_LEFT, KMOD_NONE, 3, 110, 100, 0}, KeyCase{SDLK_LEFT, KMOD_LSHIFT, 3, 110, 100, 0},
                      KeyCase{SDLK_RIGHT, KMOD_NONE, 1, 110, 100, 0}, KeyCase{SDLK_RIGHT, KMOD_RSHIFT, 1, 110, 100, 0},
                      KeyCase{SDLK_UP, KMOD_NONE, 2, 105, 100, 0}, KeyCase{SDLK_UP, KMOD_LSHIFT, 2, 110, 95, 0},
                      KeyCase{SDLK_UP, KMOD_RSHIFT, 2, 110, 95, 0},
                      KeyCase{SDLK_UP, KMOD_LCTRL, 2, 105, 100, 0},   // only Shift is looked at
                      KeyCase{SDLK_DOWN, KMOD_NONE, 2, 115, 100, 0},
                      KeyCase{SDLK_DOWN, SDLMod(KMOD_LSHIFT | KMOD_CAPS), 2, 110, 105, 0},
                      KeyCase{SDLK_SPACE, KMOD_NONE, 2, 110, 100, 1}, KeyCase{SDLK_SPACE, KMOD_LSHIFT, 2, 110, 100, 1},
                      KeyCase{SDLK_a, KMOD_NONE, 2, 110, 100, 0}));

// A key, the number of presses that takes a field from its start to its bound, and that bound.
struct BoundCase {
    SDLKey sym;
    SDLMod mod;
    int presses;
    // A pointer to member, so that one test body can read either the amplitude or the period.
    double Controls::*field;
    double value;
};

static void PrintTo(const BoundCase& b, std::ostream* out)
{
    print_key(b.sym, b.mod, out);
    *out << " x" << b.presses << " -> " << (b.field == &Controls::wave_amplitude ? "amplitude " : "period ") << b.value;
}

class BoundTable : public ::testing::TestWithParam<BoundCase> {};

// Three counts pin the bound: one press fewer must not be there yet, the exact count must be, and
// seven more must not pass it or wrap.
TEST_P(BoundTable, ReachesItsBoundExactlyAndStays)
{
    const BoundCase& b = GetParam();
    EXPECT_EQ(after(key_press(b.sym, b.mod), b.presses).*b.field, b.value);
    EXPECT_NE(after(key_press(b.sym, b.mod), b.presses - 1).*b.field, b.value);
    EXPECT_EQ(after(key_press(b.sym, b.mod), b.presses + 7).*b.field, b.value);
}

// The counts follow from steps of 5. Amplitude starts at 110: 58 presses add 290 to reach 400, and
// 102 take off 510 to reach -400. Period starts at 100: 60 presses give 400 and 100 give -400.
// Changing a start value, the step or wave_limit means working these out again.
INSTANTIATE_TEST_SUITE_P(Bounds, BoundTable,
                         ::testing::Values(BoundCase{SDLK_DOWN, KMOD_NONE, 58, &Controls::wave_amplitude, wave_limit},
                                           BoundCase{SDLK_UP, KMOD_NONE, 102, &Controls::wave_amplitude, -wave_limit},
                                           BoundCase{SDLK_DOWN, KMOD_LSHIFT, 60, &Controls::wave_period, wave_limit},
                                           BoundCase{SDLK_UP, KMOD_RSHIFT, 100, &Controls::wave_period, -wave_limit}));

TEST(Controls, PeriodPassesThroughZero)
{
    // 100 less 20 steps of 5 is exactly 0. Zero is neither skipped nor a stop, so the next press
    // gives -5.
    EXPECT_EQ(after(key_press(SDLK_UP, KMOD_LSHIFT), 20).wave_period, 0.0);
    EXPECT_EQ(after(key_press(SDLK_UP, KMOD_LSHIFT), 21).wave_period, -5.0);
}

TEST(Controls, ScrollSpeedStaysWithinZeroAndTheFastest)
{
    // Worked out from the constants, so the test still holds if the fastest scroll or the starting
    // speed changes. Right needs only 2 presses to reach 0, and 9 must not take it below.
    const int presses = fastest_scroll - Controls().scroll_speed;
    EXPECT_EQ(after(key_press(SDLK_LEFT), presses).scroll_speed, fastest_scroll);
    EXPECT_EQ(after(key_press(SDLK_LEFT), presses - 1).scroll_speed, fastest_scroll - 1);
    EXPECT_EQ(after(key_press(SDLK_LEFT), 40).scroll_speed, fastest_scroll);
    EXPECT_EQ(after(key_press(SDLK_RIGHT), 2).scroll_speed, 0);
    EXPECT_EQ(after(key_press(SDLK_RIGHT), 9).scroll_speed, 0);
}

// Space flips the flag rather than counting: the first press makes it 1, the second 0.
TEST(Controls, SpaceTwiceTurnsTheTangentOffAgain) { EXPECT_EQ(after(key_press(SDLK_SPACE), 2).tan_wave, 0); }

TEST(Controls, EscapeSetsQuitAndChangesNothingElse)
{
    bool quit = false;
    Controls c;
    // Shift is held to show that Escape quits whatever that modifier says.
    apply_event(c, key_press(SDLK_ESCAPE, KMOD_LSHIFT), quit);
    EXPECT_TRUE(quit);
    EXPECT_EQ(c.scroll_speed, 2);
}

// One mouse event's horizontal movement, with the star speed before and after it.
struct MotionCase {
    Sint16 xrel;
    std::int32_t start, speed;
};

static void PrintTo(const MotionCase& m, std::ostream* out)
{
    *out << "mouse x " << m.xrel << " at star speed " << m.start << " -> " << m.speed;
}

class MotionTable : public ::testing::TestWithParam<MotionCase> {};

TEST_P(MotionTable, DividesEachEventByEightTowardZeroAndClamps)
{
    const MotionCase& m = GetParam();
    Controls c;
    c.star_speed = m.start;
    EXPECT_EQ(after(mouse_motion(m.xrel, 90), 1, c).star_speed, m.speed);
}

// The rows around 8 fix the rounding: -15 / 8 is -1 toward zero, so 50 becomes 49, where rounding
// down would give 48. Likewise 7 and -7 move nothing. A movement of 800 is worth 100 steps and has
// to stop at the fastest speed, and -800 from 50 at the slowest.
INSTANTIATE_TEST_SUITE_P(Motion, MotionTable,
                         ::testing::Values(MotionCase{7, 50, 50}, MotionCase{-7, 50, 50}, MotionCase{-8, 50, 49},
                                           MotionCase{-15, 50, 49}, MotionCase{15, 50, 51}, MotionCase{16, 50, 52},
                                           MotionCase{800, slowest_stars, fastest_stars},
                                           MotionCase{-800, 50, slowest_stars},
                                           MotionCase{-8, slowest_stars, slowest_stars},
                                           MotionCase{8, fastest_stars, fastest_stars}, MotionCase{0, 50, 50}));

TEST(Controls, OtherEventTypesChangeNothing)
{
    for (Uint8 type : {SDL_KEYUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_ACTIVEEVENT, SDL_VIDEOEXPOSE, SDL_QUIT}) {
        // An Escape press with only its type changed: code that read the key without first
        // checking the type would set quit and fail here. SDL_QUIT is in the list too, so
        // apply_event does not act on it.
        SDL_Event e = key_press(SDLK_ESCAPE);
        e.type = type;
        bool quit = false;
        Controls c;
        apply_event(c, e, quit);
        EXPECT_FALSE(quit) << int(type);
        EXPECT_EQ(c.scroll_speed, 2);
    }
}

// Alt+Enter switches window and full screen once per press: key repeats while it is held do not
// switch back and forth, and Enter without Alt, or Alt with another key, does nothing.
TEST(FullScreenToggle, OncePerPressOfAltEnter)
{
    struct Step {
        SDL_Event event;
        bool toggles;
    };
    // A release ends the hold even without Alt: the keypad Enter is let go that way, and the final
    // Alt+Enter still toggles. Mouse motion during a hold does not end it, and Shift held along
    // with Alt does not prevent the switch.
    const Step steps[] = {
        {key_press(SDLK_RETURN), false},
        {key_release(SDLK_RETURN), false},
        {key_press(SDLK_RETURN, KMOD_LALT), true},
        {key_press(SDLK_RETURN, KMOD_LALT), false},   // the held key's repeats
        {key_press(SDLK_RETURN, KMOD_LALT), false},
        {mouse_motion(40), false},
        {key_release(SDLK_RETURN, KMOD_LALT), false},
        {key_press(SDLK_RETURN, KMOD_RALT), true},
        {key_release(SDLK_RETURN, KMOD_RALT), false},
        {key_press(SDLK_KP_ENTER, KMOD_LALT), true},
        {key_release(SDLK_KP_ENTER), false},
        {key_press(SDLK_SPACE, KMOD_LALT), false},
        {key_press(SDLK_RETURN, SDLMod(KMOD_LALT | KMOD_LSHIFT)), true},
    };
    // Lives outside the loop because it carries the held state from one step to the next. Reset
    // for each step, it would make the two repeats toggle as well.
    bool enter_held = false;
    for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i)
        EXPECT_EQ(is_full_screen_toggle(steps[i].event, enter_held), steps[i].toggles) << "step " << i;
}

TEST(FullScreenToggle, LeavesControlsAlone)
{
    // The same key press also goes through apply_event, which must ignore it, so each field is
    // compared with that of fresh Controls.
    const Controls c = after(key_press(SDLK_RETURN, KMOD_LALT));
    const Controls start;
    EXPECT_EQ(c.scroll_speed, start.scroll_speed);
    EXPECT_EQ(c.wave_amplitude, start.wave_amplitude);
    EXPECT_EQ(c.wave_period, start.wave_period);
    EXPECT_EQ(c.tan_wave, start.tan_wave);
    EXPECT_EQ(c.star_speed, start.star_speed);
}

// A display's first pointer motion only places the pointer: wherever it sits, the stars keep their
// speed; every motion after it moves them. Key events before it leave it to come.
TEST(PointerPlacement, OnlyTheFirstMotionOfAShow)
{
    struct Step {
        SDL_Event event;
        bool places;
    };
    // The two key events come first to show that they do not use up the placement. After the first
    // motion even a movement of 0 is an ordinary one.
    const Step steps[] = {
        {key_press(SDLK_LEFT), false}, {key_release(SDLK_LEFT), false}, {mouse_motion(512, 384), true},
        {mouse_motion(512), false},    {mouse_motion(-8), false},       {mouse_motion(0), false},
    };
    // Set by the call that reports the placement and kept across the steps; clearing it is left to
    // the caller.
    bool placed = false;
    for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i)
        EXPECT_EQ(is_pointer_placement(steps[i].event, placed), steps[i].places) << "step " << i;
    placed = false;   // the next show, after stop_intro
    EXPECT_TRUE(is_pointer_placement(mouse_motion(300), placed));
}
