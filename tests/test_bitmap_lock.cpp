// test_bitmap_lock.cpp -- the BMP loader when SDL refuses to lock the new surface. SDL's own surfaces
// always lock on the dummy driver, so this executable puts its own SDL_LockSurface in front of SDL's.
#include "assets/bitmap.h"
#include "base/display.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/pixels.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <string>

// Drives load_bitmap through replacements for three SDL functions, which forward to SDL's own
// versions and share two variables. refuse_locks makes the lock fail on demand, and surfaces_alive
// goes up with each surface created and down with each one freed. One test switches the refusal on
// around a single load and expects null, the full message and a count of 0; the other leaves it
// off and expects a normal load.
static bool refuse_locks = false;
static int surfaces_alive = 0;   // made by SDL_CreateRGBSurface and not yet freed, while counting

extern "C" int SDL_LockSurface(SDL_Surface* surface)
{
    if (refuse_locks) {
        SDL_SetError("the test refuses the lock");
        return -1;
    }
    using Lock = int (*)(SDL_Surface*);
    // RTLD_NEXT searches the libraries after this executable, so it finds SDL's function and not
    // this one, which would call itself for ever. The static keeps the result for later calls.
    static const Lock sdl_lock = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "SDL_LockSurface"));
    return sdl_lock(surface);
}

extern "C" SDL_Surface* SDL_CreateRGBSurface(Uint32 flags, int w, int h, int depth, Uint32 r, Uint32 g, Uint32 b,
                                             Uint32 a)
{
    using Create = SDL_Surface* (*)(Uint32, int, int, int, Uint32, Uint32, Uint32, Uint32);
    static const Create sdl_create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateRGBSurface"));
    SDL_Surface* s = sdl_create(flags, w, h, depth, r, g, b, a);
    surfaces_alive += s != nullptr;
    return s;
}

extern "C" void SDL_FreeSurface(SDL_Surface* surface)
{
    using Free = void (*)(SDL_Surface*);
    static const Free sdl_free = reinterpret_cast<Free>(dlsym(RTLD_NEXT, "SDL_FreeSurface"));
    // Freeing null is allowed in SDL and must not lower the count.
    surfaces_alive -= surface != nullptr;
    sdl_free(surface);
}

class BitmapLock : public ::testing::TestWithParam<int> {};

TEST_P(BitmapLock, RefusedLockGivesNullNamesTheAssetAndFreesTheSurface)
{
    ScratchFolder folder;
    use_display_format(GetParam());
    write_file("fixture.bmp", make_bmp(3, 2, {10, 20, 30}));
    // Counting starts right before the load, so surfaces from earlier tests do not matter.
    surfaces_alive = 0;
    refuse_locks = true;
    SDL_Surface* surface = load_bitmap("fixture.bmp", true, false);
    refuse_locks = false;
    EXPECT_EQ(surface, nullptr);
    EXPECT_EQ(std::string(SDL_GetError()),
              "cannot load \"fixture.bmp\": cannot lock the surface: the test refuses the lock");
    EXPECT_EQ(surfaces_alive, 0) << "the surface that could not be locked is freed";
}

TEST_P(BitmapLock, ThePassThroughLoadsAsBefore)
{
    ScratchFolder folder;
    use_display_format(GetParam());
    write_file("fixture.bmp", make_bmp(3, 2, {10, 20, 30}));
    SDL_Surface* surface = load_bitmap("fixture.bmp", false, false);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    // The fixture lists blue, green, red and display_pixel takes red, green, blue, hence the
    // reversed numbers.
    EXPECT_EQ(pixel_at(surface, 2, 1), display_pixel(30, 20, 10));
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapLock, ::testing::Values(16, 32), [](const ::testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "_bits";
});
