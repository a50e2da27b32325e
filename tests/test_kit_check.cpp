// test_kit_check.cpp -- every rule of copperline-kit check with its message, on the default folder
// with one thing broken; the readers' conversions (BMP variants, PNG alpha, UTF-8); the hostile
// folders (sizes refused before reading, links out of the folder); and nothing built on failure.
#include "assets/bitmap.h"
#include "assets/font_cells.h"
#include "kit/check.h"
#include "kit/png_file.h"
#include "kit/text.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/mod_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <zlib.h>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The baseline for the tables below: their cases spoil this same folder and count what the check
// then reports, so a problem in the default kit itself would upset their counts too.
TEST(KitCheck, TheDefaultFolderHasNoProblem)
{
    // Stays in scope for the whole test, since the kit is made and checked through relative paths.
    ScratchFolder scratch;
    make_default_kit("kit");
    EXPECT_EQ(check_lines("kit"), std::vector<std::string>{});
}

// Makes a file of the given length without writing its contents: truncate extends an empty file,
// which on most file systems takes almost no disk space, so a 1 GiB case stays cheap. The ASSERT
// works here only because the function returns void, and on failure it leaves this helper, not the
// test that called it.
void sparse_file(const std::string& path, long long size)
{
    // The result is ignored on purpose: a path that does not exist yet is fine.
    std::remove(path.c_str());
    write_file(path, {});
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

// The big font's PNG with its IHDR claiming width x height: the pixels are one 1 x 1 picture's, so
// a reader that decoded before it looked at the size would fail on the data instead.
std::vector<unsigned char> png_claiming(int width, int height);

// One way to break the default kit and the error it must cause. The spoil functions are lambdas
// without captures, which is what lets them convert to plain function pointers. The expected line
// is compared as a prefix, so an entry may stop at an opening bracket where the rest of the
// message is not pinned.
struct BadFolder {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    void (*spoil)();    // run in the scratch folder on the default kit "kit"
    const char* line;   // the check's first line starts with this
};

// GoogleTest finds this by argument type and prints the name; without it a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const BadFolder& b, std::ostream* out) { *out << b.name; }

// Each entry must cause exactly one error, and that error must be the first line reported. Sizes
// sit just past a limit where they can: the big font needs 68 × 25 = 1,700 pixels, the small one
// 63 × 10 = 630, and a bar at y 450 on a 480-row screen has room for 30 rows, so 31 is refused.
const BadFolder bad_folders[] = {
    {"big_font_too_narrow", [] { write_png("kit/big-font.png", plain_picture(1650, 32)); },
     "big-font.png is 1,650 pixels wide; it needs 68 cells of 25 × 32, at least 1,700"},
    {"big_font_too_low", [] { write_png("kit/big-font.png", plain_picture(1700, 20)); },
     "big-font.png is 20 pixels high; its cells are 25 × 32, so it needs at least 32"},
    {"big_font_too_wide", [] { write_png("kit/big-font.png", plain_picture(largest_bitmap_side + 1, 32)); },
     "big-font.png is 16,384 pixels wide; a font may be at most 16,383"},
    {"mini_font_too_wide", [] { write_png("kit/mini-font.png", plain_picture(largest_bitmap_side + 1, 15)); },
     "mini-font.png is 16,384 pixels wide; a font may be at most 16,383"},
    {"bar_too_wide", [] { write_png("kit/bar.png", plain_picture(largest_bitmap_side + 1, 17)); },
     "bar.png is 16,384 pixels wide; only its first column is used, keep it at most 16,383"},
    {"big_font_too_tall", [] { write_png("kit/big-font.png", plain_picture(1700, 481)); },
     "big-font.png is 481 pixels high; its cells are 25 × 32; only the top 32 rows are drawn, keep it at most 480"},
    {"mini_font_too_narrow", [] { write_png("kit/mini-font.png", plain_picture(500, 15)); },
     "mini-font.png is 500 pixels wide; it needs 63 cells of 10 × 15, at least 630"},
    {"mini_font_not_15_high", [] { write_png("kit/mini-font.png", plain_picture(630, 16)); },
     "mini-font.png is 16 pixels high; its cells are 10 × 15, so it must be exactly 15"},
    {"logo_wider_than_the_screen", [] { write_png("kit/logo.png", plain_picture(641, 100)); },
     "logo.png is 641 × 100; the logo may be at most 640 × 480, the screen's size"},
    {"bar_too_low", [] { write_png("kit/bar.png", plain_picture(1, 14)); },
     "bar.png is 14 pixels high; the bar needs at least 15 rows to show the bar font's glyphs whole"},
    {"bar_too_high", [] { write_png("kit/bar.png", plain_picture(1, 31)); },
     "bar.png is 31 pixels high; at most 30 rows fit below the bar's place at y 450"},
    {"copper_too_wide", [] { write_png("kit/copper.png", plain_picture(641, 4)); },
     "copper.png is 641 pixels wide; only its first column is used, keep it at most 640"},
    {"copper_too_tall", [] { write_png("kit/copper.png", plain_picture(1, largest_bitmap_side + 1)); },
     "copper.png is 16,384 pixels high; the bands' period may be at most 16,383 rows"},
    {"logo_missing", [] { fs::remove("kit/logo.png"); },
     "logo.png is missing; the intro needs the bouncing logo (logo.png or another of its forms, see README.txt)"},
    {"text_missing", [] { fs::remove("kit/bar-text.txt"); },
     "bar-text.txt is missing; the intro needs the bar's text (bar-text.txt)"},
    {"logo_twice", [] { write_file("kit/logo.bmp", loader_bmp(plain_picture(4, 4))); },
     "logo.png and logo.bmp both stand for the bouncing logo; keep one"},
    {"music_twice", [] { write_file("kit/music.mod", make_mod()); },
     "music.xm and music.mod both stand for the music; keep one"},
    {"not_a_picture", [] { write_text_file("kit/logo.png", "a logo, honestly"); },
     "logo.png is neither a PNG nor a BMP file; save it as PNG"},
    {"a_32_bit_bmp",
     [] {
         // The PNG has to go first, or the check would find two files for the logo and report that
         // instead.
         fs::remove("kit/logo.png");
         auto b = make_bmp(4, 4);
         // Offset 28 is the bits-per-pixel field: 14 bytes of file header, then 14 bytes into the
         // info header.
         poke_u16(b, 28, 32);
         write_file("kit/logo.bmp", b);
     },
     "logo.bmp is a 32-bit or compressed BMP; save it as a 24-bit uncompressed BMP or a PNG"},
    {"a_bmp_cut_short",
     [] {
         fs::remove("kit/logo.png");
         auto b = make_bmp(40, 40);
         // Enough for the headers but not the rows: at 24 bits, 40 rows of 120 bytes after a
         // 54-byte header need 4,854 bytes.
         b.resize(200);
         write_file("kit/logo.bmp", b);
     },
     "logo.bmp is cut short: its rows end before the file says they do"},
    {"a_png_cut_short",
     [] {
         auto p = png_of(plain_picture(64, 64, 0x12345678));
         // Takes off the 12-byte IEND chunk and the last 18 bytes of what stands before it. The
         // header stays whole, so the size rules pass and the fault shows only on decoding.
         p.resize(p.size() - 30);
         write_file("kit/logo.png", p);
     },
     "logo.png is a damaged PNG ("},
    {"a_png_cut_inside_its_header",
     [] {
         auto p = png_of(plain_picture(4, 4));
         // Ends right after the width: 8 bytes of signature, 4 of length, 4 of type and 4 of
         // width, so the height cannot be read.
         p.resize(20);
         write_file("kit/logo.png", p);
     },
     "logo.png is cut short inside its PNG header; save it again as PNG"},
    {"a_png_without_its_image_header",
     [] {
         auto p = png_of(plain_picture(4, 4));
         // Only the case of one letter changes, IHDR to iHDR, so the bytes where width and height
         // stand still look right and the type alone gives the file away.
         p[12] = 'i';   // the first chunk's type
         write_file("kit/logo.png", p);
     },
     "logo.png has no PNG image header where one must be; save it again as PNG"},
    {"a_png_of_no_pixels", [] { write_file("kit/logo.png", png_claiming(0, 4)); },
     "logo.png has no pixels (its PNG header gives a width or height of 0)"},
    {"a_png_past_2_to_the_31", [] { write_file("kit/logo.png", png_claiming(4, int(0x80000000u))); },
     "logo.png has a damaged PNG header (a side of 2^31 pixels or more); save it again as PNG"},
    {"text_not_utf8", [] { write_text_file("kit/big-text.txt", "fine\nS\xe5ngen"); },
     "big-text.txt line 2 is not UTF-8 (byte 0xE5); save the file as UTF-8"},
    {"music_not_a_module", [] { write_text_file("kit/music.xm", "la la la"); },
     "music.xm is not a module libopenmpt plays ("},
    {"a_link_out_of_the_folder",
     [] {
         // create_symlink fails if the name is taken, so the real file is removed first.
         fs::remove("kit/logo.png");
         fs::create_symlink("/etc/passwd", "kit/logo.png");
     },
     "logo.png is a symbolic link; put the file itself in the folder"},
    {"a_link_inside_the_folder",
     [] {
         // The link's target is a good picture in the same folder, which shows that being a link
         // is enough to be refused, wherever it leads. The target is written relative to the
         // link's own folder, hence without "kit/".
         fs::rename("kit/logo.png", "kit/other.png");
         fs::create_symlink("other.png", "kit/logo.png");
     },
     "logo.png is a symbolic link; put the file itself in the folder"},
    {"a_folder_for_a_file",
     [] {
         // create_directory does not replace a file, so the name must be freed first.
         fs::remove("kit/bar.png");
         fs::create_directory("kit/bar.png");
     },
     "bar.png is a folder; it must be a file"},
    {"a_named_pipe",
     [] {
         // mkfifo also needs a free name. Opening a pipe for reading normally blocks until
         // something writes to it, so a check that opened the file before looking at its type
         // would hang here.
         fs::remove("kit/bar.png");
         mkfifo("kit/bar.png", 0600);
     },
     "bar.png is not a regular file (a pipe, a device or a socket); put the file itself in the folder"},
    // The hostile sizes: each refused from its header or its length, before it is read whole.
    {"a_30000_square_png", [] { write_file("kit/logo.png", png_claiming(30000, 30000)); },
     "logo.png is 30,000 × 30,000; the logo may be at most 640 × 480, the screen's size"},
    {"a_30000_wide_font", [] { write_file("kit/big-font.png", png_claiming(30000, 32)); },
     "big-font.png is 30,000 pixels wide; a font may be at most 16,383"},
    {"a_64_mb_text", [] { sparse_file("kit/big-text.txt", 64ll << 20); },
     "big-text.txt is 67,108,864 bytes; it may be at most 1,048,576 (1 MiB)"},
    {"a_1_gb_module", [] { sparse_file("kit/music.xm", 1ll << 30); },
     "music.xm is 1,073,741,824 bytes; it may be at most 33,554,432 (32 MiB)"},
    {"a_17_mb_picture", [] { sparse_file("kit/logo.png", 17ll << 20); },
     "logo.png is 17,825,792 bytes; it may be at most 16,777,216 (16 MiB)"},
};

class KitRules : public ::testing::TestWithParam<BadFolder> {};

// Runs once per entry of bad_folders: make the default kit, spoil it, then check the report.
TEST_P(KitRules, NameTheFileTheRuleAndTheFix)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    GetParam().spoil();
    const KitReport report = check_kit_folder("kit");
    // An ASSERT, since the lines below index the first problem and would read past an empty list.
    ASSERT_FALSE(report.problems.empty());
    // rfind with position 0 tries a match only at the start, so a result of 0 means the line
    // begins with the expected text.
    EXPECT_EQ(report.problems[0].line.rfind(GetParam().line, 0), 0u) << report.problems[0].line;
    EXPECT_FALSE(report.problems[0].warning);
    // One broken thing must not set off further errors; if it does, the last line reported is
    // shown.
    EXPECT_EQ(report.errors, 1) << report.problems.back().line;
    // A failed check hands over no assets at all, not even those of the files that were fine.
    EXPECT_TRUE(report.assets.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, KitRules, ::testing::ValuesIn(bad_folders),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<unsigned char> png_claiming(int width, int height)
{
    std::vector<unsigned char> png = png_of(plain_picture(1, 1));
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, ..., its CRC at 29.
    for (int i = 0; i < 4; ++i) {
        // PNG stores its numbers with the highest byte first: 30,000 is 0x7530, written as 00 00
        // 75 30. Going through an unsigned type keeps the shifts right for a height of 0x80000000,
        // which is negative as an int.
        png[16 + i] = static_cast<unsigned char>(std::uint32_t(width) >> (24 - 8 * i));
        png[20 + i] = static_cast<unsigned char>(std::uint32_t(height) >> (24 - 8 * i));
    }
    // The CRC covers the 4 type bytes and the 13 data bytes from offset 12, but not the length
    // before them. It is worked out again so that the claimed size is the only odd thing about the
    // header.
    const std::uint32_t crc = std::uint32_t(crc32(0, &png[12], 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return png;
}

// Warnings leave the folder buildable.
struct Warned {
    const char* name;
    void (*spoil)();
    // The complete list of lines in order, compared whole and not as prefixes; an empty list means
    // that the folder must raise no warning.
    std::vector<std::string> lines;
};

void PrintTo(const Warned& w, std::ostream* out) { *out << w.name; }

const Warned warned_folders[] = {
    {"opaque_magenta_in_the_logo",
     [] {
         auto p = plain_picture(8, 4);
         // Pixel 9 of a picture 8 wide is column 1 of row 1, the "1, 1" in the warning.
         p.rgba[4 * 9] = 255, p.rgba[4 * 9 + 1] = 0, p.rgba[4 * 9 + 2] = 255;
         write_png("kit/logo.png", p);
     },
     {"warning: logo.png has 1 opaque magenta pixel (the first at 1, 1); magenta is transparent in the intro: use 254, "
      "0, 255 to show it"}},
    {"a_transparent_bar_row",
     [] {
         auto p = plain_picture(1, 17);
         // The picture is one pixel wide, so pixel 3 is row 3; the last + 3 picks its alpha byte.
         p.rgba[4 * 3 + 3] = 0;
         write_png("kit/bar.png", p);
     },
     {"warning: bar.png has 1 transparent pixel in its first column; the bar is opaque, they show as magenta"}},
    {"characters_without_cells",
     [] { write_text_file("kit/big-text.txt", "Hej ~ då {\n\nfine\n5 €\tend~"); },
     {"warning: big-text.txt line 1: ~ { — no glyph cell in big-font; shown as a gap",
      "warning: big-text.txt line 4: € U+0009 ~ — no glyph cell in big-font; shown as a gap"}},
    {"the_bar_font_stops_after_the_pound",
     [] { write_text_file("kit/bar-text.txt", "A_B [x]"); },
     {"warning: bar-text.txt line 1: _ [ ] — no glyph cell in mini-font; shown as a gap"}},
    {"a_narrower_font_has_fewer_cells",
     [] {
         // 1,700 is exactly 68 cells, the least the check accepts and a whole number of them, so
         // no width warning is due.
         write_png("kit/big-font.png", plain_picture(1700, 32, 0));
         write_text_file("kit/big-text.txt", "ok");
     },
     {}},
    {"a_font_of_other_cells",
     [] { write_png("kit/big-font.png", plain_picture(1768, 32)); },
     {"warning: big-font.png is 1,768 pixels wide, not a whole number of its 25-pixel cells; unless its cells are 25 "
      "wide its letters come out garbled: make it 1,750 or 1,775 wide"}},
    {"a_bar_font_of_other_cells",
     [] { write_png("kit/mini-font.png", plain_picture(693, 15)); },
     {"warning: mini-font.png is 693 pixels wide, not a whole number of its 10-pixel cells; unless its cells are 10 "
      "wide its letters come out garbled: make it 690 or 700 wide"}},
    {"an_empty_big_text",
     [] { write_text_file("kit/big-text.txt", ""); },
     {"warning: big-text.txt is empty; the big scroller's text shows nothing"}},
    {"an_empty_bar_text",
     [] { write_text_file("kit/bar-text.txt", "\xEF\xBB\xBF"); },
     {"warning: bar-text.txt is empty; the bar's text shows nothing"}},
    {"opaque_magenta_in_a_bmp_logo",
     [] {
         // The same magenta pixel as in the PNG case above, but in a BMP it raises no warning. The
         // PNG is removed so that only one file stands for the logo.
         fs::remove("kit/logo.png");
         auto p = plain_picture(8, 4);
         p.rgba[4 * 9] = 255, p.rgba[4 * 9 + 1] = 0, p.rgba[4 * 9 + 2] = 255;
         write_file("kit/logo.bmp", loader_bmp(p));
     },
     {}},
};

class KitWarnings : public ::testing::TestWithParam<Warned> {};

TEST_P(KitWarnings, AreListedAndTheFolderStillBuilds)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    GetParam().spoil();
    const KitReport report = check_kit_folder("kit");
    std::vector<std::string> lines;
    for (const KitProblem& p : report.problems)
        lines.push_back(p.line);
    // Comparing the whole list also catches warnings that were not expected.
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(report.errors, 0);
    // One asset for each of the kit's files: two fonts, logo, bar, copper, two texts and the
    // music.
    EXPECT_EQ(report.assets.size(), 8u);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitWarnings, ::testing::ValuesIn(warned_folders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KitWarnings, AWholeForeignTextIsCutShort)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    std::string text;
    // Ж has no cell in the font, so each of the 14 lines earns a warning. The first ten are listed
    // and an eleventh line sums up the other 14 - 10 = 4.
    for (int i = 0; i < 14; ++i)
        text += "Ж\n";
    write_text_file("kit/big-text.txt", text);
    const std::vector<std::string> lines = check_lines("kit");
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[9], "warning: big-text.txt line 10: Ж — no glyph cell in big-font; shown as a gap");
    EXPECT_EQ(lines[10], "warning: big-text.txt: 4 more lines with characters that have no glyph cell");
}

// The forms of a 24-bit BMP that image programs write, each read as the same picture.
std::vector<unsigned char> bmp_variant(int header, bool top_down)
{
    // A picture of 3 × 2 whose reds run 0, 40, 80 up to 200, so that swapped rows or columns
    // cannot go unnoticed.
    const Picture p = [] {
        Picture q = plain_picture(3, 2);
        for (int i = 0; i < 6; ++i)
            q.rgba[4 * i] = static_cast<std::uint8_t>(40 * i);   // every pixel its own red
        return q;
    }();
    const int stride = 12;   // 3 pixels of 3 bytes, padded to 4
    // Zero-filled, so fields not set below stay 0; in the headers of 40 bytes and more that
    // includes the compression field, where 0 means uncompressed.
    std::vector<unsigned char> f(14 + header + stride * 2, 0);
    f[0] = 'B', f[1] = 'M';
    poke_u32(f, 10, std::uint32_t(14 + header));
    poke_u32(f, 14, std::uint32_t(header));
    // The 12-byte header keeps its sizes in 16-bit fields and cannot mark a file as top-down, so
    // it must be asked for only with top_down false.
    if (header == 12) {
        poke_u16(f, 18, 3), poke_u16(f, 20, 2), poke_u16(f, 22, 1), poke_u16(f, 24, 24);
    } else {
        // A negative height marks rows stored from the top: -2 is written as 0xFFFFFFFE.
        poke_u32(f, 18, 3), poke_u32(f, 22, top_down ? std::uint32_t(-2) : 2u), poke_u16(f, 26, 1), poke_u16(f, 28, 24);
    }
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // In the bottom-up form the file's first row is the picture's last, so y = 1 goes to
            // file row 0.
            const int file_row = top_down ? y : 1 - y;
            unsigned char* px = &f[std::size_t(14 + header + file_row * stride + 3 * x)];
            const std::uint8_t* c = &p.rgba[std::size_t(4 * (y * 3 + x))];
            // BMP stores blue, green, red, while the picture holds red first.
            px[0] = c[2], px[1] = c[1], px[2] = c[0];
        }
    return f;
}

TEST(KitPictures, EveryCommonBmpFormReadsAsTheSamePicture)
{
    Picture reference;
    std::string fault;
    // The usual form, a 40-byte header with bottom-up rows, is the yardstick for the others. It is
    // checked on its own first, since agreeing with a wrong reading would prove nothing.
    ASSERT_TRUE(decode_picture(bmp_variant(40, false), reference, fault)) << fault;
    ASSERT_EQ(reference.width, 3);
    EXPECT_EQ(reference.rgba[4 * 5], 200);   // the last pixel of the bottom row
    for (const auto& [header, top_down] : {std::pair{40, true}, {12, false}, {108, false}, {124, true}, {124, false}}) {
        Picture p;
        ASSERT_TRUE(decode_picture(bmp_variant(header, top_down), p, fault)) << header << ": " << fault;
        EXPECT_EQ(p.rgba, reference.rgba) << "header " << header << (top_down ? " top-down" : " bottom-up");
        EXPECT_EQ(loader_bmp(p), loader_bmp(reference)) << header;
    }
}

TEST(KitPictures, AlphaBelowHalfBecomesTheMagentaKey)
{
    // Two pixels whose alphas lie on either side of the threshold: 127 becomes the key colour, 128
    // keeps its own.
    Picture p = plain_picture(2, 1, 0x10203000);
    p.rgba[3] = 127;
    p.rgba[7] = 128;
    const std::vector<unsigned char> bmp = loader_bmp(p);
    // The 54 header bytes are followed by one row of 6 bytes padded to 8; the expected size counts
    // 2 bytes beyond that.
    ASSERT_EQ(bmp.size(), 54u + 8 + 2);
    // The second pixel comes out as 0x30, 0x20, 0x10 because the file stores blue first.
    EXPECT_EQ(std::vector<unsigned char>(bmp.begin() + 54, bmp.begin() + 60),
              (std::vector<unsigned char>{255, 0, 255, 0x30, 0x20, 0x10}));
}

struct TextCase {
    const char* name;
    std::string utf8;
    std::vector<unsigned char> bytes;   // when fault is empty
    std::string fault;
};

void PrintTo(const TextCase& t, std::ostream* out) { *out << t.name; }

// The faults name the first byte of the bad sequence, not the one where it breaks off: E2 82 is
// the start of a three-byte form and is reported as 0xE2. C0 80 spells U+0000 in two bytes where
// one is enough, and ED A0 80 spells the surrogate U+D800. The é becomes a space although Latin-1
// has a byte for it.
const TextCase text_cases[] = {
    {"latin1_letters_and_pound", "Åäö£ab", {0xC5, 0xE4, 0xF6, 0xA3, 'a', 'b'}, ""},
    {"line_ends_kept", "a\r\nb\n", {'a', '\r', '\n', 'b', '\n'}, ""},
    {"byte_order_mark_dropped", "\xEF\xBB\xBFok", {'o', 'k'}, ""},
    {"other_characters_become_spaces", "€é", {' ', ' '}, ""},
    {"overlong_form", std::string("a\xC0\x80", 3), {}, "line 1 is not UTF-8 (byte 0xC0); save the file as UTF-8"},
    {"surrogate", "\n\xED\xA0\x80", {}, "line 2 is not UTF-8 (byte 0xED); save the file as UTF-8"},
    {"cut_short", "x\xE2\x82", {}, "line 1 is not UTF-8 (byte 0xE2); save the file as UTF-8"},
    {"latin1_not_utf8", "\xC5", {}, "line 1 is not UTF-8 (byte 0xC5); save the file as UTF-8"},
};

class KitTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(KitTexts, BecomeTheGlyphMapsBytes)
{
    const TextCase& t = GetParam();
    TextBytes text;
    std::string fault;
    // The return value and the fault must agree: true exactly when no fault is expected.
    EXPECT_EQ(
        text_bytes_from_utf8(std::vector<unsigned char>(t.utf8.begin(), t.utf8.end()), big_font_cells, text, fault),
        t.fault.empty());
    EXPECT_EQ(fault, t.fault);
    // After a fault the bytes are left unchecked, so callers should not rely on them.
    if (t.fault.empty()) {
        EXPECT_EQ(text.bytes, t.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KitTexts, ::testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A round trip from bytes to UTF-8 and back must change nothing. The range includes characters
// such as ~, whose cell 94 lies past the big font's 68; they must come back as themselves and not
// as spaces, as € does.
TEST(KitTexts, TheIntrosOwnBytesComeBackThroughUtf8)
{
    std::vector<unsigned char> all;
    for (int b = 32; b < 127; ++b)
        all.push_back(static_cast<unsigned char>(b));
    for (int b : {0xC5, 0xC4, 0xD6, 0xE5, 0xE4, 0xF6, 0xA3, 13, 10})
        all.push_back(static_cast<unsigned char>(b));
    TextBytes text;
    std::string fault;
    ASSERT_TRUE(
        text_bytes_from_utf8(utf8_from_text_bytes(all.data(), std::int32_t(all.size())), big_font_cells, text, fault))
        << fault;
    EXPECT_EQ(text.bytes, all);
}

// The real program: a failed check writes nothing, not even a temporary file.
TEST(KitBuild, NothingIsWrittenWhenTheCheckFails)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_png("kit/bar.png", plain_picture(1, 14));
    // Made beforehand, so that is_empty has a folder to look into and anything left beside the
    // named output would show.
    fs::create_directory("out");
    const ProgramRun run = run_program(KIT_EXECUTABLE, {"build", "kit", "-o", "out/intro"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "bar.png is 14 pixels high; the bar needs at least 15 rows to show the bar font's glyphs whole\n"
                       "copperline-kit: 1 problem in kit; nothing built\n");
    EXPECT_TRUE(fs::is_empty("out"));
    // The web build must stop at the same check, with the same messages on standard error and
    // nothing written.
    const ProgramRun web = run_program(KIT_EXECUTABLE, {"build", "kit", "--web", "out/page"});
    EXPECT_EQ(web.status, 1);
    EXPECT_EQ(web.err, run.err);
    EXPECT_TRUE(fs::is_empty("out"));
}

TEST(KitBuild, CheckReportsOnStandardOutputWithItsStatus)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    // Here the report is the command's result and goes to standard output, whereas a refused build
    // writes its problems to standard error.
    ProgramRun run = run_program(KIT_EXECUTABLE, {"check", "kit"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "kit is ready to build (0 warnings)\n");
    // A missing file turns the status from 0 to 1, and the closing line asks for a new check
    // instead of speaking of a build.
    fs::remove("kit/music.xm");
    run = run_program(KIT_EXECUTABLE, {"check", "kit"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "music.xm is missing; the intro needs the music (music.xm or another of its forms, see README.txt)\n"
              "copperline-kit: 1 problem in kit; mend it, then check again\n");
}

TEST(KitNew, RefusesAFolderThatHoldsFiles)
{
    ScratchFolder scratch;
    fs::create_directory("mine");
    write_text_file("mine/notes.txt", "keep me");
    const ProgramRun run = run_program(KIT_EXECUTABLE, {"new", "mine"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "copperline-kit: mine already holds files; name a new folder, so that nothing of yours is overwritten\n");
    // Beyond the status and the message, the file's contents must be untouched, which is the point
    // of refusing.
    EXPECT_EQ(text_of("mine/notes.txt"), "keep me");
}

}   // namespace
