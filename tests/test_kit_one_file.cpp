// test_kit_one_file.cpp -- the intro in one HTML file: what make_one_file carries and refuses, and
// the outputs copperline-kit build --html refuses to write (the browser tests play the file).
#include "assets/attached.h"
#include "assets/intro_settings.h"
#include "kit/one_file.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The page make web builds, beside the kit's build folder; the tests need it built.
const fs::path built_page = fs::path(KIT_EXECUTABLE).parent_path().parent_path() / "build-web";
// Only the wasm file is looked for, as a sign that the whole page was built. Tests that read the
// page ask this first and skip when it is absent.
bool page_is_built() { return fs::exists(built_page / "copperline.wasm"); }

// The files keep the order of one_file_sources, which the fault table relies on where it erases
// one by its index.
std::vector<PageFile> page_files()
{
    std::vector<PageFile> page;
    for (const char* name : one_file_sources)
        page.push_back({name, read_file((built_page / name).string())});
    return page;
}

// The archive holds the settings and no other asset, which is enough for a title to reach the
// page.
std::vector<unsigned char> archive_titled(const std::string& title)
{
    IntroSettings settings;
    settings.title = title;
    return attached_archive_bytes({{settings_asset, intro_settings_form(settings)}});
}

// The reference points into page, so it must be used before files are added or erased. An unknown
// name throws, which fails the test instead of letting it go on with an unchanged page.
PageFile& file_named(std::vector<PageFile>& page, const std::string& name)
{
    for (PageFile& f : page)
        if (f.name == name)
            return f;
    throw std::runtime_error(name + " is not among the page's files");
}

void append(PageFile& f, const std::string& text) { f.bytes.insert(f.bytes.end(), text.begin(), text.end()); }

// Leaves text in f without its first occurrence of from.
void cut(PageFile& f, const std::string& from)
{
    // If from is not in the text, find gives npos and erase throws std::out_of_range, so a case
    // whose text no longer matches the page fails loudly.
    std::string text(f.bytes.begin(), f.bytes.end());
    text.erase(text.find(from), from.size());
    f.bytes.assign(text.begin(), text.end());
}

}   // namespace

TEST(OneFile, CarriesEveryFileTheTitleAndNoWayIntoTheEditor)
{
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    std::string html, fault;
    ASSERT_TRUE(make_one_file(page_files(), archive_titled("Tom & Jerry"), html, fault)) << fault;
    // The title is text inside HTML, so its ampersand must arrive escaped.
    EXPECT_NE(html.find("<title>Tom &amp; Jerry</title>"), std::string::npos);
    EXPECT_EQ(html.find("id=\"edit\""), std::string::npos);
    // The attribute names the archive, and the loop below looks for an element whose data-file has
    // that same name.
    EXPECT_NE(html.find("data-archive=\"intro.archive\""), std::string::npos);
    for (const char* name : {"chiptune3.js", "chiptune3.worklet.js", "copperline.wasm", "intro.archive"})
        EXPECT_NE(html.find(std::string("data-file=\"") + name + "\""), std::string::npos) << name;
    // Nothing left for the browser to fetch beside the file.
    for (const char* link : {"<script src=", "href=\"style.css\"", "href=\"favicon.png\"", "./libopenmpt.worklet.js"})
        EXPECT_EQ(html.find(link), std::string::npos) << link;
}

TEST(OneFile, TheBuiltInIntrosCarriesNoArchiveAndKeepsItsTitle)
{
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    std::string html, fault;
    // Empty archive bytes stand for the built-in intro: the page then gets neither the
    // data-archive attribute nor an element for the archive, and its title is left alone.
    ASSERT_TRUE(make_one_file(page_files(), {}, html, fault)) << fault;
    EXPECT_NE(html.find("<title>copperline</title>"), std::string::npos);
    EXPECT_EQ(html.find("<html lang=\"en\" data-archive"), std::string::npos);
    EXPECT_EQ(html.find("data-file=\"intro.archive\""), std::string::npos);
}

