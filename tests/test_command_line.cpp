// test_command_line.cpp -- the command line: only argument 1's first character and, in full screen,
// argument 2 count.
#include "shell/startup.h"
#include "shell/usage.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// The program's name, then args.
static std::vector<const char*> command_line(const std::vector<const char*>& args)
{
    // The fixed name fills index 0, so the case's own arguments start at index 1, as they do in
    // main. No null pointer follows the last one, which is why each test passes the vector's size
    // as the count.
    std::vector<const char*> argv{"copperline"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// One row: the arguments, and the mode and depth that parse_command_line must return for them.
struct CommandLineCase {
    std::vector<const char*> args;   // after the program name
    bool full_screen;
    // Zero is expected both when no depth is given and when its text holds no number, as in {"1",
    // "abc"}. A negative number comes through unchanged, so {"1", "-8"} expects -8.
    int requested_depth;
};

// googletest finds this by argument-dependent lookup and uses it to name a failing row. The quotes
// keep an empty argument visible: {"", "32"} prints as copperline '' '32' -> full screen, depth
// 32.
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
    // A named vector, because the parser gets a bare pointer into it and the storage has to
    // outlive the call.
    const std::vector<const char*> argv = command_line(c.args);
    const IntroSetup line = parse_command_line(int(argv.size()), argv.data());
    EXPECT_EQ(line.full_screen, c.full_screen);
    EXPECT_EQ(line.requested_depth, c.requested_depth);
}

// Options are taken out before the arguments are counted. In {"-window-id", "0", "1", "16"} the
// "0" goes with the option, so "1" is the mode and 16 the depth. In {"--window-id", "5", "0"} the
// "0" is left over as the mode and gives a window. "-rooted" is no option, so it counts as
// argument 1, and since it does not begin with '0' it means full screen.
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
                      CommandLineCase{{"1", "16", "32"}, true, 16},
                      // XScreenSaver's options are passed over wherever they stand
                      CommandLineCase{{"-root"}, true, 0}, CommandLineCase{{"-root", "0"}, false, 0},
                      CommandLineCase{{"-window-id", "0", "1", "16"}, true, 16},   // its ID is no MODE
                      CommandLineCase{{"1", "-sound", "32"}, true, 32}, CommandLineCase{{"--root", "0"}, false, 0},
                      CommandLineCase{{"--window-id", "5", "0"}, false, 0}, CommandLineCase{{"-rooted"}, true, 0},
                      CommandLineCase{{"---root"}, true, 0}));   // exact words

// --help, -h and --version are options wherever they stand; anything else, however close, is not.
struct InfoCase {
    // One command line and the single option info_option must report for it, or none.
    std::vector<const char*> args;
    InfoOption option;
};

// Prints the arguments alone, since the failed comparison in the test already shows the options.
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

// Position does not matter but spelling does: "--help" is found after "0", while a longer word, a
// single dash, capitals or a trailing '=' all give none. With two options present the earlier one
// is reported, whichever it is.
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

// -root, -sound, -window-id ID and XSCREENSAVER_WINDOW: the window given, or a fault.
struct HackCase {
    // One row for read_hack_words: the arguments and the variable's text go in, and either the
    // words read or a fault comes out.
    std::vector<const char*> args;
    const char* window_variable;   // XSCREENSAVER_WINDOW, or null when unset
    bool read;                     // false: a fault, the program's usage status
    // Compared only when read is true, so the fault rows leave it as {}.
    HackWords expected;
};

// A null variable is printed as (unset), because streaming a null char pointer is undefined. An
// empty variable prints nothing after the '=', which keeps the two cases apart in a failure
// message.
static void PrintTo(const HackCase& c, std::ostream* out)
{
    for (const char* a : c.args)
        *out << '"' << a << "\" ";
    *out << "XSCREENSAVER_WINDOW=" << (c.window_variable ? c.window_variable : "(unset)");
}

class HackWordTable : public ::testing::TestWithParam<HackCase> {};

TEST_P(HackWordTable, ReadsTheWindowOrAFault)
{
    const HackCase& c = GetParam();
    const std::vector<const char*> argv = command_line(c.args);
    HackWords words;
    std::string fault;
    const bool read = read_hack_words(int(argv.size()), argv.data(), c.window_variable, words, fault);
    EXPECT_EQ(read, c.read);
    // The message and the result must agree: a fault always comes with text, and a successful read
    // leaves the text empty.
    EXPECT_EQ(fault.empty(), c.read) << fault;
    // After a fault the words are not checked, so these tests promise nothing about their
    // contents.
    if (!read)
        return;
    EXPECT_EQ(words.root, c.expected.root);
    EXPECT_EQ(words.sound, c.expected.sound);
    EXPECT_EQ(words.window, c.expected.window);
}

// IDs may be decimal or hexadecimal with either case of x: 4194305 and 0x400001 are the same
// window. The largest accepted is 0xFFFFFFFF, and 4294967296, one more, is a fault. Zero, a bare
// "0x", a sign, a leading space or trailing letters are faults too. A bad variable is a fault even
// when -root is given, but an empty one counts as unset. With -root and a good variable, both root
// and window are filled in.
INSTANTIATE_TEST_SUITE_P(
    Cases, HackWordTable,
    ::testing::Values(
        HackCase{{}, nullptr, true, {false, false, 0}}, HackCase{{"0"}, nullptr, true, {false, false, 0}},
        HackCase{{"-root"}, nullptr, true, {true, false, 0}},
        HackCase{{"-root", "-sound"}, nullptr, true, {true, true, 0}},
        HackCase{{"-window-id", "4194305"}, nullptr, true, {false, false, 4194305}},
        HackCase{{"-window-id", "0x400001"}, nullptr, true, {false, false, 0x400001}},
        HackCase{{"-window-id", "0XABCDEF"}, nullptr, true, {false, false, 0xABCDEF}},
        HackCase{{"-window-id", "0xFFFFFFFF"}, nullptr, true, {false, false, 0xFFFFFFFFu}},
        HackCase{{"-root"}, "0x200002", true, {true, false, 0x200002}},
        HackCase{{}, "2097154", true, {false, false, 2097154}},               // the variable alone
        HackCase{{}, "", true, {false, false, 0}},                            // set but empty
        HackCase{{"-window-id", "7"}, "0x200002", true, {false, false, 7}},   // the option wins
        HackCase{{"-window-id"}, nullptr, false, {}}, HackCase{{"-window-id", "0"}, nullptr, false, {}},
        HackCase{{"-window-id", "0x"}, nullptr, false, {}}, HackCase{{"-window-id", "12abc"}, nullptr, false, {}},
        HackCase{{"-window-id", "-5"}, nullptr, false, {}}, HackCase{{"-window-id", " 5"}, nullptr, false, {}},
        HackCase{{"-window-id", "0x100000000"}, nullptr, false, {}},   // above 32 bits
        HackCase{{"-window-id", "4294967296"}, nullptr, false, {}}, HackCase{{"-root"}, "window", false, {}}));
