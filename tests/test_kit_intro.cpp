// test_kit_intro.cpp -- intros made with copperline-kit: the default sources give the built-in
// intro's very archive and frames; a custom one builds, and its program carries what the folder says.
#include "assets/attached.h"
#include "assets/bitmap.h"
#include "assets/font_cells.h"
#include "base/display.h"
#include "base/pixels.h"
#include "kit/check.h"
#include "kit/png_file.h"
#include "shell/frame_loop.h"
#include "shell/startup.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/mod_fixture.h"
#include "tests/support/pinned_shows.h"
#include "tests/support/programs.h"
#include "tests/support/scoped_archive.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// With no ScopedArchive standing, archive_fetch serves the built-in assets, so each asset the
// check makes from the default kit folder is compared with the one the intro already has under
// that name.
TEST(KitRoundTrip, TheDefaultSourcesGiveTheBuiltInAssetsByteForByte)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const KitReport report = check_kit_folder("kit");
    // An empty report would skip the loop below and pass, so the count is asserted first.
    ASSERT_EQ(report.assets.size(), 8u);
    for (const AttachedAsset& asset : report.assets) {
        std::int32_t size = 0;
        const unsigned char* built_in = archive_fetch(asset.name.c_str(), &size);
        ASSERT_NE(built_in, nullptr) << asset.name;
        EXPECT_EQ(std::vector<unsigned char>(built_in, built_in + size), asset.bytes) << asset.name;
    }
}

// The program the kit writes, its archive read back as the intro reads its own.
class BuiltIntro {
public:
    // The two results are kept apart: fault is set when the archive could not be read, while a
    // null fault with attached false means none was found. The tests print one or the other when
    // attached is false.
    explicit BuiltIntro(const std::string& path)
    {
        bool found = false;
        fault = read_attached_archive(path.c_str(), archive, found);
        attached = found && !fault;
    }
    // Tests hand ScopedArchive raw pointers into these buffers, so a BuiltIntro is declared before
    // the ScopedArchive and outlives it.
    AttachedArchive archive;
    const char* fault = nullptr;
    bool attached = false;
};

ProgramRun build(const std::string& folder, const std::string& output)
{
    return run_program(KIT_EXECUTABLE, {"build", folder, "-o", output});
}

TEST(KitRoundTrip, TheDefaultSourcesBuildAProgramWhoseFramesArePinned)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const ProgramRun run = build("kit", "intro");
    ASSERT_EQ(run.status, 0) << run.err;
    // A search from position 0 with rfind can match only at the very start, so 0 means the output
    // begins with this text and npos that it does not.
    EXPECT_EQ(run.out.rfind("wrote intro (", 0), 0u) << run.out;
    BuiltIntro intro("intro");
    ASSERT_TRUE(intro.attached) << (intro.fault ? intro.fault : "no archive attached");
    // The directory is a buffer of its own, while the asset data begins data_offset bytes into the
    // other one.
    ScopedArchive use(intro.archive.directory.data(), intro.archive.data.data() + intro.archive.data_offset);
    for (const PinnedRun pinned : {PinnedRun{32, true}, PinnedRun{16, false}}) {
        SCOPED_TRACE(run_name(pinned));
        expect_pinned(run_show(pinned));
    }
}

// Both builds use the same program and folder and differ only in the output's name, so equal
// engine lengths and equal bytes show that nothing of the name or the run gets into the file.
TEST(KitRoundTrip, ABuildOfABuildCarriesOneArchive)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    ASSERT_EQ(build("kit", "first").status, 0);
    std::uint64_t engine = 0, again = 0;
    // engine_length returns a fault's text, so null is success and the length comes back through
    // the second argument.
    ASSERT_EQ(engine_length("first", engine), nullptr);
    ASSERT_EQ(build("kit", "second").status, 0);
    ASSERT_EQ(engine_length("second", again), nullptr);
    EXPECT_EQ(again, engine);
    EXPECT_EQ(read_file("first"), read_file("second"));
}

}   // namespace