// change spoils the page or the archive, either of which is good before it, and fault is the exact
// reason make_one_file must then give.
struct OneFileFault {
    const char* name;
    std::function<void(std::vector<PageFile>&, std::vector<unsigned char>&)> change;
    const char* fault;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's own namespace.
// Failures then show the case's name.
void PrintTo(const OneFileFault& c, std::ostream* os) { *os << c.name; }

class OneFileFaults : public ::testing::TestWithParam<OneFileFault> {};

TEST_P(OneFileFaults, AreRefusedWithTheirReason)
{
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    // Page and archive are made afresh for each case, so one case's damage cannot reach another.
    std::vector<PageFile> page = page_files();
    std::vector<unsigned char> archive = archive_titled("mine");
    GetParam().change(page, archive);
    std::string html, fault;
    EXPECT_FALSE(make_one_file(page, archive, html, fault));
    EXPECT_EQ(fault, GetParam().fault);
}

// Index 6 is the seventh entry of one_file_sources and must stay chiptune3.js, as the expected
// message names it. The end tags sit inside script and style comments, and one is in capitals,
// because an HTML parser ignores those comments and the case of a tag. Flipping one bit of the
// archive is enough to break its checksum.
const OneFileFault one_file_faults[] = {
    {"AMissingFile", [](auto& page, auto&) { page.erase(page.begin() + 6); }, "chiptune3.js is missing from the page"},
    {"AScriptThatEndsItsElement", [](auto& page, auto&) { append(file_named(page, "index.js"), "// </SCRIPT>\n"); },
     "index.js holds an end tag or a comment's start, which the one file cannot carry"},
    {"AStyleThatEndsItsElement", [](auto& page, auto&) { append(file_named(page, "style.css"), "/* </style> */\n"); },
     "style.css holds an end tag or a comment's start, which the one file cannot carry"},
    {"AnIndexWithoutItsScript",
     [](auto& page, auto&) {
         // This must match the tag in the built index.html character for character, or cut throws
         // before make_one_file is reached.
         cut(file_named(page, "index.html"), "<script type=\"module\" src=\"index.js\"></script>");
     },
     "index.html is not the page make web builds"},
    {"AnotherPlayer",
     [](auto& page, auto&) {
         cut(file_named(page, "chiptune3.js"), "new URL('./chiptune3.worklet.js', import.meta.url)");
     },
     "chiptune3.js is not the player make web copies"},
    {"AWorkletThatImportsNothing",
     [](auto& page, auto&) { cut(file_named(page, "chiptune3.worklet.js"), "import libopenmptPromise"); },
     "chiptune3.worklet.js is not the worklet make web builds"},
    {"ADamagedArchive", [](auto&, auto& archive) { archive[10] ^= 1; },
     "the intro's archive is damaged: the checksum does not match: the file was cut or altered"},
};
// GoogleTest takes only letters, digits and underscores in these names and needs each to be
// unique, which is why the cases are named without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, OneFileFaults, ::testing::ValuesIn(one_file_faults),
                         [](const auto& info) { return std::string(info.param.name); });

// What stands at the output's name before the build, beside a copy of the kit and its page.
enum class Standing { nothing, folder, link, kit_file, kit_itself, page_file, old_file };

// standing says what the test must make at output first. The kit's file, the program and the
// page's file need no making, as the copies laid out for every case already hold them.
struct HtmlOutputCase {
    const char* name;
    Standing standing;
    const char* output;
    const char* fault;   // after "copperline-kit: cannot write OUTPUT: "; null when it is written
};

void PrintTo(const HtmlOutputCase& c, std::ostream* os) { *os << c.name; }

class KitHtmlOutputs : public ::testing::TestWithParam<HtmlOutputCase> {};

