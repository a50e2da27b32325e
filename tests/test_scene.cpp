// test_scene.cpp -- setup_scene at 32 and 16 bits: the bar, the layers, the keys, the texts and
// where a missing bitmap stops it. Fixture assets live on disk in a scratch folder with the archive
// pointed at an empty directory; the real-asset cases use the built-in archive.
#include "assets/archive.h"
#include "assets/font_cells.h"
#include "assets/scene.h"
#include "base/display.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/pixels.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The display pixel of a file pixel, by hand for the two test depths.
std::uint32_t expected_pixel(Bgr c, int depth)
{
    // Packs 5-6-5 by dropping the low bits, not by rounding: blue 0x40, green 0x80, red 0xC0
    // becomes 24 << 11 | 32 << 5 | 8 = 0xC408.
    if (depth == 16)
        return std::uint32_t(c.r >> 3) << 11 | std::uint32_t(c.g >> 2) << 5 | std::uint32_t(c.b >> 3);
    return std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

// At 17 rows the products in bar_profile stay inside a byte (16 * 15 = 240), and a step of 15 per
// row still changes r >> 3, so the rows differ at 16 bits too.
constexpr int bar_height = 17;

// Column 0 of the fixture bar: a different colour in every row. Columns 1 and 2 must not show.
Bgr bar_profile(int y) { return {std::uint8_t(y * 15), std::uint8_t(255 - y * 15), std::uint8_t(y * 7 + 3)}; }

std::vector<unsigned char> fixture_bar()
{
    // Three columns wide, with the fill colour left in columns 1 and 2: a bar built from either of
    // them, or from the whole row, fails expect_bar_columns.
    std::vector<unsigned char> bmp = make_bmp(3, bar_height, {0x01, 0x02, 0x03});
    for (int y = 0; y < bar_height; ++y)
        put_bmp_pixel(bmp, 0, y, bar_profile(y));
    return bmp;
}

// The \r\n pairs, the lone \n and the blank last line would show a loader that converts line ends
// or trims. Both texts are 13 bytes long, so the lengths alone cannot tell them apart.
const std::string fixture_sine_text = "Hello\r\nworld\n";
const std::string fixture_bar_text = "bar\r\ntext\r\n\r\n";

struct FixtureFile {
    const char* name;
    std::vector<unsigned char> bytes;
};

std::vector<FixtureFile> fixture_files()
{
    const Bgr magenta = {0xFF, 0x00, 0xFF};
    // The bitmaps all differ in size, so a surface built from the wrong file shows up in the size
    // table of EverySurfaceHasTheDisplayFormatAndItsSize.
    return {
        {"palkki.bmp", fixture_bar()},
        {"minifontti.bmp", make_bmp(20, 15, magenta)},
        {"logo.bmp", make_bmp(6, 4, magenta)},
        {"copper1.bmp", make_bmp(1, 8, {0x40, 0x80, 0xC0})},
        {"fontti_perus.bmp", make_bmp(50, 32, magenta)},
        {"scrolltext.txt", {fixture_sine_text.begin(), fixture_sine_text.end()}},
        {"scrolltext2.txt", {fixture_bar_text.begin(), fixture_bar_text.end()}},
    };
}

ArchiveEntry empty_directory[] = {{0, nullptr, false}};

// Sends every fetch to the scratch folder and writes the fixture assets there, but for those named
// missing and those named broken (a header cut short).
void use_fixture_assets(const std::vector<std::string>& missing = {}, const std::vector<std::string>& broken = {})
{
    // The callers make their ScratchFolder first, since the files below are written under bare
    // names.
    use_archive(empty_directory, nullptr);
    // fixture_files builds new vectors on each call, so cutting one short below does not carry
    // over to a later test.
    for (FixtureFile& file : fixture_files()) {
        if (std::find(missing.begin(), missing.end(), file.name) != missing.end())
            continue;
        // A BMP's two headers take 14 + 40 = 54 bytes. At 40 bytes the file ends inside the second
        // one, so it is found but cannot be decoded.
        if (std::find(broken.begin(), broken.end(), file.name) != broken.end())
            file.bytes.resize(40);
        write_file(file.name, file.bytes);
    }
}

// The Scene's surfaces in the order setup_scene makes them.
std::vector<std::pair<const char*, SDL_Surface*>> surfaces_in_step_order()
{
    // Failure::made and the size table index this list by position, so a change of order has to be
    // made there too. The pointers are read at the time of the call, so call it after setup_scene.
    return {{"clean_bar", scene.clean_bar},
            {"bar_strips[0]", scene.bar_strips[0]},
            {"bar_strips[1]", scene.bar_strips[1]},
            {"mini_font", scene.mini_font},
            {"logo", scene.logo},
            {"copper_texture", scene.copper_texture},
            {"big_font", scene.big_font},
            {"star_layer", scene.star_layer},
            {"sine_canvas", scene.sine_canvas}};
}

bool keyed(const SDL_Surface* surface) { return (surface->flags & SDL_SRCCOLORKEY) != 0; }

void expect_bar_columns(const std::vector<std::uint32_t>& profile)
{
    // A failed ASSERT_ returns from this helper but not from the test that called it, which goes
    // on with its next line.
    for (SDL_Surface* bar : {scene.clean_bar, scene.bar_strips[0], scene.bar_strips[1]}) {
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->w, 650);
        ASSERT_EQ(bar->h, int(profile.size()));
        EXPECT_FALSE(keyed(bar));
        for (int y = 0; y < bar->h; ++y)
            for (int x = 0; x < bar->w; ++x)
                if (pixel_at(bar, x, y) != profile[y]) {
                    ADD_FAILURE() << "bar pixel (" << x << ", " << y << ") is 0x" << std::hex << pixel_at(bar, x, y)
                                  << ", column 0 of the bitmap there is 0x" << profile[y];
                    // One report per call is enough: a wholly wrong bar would otherwise log 650 *
                    // 17 = 11050 failures.
                    return;
                }
    }
}

