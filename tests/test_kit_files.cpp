// test_kit_files.cpp -- the kit's table of files: each row where its id says, the font each text
// goes by, and the name a file's bytes take in a kit folder (the page's "download kit" asks it).
#include "kit/file_checks.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

TEST(KitFiles, EachRowStandsWhereItsIdSays)
{
    for (int i = 0; i < kit_file_count; ++i)
        EXPECT_EQ(int(kit_files[i].id), i) << kit_files[i].stem;
}

TEST(KitFiles, EachTextGoesByAFontOfItsOwn)
{
    for (const KitFile& f : kit_files) {
        if (f.kind != KitKind::text)
            continue;
        const KitFile& font = kit_file(f.text_font);
        EXPECT_EQ(font.kind, KitKind::picture) << f.stem;
        EXPECT_GT(font.font.cells, 0) << f.stem;
    }
    EXPECT_NE(kit_file(KitFileId::big_text).text_font, kit_file(KitFileId::bar_text).text_font);
}

// The big font cut down to its first cell (the space): the big text shows its letters as gaps,
// and the bar's text, drawn with the other font, does not.
TEST(KitFiles, ATextIsCheckedAgainstItsOwnFontsCells)
{
    KitCheck c;
    c.cells[int(KitFileId::big_font)] = 1;
    const std::vector<unsigned char> text = {'A', 'B'};
    check_text(c, kit_file(KitFileId::big_text), "t.txt", text);
    check_text(c, kit_file(KitFileId::bar_text), "u.txt", text);
    ASSERT_EQ(c.report.problems.size(), 1u);
    EXPECT_EQ(c.report.problems[0].line, "warning: t.txt line 1: A B — no glyph cell in big-font; shown as a gap");
    EXPECT_EQ(c.report.assets.size(), 2u);
}

struct FormCase {
    const char* name;
    KitFileId id;
    std::string given;   // the name the file came with
    std::string bytes;
    const char* kit_name;   // null: no name of the row's
};

void PrintTo(const FormCase& f, std::ostream* out) { *out << f.name; }

const std::string png_start = std::string("\x89PNG\r\n\x1a\n", 8);

const FormCase form_cases[] = {
    {"png_by_its_signature_whatever_its_name", KitFileId::logo, "logo.bmp", png_start, "logo.png"},
    {"bmp_by_its_signature", KitFileId::copper, "", "BM rest", "copper.bmp"},
    {"neither_picture", KitFileId::bar, "bar.png", "GIF89a", nullptr},
    {"module_by_its_own_extension", KitFileId::music, "Song.MOD", "Extended Module: ", "music.mod"},
    {"xm_by_its_bytes", KitFileId::music, "", "Extended Module: tune", "music.xm"},
    {"it_by_its_bytes_under_another_extension", KitFileId::music, "song.wav", "IMPM", "music.it"},
    {"s3m_by_its_bytes", KitFileId::music, "", std::string(44, '\0') + "SCRM", "music.s3m"},
    {"mod_when_the_bytes_say_nothing", KitFileId::music, "noise", "noise", "music.mod"},
    {"text_has_one_name", KitFileId::bar_text, "notes.md", "hello", "bar-text.txt"},
};

class KitFileForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(KitFileForms, NameTheFileAsAKitFolderHoldsIt)
{
    const FormCase& t = GetParam();
    const KitFile& f = kit_file(t.id);
    const int form = kit_file_form(f, t.given, std::vector<unsigned char>(t.bytes.begin(), t.bytes.end()));
    if (!t.kit_name) {
        EXPECT_EQ(form, -1);
        return;
    }
    ASSERT_GE(form, 0);
    EXPECT_EQ(kit_file_names(f).at(std::size_t(form)), t.kit_name);
}

INSTANTIATE_TEST_SUITE_P(Cases, KitFileForms, ::testing::ValuesIn(form_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
