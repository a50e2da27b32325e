// test_kit_page_files.cpp -- the page's index.html naming the archive, as both the kit's --web and
// the page's own "download page" write it: the built-in page gains the name, a kit's page keeps
// its own, and anything else is refused.
#include "kit/page_files.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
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

}   // namespace