void expect_filled(SDL_Surface* surface, std::uint32_t value)
{
    // The null and size checks come before the loop because pixel_at needs a surface to read, and
    // a smaller one would otherwise pass on fewer pixels.
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->w, 640);
    ASSERT_EQ(surface->h, 480);
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (pixel_at(surface, x, y) != value) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is 0x" << std::hex << pixel_at(surface, x, y);
                return;
            }
}

// Colour keys go on mini_font, big_font, logo and sine_canvas only, all with key_colour.
void expect_colour_keys()
{
    for (const auto& [label, surface] : surfaces_in_step_order()) {
        SCOPED_TRACE(label);
        ASSERT_NE(surface, nullptr);
        // A std::string, because == between two const char* would compare addresses and not the
        // letters.
        const std::string name = label;
        const bool wanted = name == "mini_font" || name == "big_font" || name == "logo" || name == "sine_canvas";
        EXPECT_EQ(keyed(surface), wanted);
        // SDL records a request for run-length acceleration as SDL_RLEACCELOK until the first blit.
        EXPECT_EQ(surface->flags & (SDL_RLEACCEL | SDL_RLEACCELOK), 0u) << "keyed with run-length acceleration";
        if (wanted) {
            EXPECT_EQ(surface->format->colorkey, key_colour);
        }
    }
}

std::string text_of(const unsigned char* bytes, std::int32_t length)
{
    // A null pointer gives an empty string whatever the length says, so the callers check the
    // length on its own.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), std::size_t(length)) : std::string();
}

class SceneAtDepth : public testing::TestWithParam<int> {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so setup_scene is not run without a
    // display.
    void SetUp() override { ASSERT_TRUE(open_test_display(GetParam())) << SDL_GetError(); }
};

}   // namespace

