// test_kit_page_files.cpp -- the page's index.html naming the archive, as both the kit's --web and
// the page's own "download page" write it: the built-in page gains the name, a kit's page keeps
// its own, and anything else is refused; the settings it carries, and the favicon drawn from the logo.
#include "kit/base64.h"
#include "kit/favicon.h"
#include "kit/kit_files.h"
#include "kit/page_files.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

const std::string built_in_html = text_of(COPPERLINE_SOURCE_DIR "/web/page/index.html");

TEST(KitPageFiles, TheBuiltInPageNamesTheArchiveOnItsHtmlElementAlone)
{
    ASSERT_NE(built_in_html.find("<html lang=\"en\">"), std::string::npos);
    std::string expected = built_in_html;
    expected.replace(expected.find("<html lang=\"en\">"), 16, "<html lang=\"en\" data-archive=\"intro.archive\">");
    EXPECT_EQ(with_archive_named(built_in_html), expected);
}

TEST(KitPageFiles, AKitsPageStaysAsItIs)
{
    const std::string kits = with_archive_named(built_in_html);
    ASSERT_NE(kits, "");
    EXPECT_EQ(with_archive_named(kits), kits);
}

TEST(KitPageFiles, AnyOtherPageIsRefused)
{
    std::string other_archive = built_in_html;
    other_archive.replace(other_archive.find("<html lang=\"en\">"), 16,
                          "<html lang=\"en\" data-archive=\"x.archive\">");
    EXPECT_EQ(with_archive_named(other_archive), "");
    EXPECT_EQ(with_archive_named("<!doctype html>\n<html lang=\"fi\">\n</html>\n"), "");
    EXPECT_EQ(with_archive_named(""), "");
}

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

struct SettingsCase {
    const char* title;
    bool editor, steer;
};

void PrintTo(const SettingsCase& c, std::ostream* os)
{
    *os << "title \"" << c.title << "\"" << (c.editor ? "" : ", no editor") << (c.steer ? "" : ", no steering");
}

class KitPageSettings : public ::testing::TestWithParam<SettingsCase> {};

// Every setting the page shows, and the same page again from a kit's page (the editor's download).
TEST_P(KitPageSettings, TheTitleTheEditorAndTheKeysHelpAreTheSettingsOnes)
{
    const SettingsCase& c = GetParam();
    IntroSettings settings;
    settings.title = c.title;
    settings.editor = c.editor;
    settings.steer = c.steer;
    const std::string html = with_page_settings(built_in_html, settings);
    const std::string shown = *c.title ? "Tom &amp; &lt;Jerry&gt;" : "copperline";
    EXPECT_EQ(count_of(html, "<title>" + shown + "</title>"), 1u);
    EXPECT_EQ(count_of(html, "<h1 id=\"title\">"), *c.title ? 1u : 0u);
    EXPECT_EQ(count_of(html, "<h1 id=\"title\">" + shown + "</h1>\n<main id=\"stage\">"), *c.title ? 1u : 0u);
    EXPECT_EQ(count_of(html, "id=\"edit\""), c.editor ? 1u : 0u);
    EXPECT_EQ(count_of(html, "id=\"tools\""), c.editor ? 1u : 0u);
    EXPECT_EQ(count_of(html, "<span class=\"steers\">"), c.steer ? 5u : 0u);
    EXPECT_EQ(count_of(html, "steer it\""), c.steer ? 1u : 0u);
    EXPECT_EQ(count_of(html, "full screen</span>"), 1u);
    EXPECT_EQ(count_of(html, "<kbd>Esc</kbd> ends</span>"), 1u);
    EXPECT_EQ(count_of(html, "\n  \n"), 0u) << "a removed line leaves its indent";
    EXPECT_EQ(with_page_settings(html, settings), html);
    EXPECT_EQ(with_page_settings(html, IntroSettings{}) == built_in_html, c.editor && c.steer);
}

