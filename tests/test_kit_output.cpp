// test_kit_output.cpp -- what copperline-kit writes and where: the outputs it refuses to replace,
// the engine it refuses to build on, its temporaries after a stop, and its messages.
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

ProgramRun kit(const std::vector<std::string>& args) { return run_program(KIT_EXECUTABLE, args); }

// The names in folder that end in ".part", as the kit's temporaries do.
std::vector<std::string> temporaries_in(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (const std::string name = e.path().filename().string();
            name.size() > 5 && name.substr(name.size() - 5) == ".part")
            names.push_back(name);
    return names;
}

// The last line of a text that ends in a line end, with its line end.
std::string last_line(const std::string& text)
{
    const std::size_t before = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
    return before == std::string::npos ? text : text.substr(before + 1);
}

TEST(KitUsage, HelpListsEveryWayToAskForIt)
{
    ScratchFolder scratch;
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun run = run_program(KIT_EXECUTABLE, {option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_NE(run.out.find("copperline-kit --help | -h | --version\n"), std::string::npos) << run.out;
    }
}

struct UsageCase {
    std::vector<std::string> args;
    const char* first_line;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.first_line; }

class KitUsageFaults : public ::testing::TestWithParam<UsageCase> {};

TEST_P(KitUsageFaults, SayWhatIsMissing)
{
    ScratchFolder scratch;
    const ProgramRun run = kit(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), std::string(GetParam().first_line) + "\n");
}

const UsageCase usage_cases[] = {
    {{"build", "kit"}, "copperline-kit: build FOLDER needs -o NAME (a program) or --web DIR (a web page) after it"},
    {{"build", "kit", "intro"},
     "copperline-kit: build FOLDER needs -o NAME (a program) or --web DIR (a web page) after it"},
    {{"build", "kit", "-x", "intro"},
     "copperline-kit: build FOLDER needs -o NAME (a program) or --web DIR (a web page) after it"},
    {{"check", "a", "b"}, "copperline-kit: check takes one FOLDER"},
    {{"make\x1b[2J", "kit"}, "copperline-kit: not a command it knows: make\\x1b[2J"},
};
INSTANTIATE_TEST_SUITE_P(Cases, KitUsageFaults, ::testing::ValuesIn(usage_cases));

TEST(KitMessages, CheckCountsInTheSingularAndNeverSaysNothingBuilt)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_png("kit/logo.png", plain_picture(100, 50, 0xff00ffff));   // opaque magenta: one warning
    ProgramRun run = kit({"check", "kit"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(last_line(run.out), "kit is ready to build (1 warning)\n");
    write_png("kit/bar.png", plain_picture(1, 14));
    run = kit({"check", "kit"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(last_line(run.out), "copperline-kit: 1 problem in kit; mend it, then check again\n");
    EXPECT_EQ(run.out.find("nothing built"), std::string::npos) << run.out;
}

TEST(KitMessages, FolderNamesShowTheirControlCharactersAsEscapes)
{
    ScratchFolder scratch;
    make_default_kit("k\x1b[2Jit");
    ProgramRun run = kit({"check", "k\x1b[2Jit"});
    EXPECT_EQ(run.out, "k\\x1b[2Jit is ready to build (0 warnings)\n");
    run = kit({"check", "gone\x07"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("gone\\x07 cannot be opened"), std::string::npos) << run.out;
    run = kit({"build", "k\x1b[2Jit", "-o", "out\n"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("wrote out\\x0a (", 0), 0u) << run.out;
}

TEST(KitMessages, AWebFolderWithATrailingSlashIsTheFolderAndNoTemporaryIsNamed)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    ProgramRun run = kit({"build", "kit", "--web", "newpage/"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote newpage/: your intro's web page; serve the folder as it is\n");
    EXPECT_TRUE(fs::is_regular_file("newpage/index.html"));
    run = kit({"build", "kit", "--web", "missing/page/"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copperline-kit: cannot write missing/page/: No such file or directory\n");
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});
}

}   // namespace