TEST_P(KitHtmlOutputs, AreWrittenOnlyOverAnOrdinaryFileOfTheUsers)
{
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    const HtmlOutputCase& c = GetParam();
    ScratchFolder scratch;
    make_default_kit("kit");
    // The copies repeat the layout of the real build, with build-web beside the program's folder.
    // A case that names the program or a page file as its output therefore aims at a copy and
    // cannot spoil the build under test.
    fs::create_directory("bin");
    fs::copy_file(KIT_EXECUTABLE, "bin/copperline-kit");
    fs::create_directory("build-web");
    for (const char* name : one_file_sources)
        fs::copy_file(built_page / name, fs::path("build-web") / name);
    if (c.standing == Standing::folder)
        fs::create_directory(c.output);
    // The link's target is relative to the link's own folder, here the scratch folder, so it leads
    // to a real file of the kit.
    if (c.standing == Standing::link)
        fs::create_symlink("kit/logo.png", c.output);
    if (c.standing == Standing::old_file)
        write_text_file(c.output, "an old page");
    // is_regular_file follows links, so in the link's case the bytes kept are those of
    // kit/logo.png, and the later comparison shows that nothing was written through the link. For
    // a folder this is false and there are no bytes to compare.
    const bool file = fs::is_regular_file(c.output);
    const std::vector<unsigned char> before = file ? read_file(c.output) : std::vector<unsigned char>{};
    const ProgramRun run = run_program("bin/copperline-kit", {"build", "kit", "--html", c.output});
    if (!c.fault) {
        EXPECT_EQ(run.status, 0) << run.err;
        // Checking the start is enough to tell the new page from the old file's "an old page".
        EXPECT_EQ(text_of(c.output).rfind("<!doctype html>", 0), 0u);
        return;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copperline-kit: cannot write " + std::string(c.output) + ": " + c.fault + "\n");
    if (file)
        EXPECT_EQ(read_file(c.output), before);
    // The whole tree is searched, since a temporary could be left beside an output in a subfolder
    // such as bin or build-web.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator("."))
        EXPECT_NE(e.path().extension(), ".part") << "a temporary is left: " << e.path();
}

// Each fault is only the end of the line on stderr. The test puts the program's name and the row's
// output before it, so the link's line begins "copperline-kit: cannot write intro.html: it is a
// symbolic link".
const HtmlOutputCase html_output_cases[] = {
    {"ANewFile", Standing::nothing, "intro.html", nullptr},
    {"AnOldFileIsReplaced", Standing::old_file, "intro.html", nullptr},
    {"AnExistingFolder", Standing::folder, "out", "it is a folder; name the program's file in it, such as out/intro"},
    {"ALink", Standing::link, "intro.html", "it is a symbolic link; name the file itself, or a new one"},
    {"AFileOfTheKitFolder", Standing::kit_file, "kit/logo.png",
     "it is the kit folder's logo.png, which must stay as it is; name another file"},
    {"TheKitItself", Standing::kit_itself, "bin/copperline-kit",
     "it is copperline-kit itself, which must stay as it is; name another file"},
    {"AFileOfThePage", Standing::page_file, "build-web/index.js",
     "it is the page's index.js, which must stay as it is; name another file"},
};
INSTANTIATE_TEST_SUITE_P(Cases, KitHtmlOutputs, ::testing::ValuesIn(html_output_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// This can share the suite's name because the parameterised tests run under Cases/KitHtmlOutputs.
// It does not skip without a built page, as the refusal it expects comes from the check of the kit
// folder.
TEST(KitHtmlOutputs, AFailingCheckWritesNothing)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_text_file("kit/logo.png", "not a picture");
    // The kit folder's files, and run.out and run.err, which run_program writes.
    const auto entries = [] { return std::distance(fs::recursive_directory_iterator("."), {}); };
    // The count is taken before the run, so the two files run_program will add are allowed for in
    // advance. Anything else left behind, whatever its name, makes the final count differ.
    const auto before = entries() + 2;
    const ProgramRun run = run_program(KIT_EXECUTABLE, {"build", "kit", "--html", "intro.html"});
    EXPECT_EQ(run.status, 1);
    // The summary is searched for instead of compared whole, so the wording of the picture's own
    // problem is not fixed here.
    EXPECT_NE(run.err.find("copperline-kit: 1 problem in kit; nothing built\n"), std::string::npos) << run.err;
    EXPECT_FALSE(exists("intro.html"));
    EXPECT_EQ(entries(), before);
}