const SettingsCase settings_cases[] = {
    {"", true, true},  {"Tom & <Jerry>", true, true},   {"", false, true},
    {"", true, false}, {"Tom & <Jerry>", false, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, KitPageSettings, ::testing::ValuesIn(settings_cases));

// A logo of 240 x 64: the square of its left end is red (its top half the magenta key), then
// green; blue lies beyond the square, where the icon must not reach.
Picture keyed_logo()
{
    Picture logo;
    logo.width = 240;
    logo.height = 64;
    for (int y = 0; y < logo.height; ++y)
        for (int x = 0; x < logo.width; ++x) {
            const bool key = x < 32 && y < 32;
            const std::uint8_t r = x < 32 ? 255 : 0, g = x >= 32 && x < 64 ? 255 : 0, b = x >= 64 ? 255 : 0;
            logo.rgba.insert(logo.rgba.end(),
                             {key ? std::uint8_t(0) : r, g, b, key ? std::uint8_t(0) : std::uint8_t(255)});
        }
    return logo;
}

TEST(KitPageFavicon, IsTheLogosLeftEndAsASquareItsKeyTransparent)
{
    const Picture icon = favicon_picture(keyed_logo());
    ASSERT_EQ(icon.width, favicon_side);
    ASSERT_EQ(icon.height, favicon_side);
    const auto at = [&](int x, int y) {
        const std::uint8_t* p = &icon.rgba[(std::size_t(y) * favicon_side + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    const int half = favicon_side / 2, last = favicon_side - 1;
    EXPECT_EQ(at(0, 0)[3], 0);
    EXPECT_EQ(at(half - 1, half - 1)[3], 0);
    EXPECT_EQ(at(0, half), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(half, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(at(last, last), (std::vector<int>{0, 255, 0, 255}));
}

TEST(KitPageFavicon, ANarrowOrSmallLogoFillsTheSquareInItsMiddle)
{
    Picture narrow;
    narrow.width = 2;
    narrow.height = 4;
    narrow.rgba.assign(2 * 4 * 4, 255);
    const Picture icon = favicon_picture(narrow);
    ASSERT_EQ(icon.width, favicon_side);
    const auto alpha = [&](int x) { return int(icon.rgba[(std::size_t(5) * favicon_side + x) * 4 + 3]); };
    EXPECT_EQ(alpha(0), 0);
    EXPECT_EQ(alpha(favicon_side / 4), 255);
    EXPECT_EQ(alpha(favicon_side * 3 / 4 - 1), 255);
    EXPECT_EQ(alpha(favicon_side - 1), 0);
    EXPECT_EQ(favicon_picture(Picture{}).width, 0);
}

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | b[at + i];
    return value;
}

TEST(KitPageFavicon, TheIcoHoldsOne32BitBmpBottomRowFirstWithItsMask)
{
    const Picture icon = favicon_picture(keyed_logo());
    const std::vector<unsigned char> ico = ico_of(icon);
    const std::size_t side = favicon_side, pixels = 6 + 16 + 40;
    ASSERT_EQ(ico.size(), pixels + side * side * 4 + side * 4);
    EXPECT_EQ(le(ico, 0, 4), 0x10000u);   // reserved, an icon
    EXPECT_EQ(le(ico, 4, 2), 1u);         // one image
    EXPECT_EQ(ico[6], side);              // its width and height
    EXPECT_EQ(ico[7], side);
    EXPECT_EQ(le(ico, 12, 2), 32u);               // bits a pixel
    EXPECT_EQ(le(ico, 14, 4), ico.size() - 22);   // its bytes
    EXPECT_EQ(le(ico, 18, 4), 22u);               // where they start
    EXPECT_EQ(le(ico, 30, 4), 2 * side);          // colour and mask rows
    // The first row stored is the icon's bottom row: green at its right end, blue green red alpha.
    EXPECT_EQ(le(ico, pixels + (side - 1) * 4, 4), 0xff00ff00u);
    // The last stored row is the top one; its mask marks the transparent left half.
    const std::size_t top_mask = ico.size() - 4;
    EXPECT_EQ(le(ico, top_mask, 2), 0xffffu);
    EXPECT_EQ(le(ico, top_mask + 2, 2), 0u);
    EXPECT_TRUE(ico_of(Picture{}).empty());
}

TEST(KitPageFavicon, ADataUrlIsBase64WithItsPadding)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"\xff\xfe\xfd\xfc", "//79/A=="}};
    for (const auto& [plain, coded] : cases)
        EXPECT_EQ(data_url("image/x-icon", std::vector<unsigned char>(plain.begin(), plain.end())),
                  "data:image/x-icon;base64," + coded);
}

// The kit's page as build --web writes it: the favicon inside index.html, drawn from the logo the
// archive holds; the built-in page's file without a logo.
TEST(KitPageFavicon, AKitsIndexCarriesItsLogosIconAndItsSettings)
{
    const char* logo_name = kit_file(KitFileId::logo).archive_name;
    const std::vector<unsigned char> bmp = loader_bmp(keyed_logo());
    IntroSettings settings;
    settings.title = "mine";
    const std::string html =
        kit_page_index(built_in_html, {{logo_name, bmp}, {settings_asset, intro_settings_form(settings)}});
    const std::string url = data_url("image/x-icon", ico_of(favicon_picture(keyed_logo())));
    EXPECT_EQ(count_of(html, "<link rel=\"icon\" type=\"image/x-icon\" href=\"" + url + "\">"), 1u);
    EXPECT_EQ(count_of(html, "favicon.png"), 0u);
    EXPECT_EQ(count_of(html, "<title>mine</title>"), 1u);
    EXPECT_EQ(count_of(html, "data-archive=\"intro.archive\""), 1u);
    EXPECT_EQ(kit_page_index(html, {{logo_name, bmp}, {settings_asset, intro_settings_form(settings)}}), html);
    EXPECT_EQ(kit_page_index(built_in_html, {}), with_archive_named(built_in_html));
    EXPECT_EQ(kit_page_index("<html lang=\"fi\">", {}), "");
}

}   // namespace