TEST_P(SceneAtDepth, BarIsColumnZeroOfTheBarBitmapInEveryColumn)
{
    ScratchFolder folder;
    use_fixture_assets();
    ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
    std::vector<std::uint32_t> profile;
    // The expected pixels go through expected_pixel and not through the program's own colour
    // mapping, so an error in that mapping cannot cancel itself out.
    for (int y = 0; y < bar_height; ++y)
        profile.push_back(expected_pixel(bar_profile(y), GetParam()));
    expect_bar_columns(profile);
}

TEST_P(SceneAtDepth, StarLayerIsBlackAndSineCanvasTransparent)
{
    ScratchFolder folder;
    use_fixture_assets();
    ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
    expect_filled(scene.star_layer, 0);
    expect_filled(scene.sine_canvas, key_colour);
    SDL_Surface* below = make_surface(640, 480, grey_ramp[200]);
    // The blit skips pixels equal to the source's colour key. With the canvas all key_colour
    // nothing is copied and the grey stays; without the key set, the grey would be overwritten.
    SDL_UpperBlit(scene.sine_canvas, nullptr, below, nullptr);
    expect_filled(below, grey_ramp[200]);
}

TEST_P(SceneAtDepth, ColourKeysOnExactlyTheFontsTheLogoAndTheSineCanvas)
{
    ScratchFolder folder;
    use_fixture_assets();
    ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
    expect_colour_keys();
}

TEST_P(SceneAtDepth, EverySurfaceHasTheDisplayFormatAndItsSize)
{
    ScratchFolder folder;
    use_fixture_assets();
    ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
    struct Size {
        int w, h;
    };
    // Entry i belongs to entry i of surfaces_in_step_order. The loop below is bounded by that
    // list's size, so the two have to grow together.
    const Size sizes[] = {{bar_strip_width, 17},
                          {bar_strip_width, 17},
                          {bar_strip_width, 17},
                          {20, 15},
                          {6, 4},
                          {1, 8},
                          {50, 32},
                          {screen_width, screen_height},
                          {screen_width, screen_height}};
    const auto surfaces = surfaces_in_step_order();
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        SCOPED_TRACE(surfaces[i].first);
        SDL_Surface* s = surfaces[i].second;
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, sizes[i].w);
        EXPECT_EQ(s->h, sizes[i].h);
        EXPECT_EQ(s->format->BitsPerPixel, display_format.depth);
        EXPECT_EQ(s->format->Rmask, display_format.r_mask);
        EXPECT_EQ(s->format->Gmask, display_format.g_mask);
        EXPECT_EQ(s->format->Bmask, display_format.b_mask);
        // With no alpha mask, transparency comes from the colour key alone.
        EXPECT_EQ(s->format->Amask, 0u);
    }
    // The glyph size is that of one cell, not of the bitmap: the fixture font is 50 wide, which is
    // two cells of 25.
    EXPECT_EQ(scene.big_glyph_width, big_cell_width);
    EXPECT_EQ(scene.big_glyph_height, big_cell_height);
}

TEST_P(SceneAtDepth, TextsKeepEveryByteAndTheirLengths)
{
    ScratchFolder folder;
    use_fixture_assets();
    ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
    // The lengths count the bytes of the file with no terminator added, 13 here.
    EXPECT_EQ(scene.sine_text_length, std::int32_t(fixture_sine_text.size()));
    EXPECT_EQ(text_of(scene.sine_text, scene.sine_text_length), fixture_sine_text);
    EXPECT_EQ(scene.bar_text_length, std::int32_t(fixture_bar_text.size()));
    EXPECT_EQ(text_of(scene.bar_text, scene.bar_text_length), fixture_bar_text);
}