namespace {

// The capture test asks for 0.75 seconds, which at 60 frames a second is 45 frames. The two
// numbers must change together: a frame missing from the capture fails the comparison.
constexpr int compared_frames = 45;

// Frames of the intro over whatever archive archive_fetch walks, as 8-bit RGB, at 32 bits.
std::vector<std::vector<std::uint8_t>> intro_frames(int count)
{
    std::vector<std::vector<std::uint8_t>> frames;
    const char* what_failed = "";
    IntroSetup setup;
    setup.with_music = false;
    if (!start_intro(setup, what_failed)) {
        ADD_FAILURE() << what_failed << ": " << SDL_GetError();
        // A start that fails halfway is still stopped, and the empty result then fails the
        // caller's check of the frame count.
        stop_intro();
        return frames;
    }
    for (int f = 0; f < count; ++f) {
        run_frame();
        std::vector<std::uint8_t> rgb;
        // SDL 1.2 may need a surface locked before its pixels are read directly, so the lock is
        // held for the whole copy and released before the next frame is drawn.
        SDL_LockSurface(screen);
        for (int y = 0; y < screen->h; ++y)
            for (int x = 0; x < screen->w; ++x) {
                Uint8 r, g, b;
                // The pixel is read as four bytes, so this holds only for a 32-bit screen.
                // SDL_GetRGB applies the surface's own masks, which makes the result independent
                // of channel order.
                SDL_GetRGB(pixel_at<std::uint32_t>(screen, x, y)[0], screen->format, &r, &g, &b);
                rgb.insert(rgb.end(), {r, g, b});
            }
        SDL_UnlockSurface(screen);
        frames.push_back(rgb);
    }
    stop_intro();
    return frames;
}

// Gives the same packed layout as intro_frames, three bytes a pixel with alpha dropped and no row
// padding, so the two compare directly. A picture that cannot be decoded gives an empty vector,
// which equals no frame.
std::vector<std::uint8_t> png_rgb(const std::string& path)
{
    Picture p;
    std::string fault;
    if (!decode_picture(read_file(path), p, fault))
        return {};
    std::vector<std::uint8_t> rgb;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        rgb.insert(rgb.end(), {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
    return rgb;
}

TEST(KitCustomIntro, TheBuiltProgramAndTheCaptureAgreeFrameForFrame)
{
    ScratchFolder scratch;
    make_custom_kit("custom");
    const ProgramRun built = build("custom", "intro");
    ASSERT_EQ(built.status, 0) << built.err;
    // The capture runs first: forked before this process starts SDL.
    const ProgramRun captured = run_program(
        CAPTURE_EXECUTABLE, {"--quiet", "--assets", "custom", "--frames-only", "--seconds", "0.75", "frames"});
    ASSERT_EQ(captured.status, 0) << captured.err;

    BuiltIntro intro("intro");
    ASSERT_TRUE(intro.attached) << (intro.fault ? intro.fault : "no archive attached");
    ScopedArchive use(intro.archive.directory.data(), intro.archive.data.data() + intro.archive.data_offset);
    const auto frames = intro_frames(compared_frames);
    ASSERT_EQ(frames.size(), std::size_t(compared_frames));
    for (int f = 0; f < compared_frames; ++f) {
        char name[64];
        // The number is padded to six digits, so frame 7 is read from frames/frame-000007.png.
        std::snprintf(name, sizeof name, "frames/frame-%06d.png", f);
        EXPECT_TRUE(png_rgb(name) == frames[std::size_t(f)]) << name << " differs from the built program's frame";
    }
    // The bar is 24 rows, so its last row shows at y 473, where the built-in 17-row bar leaves stars.
    const std::uint8_t* corner = &frames.back()[std::size_t(3 * (473 * 640))];
    // The offset 3 * 473 * 640 = 908,160 is the first pixel of row 473 in a picture 640 wide. Its
    // channels are packed as 0xRRGGBB to match custom_bar_rgb, whose row 23 is the last of 24
    // counted from 0.
    EXPECT_EQ(std::uint32_t(corner[0]) << 16 | std::uint32_t(corner[1]) << 8 | corner[2], custom_bar_rgb(23));
}

// The widest pictures the kit takes are ones SDL 1.2 makes surfaces of: the intro starts with them.
TEST(KitWidestPictures, BuildAnIntroThatStarts)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    // These replace the default pictures. The fonts and the bar reach the limit in width and the
    // copper in height, so both sides are tried.
    write_png("kit/big-font.png", plain_picture(largest_bitmap_side, big_cell_height));
    write_png("kit/mini-font.png", plain_picture(largest_bitmap_side, mini_cell_height));
    write_png("kit/bar.png", plain_picture(largest_bitmap_side, mini_cell_height));
    write_png("kit/copper.png", plain_picture(1, largest_bitmap_side));
    const ProgramRun built = build("kit", "intro");
    ASSERT_EQ(built.status, 0) << built.err;
    BuiltIntro intro("intro");
    ASSERT_TRUE(intro.attached) << (intro.fault ? intro.fault : "no archive attached");
    ScopedArchive use(intro.archive.directory.data(), intro.archive.data.data() + intro.archive.data_offset);
    EXPECT_EQ(intro_frames(2).size(), 2u);
}

TEST(KitCustomIntro, CarriesTheTextsAsTheGlyphMapsBytesAndTheModuleAsTheSong)
{
    ScratchFolder scratch;
    make_custom_kit("custom");
    ASSERT_EQ(build("custom", "intro").status, 0);
    BuiltIntro intro("intro");
    ASSERT_TRUE(intro.attached);
    ScopedArchive use(intro.archive.directory.data(), intro.archive.data.data() + intro.archive.data_offset);
    std::int32_t size = 0;
    const unsigned char* bar = archive_fetch("scrolltext2.txt", &size);
    ASSERT_NE(bar, nullptr);
    // The escapes are single Latin-1 bytes, such as e5 for å and a3 for £, not UTF-8 pairs. A hex
    // escape swallows every hex digit after it: the v ends the one in "\xe4ver", but a letter from
    // a to f there would join the number.
    const std::string expected = "Sm\xe5 bokst\xe4ver: \xe5\xe4\xf6 \xc5\xc4\xd6 \xa3 ... and again\r\n";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bar), std::size_t(size)), expected);
    const unsigned char* song = archive_fetch("chip-huora.xm", &size);
    ASSERT_NE(song, nullptr);
    // The song is fetched under an .xm name although its bytes are make_mod's, so the asset's name
    // does not follow the module's format.
    EXPECT_EQ(std::vector<unsigned char>(song, song + size), make_mod(4));
}

TEST(KitCapture, RefusesAFolderThatFailsTheCheck)
{
    ScratchFolder scratch;
    make_custom_kit("custom");
    // At 25 pixels a cell, 1,650 holds 66 cells, two short of the 68 needed. The height is right,
    // so the width is the one problem reported.
    write_png("custom/big-font.png", plain_picture(1650, 32));
    const ProgramRun run =
        run_program(CAPTURE_EXECUTABLE, {"--assets", "custom", "--frames-only", "--seconds", "0.1", "frames"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "big-font.png is 1,650 pixels wide; it needs 68 cells of 25 × 32, at least 1,700\n"
                       "copperline-capture: 1 problem in custom; nothing captured\n");
    // The refusal must come before the output folder is made, not only before the first frame.
    EXPECT_FALSE(exists("frames"));
}

}   // namespace
