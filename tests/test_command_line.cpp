// test_command_line.cpp -- the command line: only argument 1's first character and, in full screen,
// argument 2 count.
#include "shell/startup.h"
#include "shell/usage.h"
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// The program's name, then args.
static std::vector<const char*> command_line(const std::vector<const char*>& args)
{
    std::vector<const char*> argv{"copperline"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

struct CommandLineCase {
    std::vector<const char*> args;   // after the program name
    bool full_screen;
    int requested_depth;
};

static void PrintTo(const CommandLineCase& c, std::ostream* out)
{
    *out << "copperline";
    for (const char* arg : c.args)
        *out << " '" << arg << "'";
    *out << " -> " << (c.full_screen ? "full screen" : "window") << ", depth " << c.requested_depth;
}

class CommandLineTable : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTable, GivesModeAndDepth)
{
    const CommandLineCase& c = GetParam();
    const std::vector<const char*> argv = command_line(c.args);
    const IntroSetup line = parse_command_line(int(argv.size()), argv.data());
    EXPECT_EQ(line.full_screen, c.full_screen);
    EXPECT_EQ(line.requested_depth, c.requested_depth);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTable,
    ::testing::Values(CommandLineCase{{}, true, 0}, CommandLineCase{{"0"}, false, 0},
                      CommandLineCase{{"0", "16"}, false, 0},   // a window never reads the depth
                      CommandLineCase{{"1", "16"}, true, 16}, CommandLineCase{{"x", "16"}, true, 16},
                      CommandLineCase{{"05"}, false, 0}, CommandLineCase{{"0abc", "32"}, false, 0},
                      CommandLineCase{{"", "32"}, true, 32},   // an empty first argument leaves full screen
                      CommandLineCase{{"1", "abc"}, true, 0}, CommandLineCase{{"1", "-8"}, true, -8},
                      CommandLineCase{
                          {"1", "  +24bits"}, true, 24},   // atol: leading space and sign, digits up to the rest
                      CommandLineCase{{"1", "16", "32"}, true, 16}));

// --help, -h and --version are options wherever they stand; anything else, however close, is not.
struct InfoCase {
    std::vector<const char*> args;
    InfoOption option;
};

static void PrintTo(const InfoCase& c, std::ostream* os)
{
    for (const char* a : c.args)
        *os << '"' << a << "\" ";
}

class InfoOptionTable : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoOptionTable, OnlyTheExactWords)
{
    const InfoCase& c = GetParam();
    const std::vector<const char*> argv = command_line(c.args);
    EXPECT_EQ(info_option(int(argv.size()), argv.data()), c.option);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoOptionTable,
    ::testing::Values(InfoCase{{}, InfoOption::none}, InfoCase{{"--help"}, InfoOption::help},
                      InfoCase{{"-h"}, InfoOption::help}, InfoCase{{"--version"}, InfoOption::version},
                      InfoCase{{"0", "--help"}, InfoOption::help},
                      InfoCase{{"1", "16", "--version"}, InfoOption::version},
                      InfoCase{{"--version", "--help"}, InfoOption::version},   // the first one counts
                      InfoCase{{"--helpme"}, InfoOption::none}, InfoCase{{"-help"}, InfoOption::none},
                      InfoCase{{"--HELP"}, InfoOption::none}, InfoCase{{"-v"}, InfoOption::none},
                      InfoCase{{"--version="}, InfoOption::none}, InfoCase{{"-"}, InfoOption::none},
                      InfoCase{{"0"}, InfoOption::none}));