TEST_P(SceneAtDepth, MissingTextsLeaveNullAndZeroYetSucceed)
{
    ScratchFolder folder;
    use_fixture_assets({"scrolltext.txt", "scrolltext2.txt"});
    // Unlike a missing bitmap, a missing text does not stop the set-up: it still returns 1 and the
    // surfaces are still made.
    EXPECT_EQ(setup_scene(), 1) << SDL_GetError();
    EXPECT_EQ(scene.sine_text, nullptr);
    EXPECT_EQ(scene.sine_text_length, 0);
    EXPECT_EQ(scene.bar_text, nullptr);
    EXPECT_EQ(scene.bar_text_length, 0);
    EXPECT_NE(scene.sine_canvas, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Depths, SceneAtDepth, testing::Values(32, 16),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

// A bitmap that cannot be loaded ends the set-up with 0 and leaves every later field untouched.

namespace {

struct Failure {
    const char* asset;
    bool broken;        // present but cut short, rather than missing
    std::size_t made;   // surfaces in step order made before the set-up stops
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of Failure.
// Without it a failing case would print as raw bytes.
void PrintTo(const Failure& f, std::ostream* out) { *out << f.asset << (f.broken ? " broken" : " missing"); }

class SceneFailure : public testing::TestWithParam<Failure> {};

}   // namespace

TEST_P(SceneFailure, StopsWithZeroAndLaterFieldsUntouched)
{
    const Failure failure = GetParam();
    ASSERT_TRUE(open_test_display(32)) << SDL_GetError();
    ScratchFolder folder;
    if (failure.broken)
        use_fixture_assets({}, {failure.asset});
    else
        use_fixture_assets({failure.asset});
    EXPECT_EQ(setup_scene(), 0);
    // Read straight after setup_scene, before another SDL call can replace the message. The name
    // is looked for with its quotes, such as "logo.bmp".
    EXPECT_NE(std::string(SDL_GetError()).find(std::string("\"") + failure.asset + "\""), std::string::npos)
        << SDL_GetError();
    const auto surfaces = surfaces_in_step_order();
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
        SCOPED_TRACE(surfaces[i].first);
        // For a missing logo.bmp made is 4: entries 0 to 3 (clean_bar, both strips, mini_font)
        // exist, and the logo at index 4 and all after it are null.
        if (i < failure.made) {
            ASSERT_NE(surfaces[i].second, nullptr);
            EXPECT_FALSE(keyed(surfaces[i].second)) << "keys come after every bitmap has loaded";
        } else {
            // Null means untouched only because the scene is expected to be empty before
            // setup_scene runs.
            EXPECT_EQ(surfaces[i].second, nullptr);
        }
    }
    EXPECT_EQ(scene.big_glyph_width, 0);
    EXPECT_EQ(scene.big_glyph_height, 0);
    EXPECT_EQ(scene.sine_text, nullptr);
    EXPECT_EQ(scene.sine_text_length, 0);
    EXPECT_EQ(scene.bar_text, nullptr);
    EXPECT_EQ(scene.bar_text_length, 0);
}

// The count goes from 0 straight to 3 because palkki.bmp alone gives clean_bar and both strips;
// each later bitmap adds one surface.
INSTANTIATE_TEST_SUITE_P(Assets, SceneFailure,
                         testing::Values(Failure{"palkki.bmp", false, 0}, Failure{"palkki.bmp", true, 0},
                                         Failure{"minifontti.bmp", false, 3}, Failure{"logo.bmp", false, 4},
                                         Failure{"logo.bmp", true, 4}, Failure{"copper1.bmp", false, 5},
                                         Failure{"fontti_perus.bmp", false, 6}),
                         [](const testing::TestParamInfo<Failure>& info) {
                             // gtest refuses a dot in a test name, so "palkki.bmp" is cut to
                             // "palkki". The suffix keeps the two cases of one asset apart, as
                             // names must be unique.
                             std::string name = info.param.asset;
                             name = name.substr(0, name.find('.'));
                             return name + (info.param.broken ? "_broken" : "_missing");
                         });

// The real assets from the built-in archive.

namespace {

std::string asset_path(const char* name) { return std::string(COPPERLINE_SOURCE_DIR) + "/assets/data/" + name; }

std::int32_t bmp_field(const std::vector<unsigned char>& bmp, int offset)
{
    // Little-endian: the bytes 8A 02 00 00 give 0x28A = 650. The top byte is made unsigned before
    // the shift, since 0x80 or more moved up by 24 does not fit an int.
    return std::int32_t(bmp[offset] | bmp[offset + 1] << 8 | bmp[offset + 2] << 16 |
                        std::uint32_t(bmp[offset + 3]) << 24);
}

// Column 0 of a BMP file, top row first, read straight from its bytes.
std::vector<std::uint32_t> first_column(const std::vector<unsigned char>& bmp, int depth)
{
    const int width = bmp_field(bmp, 18), height = bmp_field(bmp, 22);
    // BMP rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and are stored in (9
    // + 3) / 4 * 4 = 12.
    const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint32_t> column;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom first, so of 17 rows the top one is stored row 16. This reads
        // 24-bit files with a positive height, whose pixels start right after the 54 header bytes.
        const unsigned char* p = bmp.data() + 54 + stride * std::size_t(height - 1 - y);
        column.push_back(expected_pixel({p[0], p[1], p[2]}, depth));
    }
    return column;
}

// An empty class that takes over SetUp; its own name gives the real-asset tests a separate suite
// and instantiation.
class RealSceneAtDepth : public SceneAtDepth {};

}   // namespace

TEST_P(RealSceneAtDepth, BuildsFromTheSevenAssets)
{
    ScratchFolder folder;   // nothing here: every asset must come from the archive
    // No use_archive here: the test counts on the built-in archive being in force when it starts.
    ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
    expect_bar_columns(first_column(read_file(asset_path("palkki.bmp")), GetParam()));
    EXPECT_EQ(scene.clean_bar->h, 17);
    struct Size {
        const char* label;
        SDL_Surface* surface;
        int w, h;   // 0: any
    };
    const std::vector<unsigned char> logo = read_file(asset_path("logo.bmp"));
    const std::vector<unsigned char> copper = read_file(asset_path("copper1.bmp"));
    // The font widths are fixed as whole cells (68 * 25 = 1700 for big_font), while the logo and
    // copper sizes follow the headers of the files.
    const Size sizes[] = {{"big_font", scene.big_font, 68 * big_cell_width, big_cell_height},
                          {"mini_font", scene.mini_font, 63 * mini_cell_width, mini_cell_height},
                          {"logo", scene.logo, bmp_field(logo, 18), bmp_field(logo, 22)},
                          {"copper_texture", scene.copper_texture, 1, bmp_field(copper, 22)}};
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.label);
        ASSERT_NE(s.surface, nullptr);
        EXPECT_EQ(s.surface->w, s.w);
        EXPECT_EQ(s.surface->h, s.h);
    }
    expect_colour_keys();
    expect_filled(scene.star_layer, 0);
    expect_filled(scene.sine_canvas, key_colour);
}

TEST_P(RealSceneAtDepth, TextsAreTheFilesBytes)
{
    ASSERT_EQ(setup_scene(), 1) << SDL_GetError();
    // The expected bytes come from the source tree, so a text edited there without its copy in the
    // archive being renewed fails here.
    const std::vector<unsigned char> sine = read_file(asset_path("scrolltext.txt"));
    const std::vector<unsigned char> bar = read_file(asset_path("scrolltext2.txt"));
    EXPECT_EQ(scene.sine_text_length, std::int32_t(sine.size()));
    EXPECT_EQ(text_of(scene.sine_text, scene.sine_text_length), std::string(sine.begin(), sine.end()));
    EXPECT_EQ(scene.bar_text_length, std::int32_t(bar.size()));
    EXPECT_EQ(text_of(scene.bar_text, scene.bar_text_length), std::string(bar.begin(), bar.end()));
}

INSTANTIATE_TEST_SUITE_P(Depths, RealSceneAtDepth, testing::Values(32, 16),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });
