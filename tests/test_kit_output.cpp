// test_kit_output.cpp -- what copperline-kit writes and where: the outputs it refuses to replace,
// the engine it refuses to build on, its temporaries after a stop, and its messages.
#include "assets/attached.h"
#include "kit/output_file.h"
#include "kit/temporaries.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the kit from its build folder. Tests that aim an output at the engine, or change the
// engine, run the copy from copy_kit_and_engine() instead.
ProgramRun kit(const std::vector<std::string>& args) { return run_program(KIT_EXECUTABLE, args); }

// The page make web builds, which build --web copies from beside the kit's build folder.
fs::path built_page() { return fs::path(KIT_EXECUTABLE).parent_path().parent_path() / "build-web"; }
// The .wasm file stands for the whole page. Tests that need the page skip when it is absent, so a
// tree without a web build still passes.
bool page_is_built() { return fs::exists(built_page() / "copperline.wasm"); }

// The names in folder that end in ".part", as the kit's temporaries do.
std::vector<std::string> temporaries_in(const std::string& folder)
{
    // Folders count as well as files, since a web build's temporary is itself a folder. Subfolders
    // are not searched. The order is whatever the directory gives, so callers compare the result
    // with the empty list or ask whether it is empty.
    std::vector<std::string> names;
    // The size is tested first so that size() - 5 cannot wrap below zero; a file named just
    // ".part" is not counted.
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        if (const std::string name = e.path().filename().string();
            name.size() > 5 && name.substr(name.size() - 5) == ".part")
            names.push_back(name);
    return names;
}

// The last line of a text that ends in a line end, with its line end.
std::string last_line(const std::string& text)
{
    // The search starts one before the closing line end, or it would find that one. For "a\nbc\n",
    // of size 5, it starts at index 3, finds index 1 and the result is "bc\n". A text shorter than
    // two characters has no earlier line end, and size() - 2 would wrap.
    const std::size_t before = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
    return before == std::string::npos ? text : text.substr(before + 1);
}

// Help that was asked for is a success: it goes to standard output with status 0, unlike the usage
// faults below, which go to standard error with status 2.
TEST(KitUsage, HelpListsEveryWayToAskForIt)
{
    ScratchFolder scratch;
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun run = kit({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_NE(run.out.find("copperline-kit --help | -h | --version\n"), std::string::npos) << run.out;
    }
}

struct UsageCase {
    std::vector<std::string> args;
    // Without its line end, which the test adds before it compares.
    const char* first_line;
};

// GoogleTest finds PrintTo by the argument's type, so it must stand in the same namespace as
// UsageCase. It makes a failed case show its message instead of the struct's raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.first_line; }

class KitUsageFaults : public ::testing::TestWithParam<UsageCase> {};

// Status 2 marks a command line the kit cannot use; a fault in the kit folder, the engine or the
// output gives 1 in the other tests.
TEST_P(KitUsageFaults, SayWhatIsMissing)
{
    ScratchFolder scratch;
    const ProgramRun run = kit(GetParam().args);
    EXPECT_EQ(run.status, 2);
    // If standard error has no line end, find gives npos and npos + 1 is 0, so the left side is
    // empty and the comparison fails rather than passing by chance.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), std::string(GetParam().first_line) + "\n");
}

// The first three leave out the output in different ways: nothing after the folder, a bare name,
// and an unknown option. They must all get the same message. The last command holds a real escape
// byte, which must come back as the four visible characters \x1b.
const UsageCase usage_cases[] = {
    {{"build", "kit"},
     "copperline-kit: build FOLDER needs -o NAME (a program), --web DIR (a web page) or --html FILE (one web file) "
     "after it"},
    {{"build", "kit", "intro"},
     "copperline-kit: build FOLDER needs -o NAME (a program), --web DIR (a web page) or --html FILE (one web file) "
     "after it"},
    {{"build", "kit", "-x", "intro"},
     "copperline-kit: build FOLDER needs -o NAME (a program), --web DIR (a web page) or --html FILE (one web file) "
     "after it"},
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
    // The magenta logo is still there, so this run has a warning and a problem. The last line
    // counts the problem alone, and the status turns from 0 to 1.
    write_png("kit/bar.png", plain_picture(1, 14));
    run = kit({"check", "kit"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(last_line(run.out), "copperline-kit: 1 problem in kit; mend it, then check again\n");
    EXPECT_EQ(run.out.find("nothing built"), std::string::npos) << run.out;
}

TEST(KitMessages, FolderNamesShowTheirControlCharactersAsEscapes)
{
    ScratchFolder scratch;
    // The hex escape in the literal ends at '[', which is no hex digit, so the folder's name
    // really holds the single byte 0x1b.
    make_default_kit("k\x1b[2Jit");
    ProgramRun run = kit({"check", "k\x1b[2Jit"});
    EXPECT_EQ(run.out, "k\\x1b[2Jit is ready to build (0 warnings)\n");
    run = kit({"check", "gone\x07"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find('\x07'), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("gone\\x07 cannot be opened"), std::string::npos) << run.out;
    // The output's name ends in a real line end. The build must accept it and escape it in the
    // message alone, or the report would break over two lines.
    run = kit({"build", "k\x1b[2Jit", "-o", "out\n"});
    EXPECT_EQ(run.status, 0) << run.err;
    // rfind from position 0 can match only at the start, so this tests a prefix; what follows the
    // bracket is left open.
    EXPECT_EQ(run.out.rfind("wrote out\\x0a (", 0), 0u) << run.out;
}

TEST(KitMessages, AWebFolderWithATrailingSlashIsTheFolderAndNoTemporaryIsNamed)
{
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    ScratchFolder scratch;
    make_default_kit("kit");
    ProgramRun run = kit({"build", "kit", "--web", "newpage/"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "wrote newpage/: your intro's web page; serve the folder as it is\n");
    EXPECT_TRUE(fs::is_regular_file("newpage/index.html"));
    // The parent folder missing/ does not exist, so the page cannot be created there. The message
    // must name the folder as the user typed it, not the temporary the kit was working with.
    run = kit({"build", "kit", "--web", "missing/page/"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copperline-kit: cannot write missing/page/: No such file or directory\n");
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});
}

// A kit and its engine copied into bin/, so that a build may aim at them without harm to the tree.
std::string copy_kit_and_engine()
{
    const fs::path kit_path(KIT_EXECUTABLE);
    fs::create_directory("bin");
    // copy_file throws when the target exists, so this helper can be called once per scratch
    // folder. The engine must lie beside the kit, since that is where the copied kit looks for it.
    fs::copy_file(kit_path, "bin/copperline-kit");
    fs::copy_file(kit_path.parent_path() / "copperline", "bin/copperline");
    return "bin/copperline-kit";
}

// What stands at the output's name before the build.
enum class Standing { folder, fifo, link_to_engine, engine, engine_hard_link, kit_itself, kit_file, plain_file };

struct OutputCase {
    // Also the test's name through the generator below, so it must be unique and hold only
    // letters, digits or underscores.
    const char* name;
    Standing standing;
    const char* output;
    const char* fault;   // after "copperline-kit: cannot write OUTPUT: "; null when the build replaces it
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

// Returns void because ASSERT_EQ needs that in a helper. A failed assertion leaves this function
// but does not stop the test that called it.
void make_standing(Standing s, const std::string& output)
{
    switch (s) {
    case Standing::folder: fs::create_directory(output); break;
    case Standing::fifo: ASSERT_EQ(mkfifo(output.c_str(), 0644), 0); break;
    // A link's target is resolved from the folder the link lies in. This one works because the
    // output stands at the top of the scratch folder, beside bin/.
    case Standing::link_to_engine: fs::create_symlink("bin/copperline", output); break;
    case Standing::engine_hard_link: fs::create_hard_link("bin/copperline", output); break;
    case Standing::plain_file: write_text_file(output, "an old build"); break;
    case Standing::engine:
    case Standing::kit_itself:
    case Standing::kit_file: break;   // there already
    }
}

class KitOutputs : public ::testing::TestWithParam<OutputCase> {};

TEST_P(KitOutputs, AreRefusedWhenTheyAreNotAnOrdinaryFileOfTheUsers)
{
    const OutputCase& c = GetParam();
    ScratchFolder scratch;
    make_default_kit("kit");
    const std::string kit_program = copy_kit_and_engine();
    // Comes after the copy, since the links point at bin/copperline, and before the files are
    // read, so that the bytes kept are those the build finds.
    make_standing(c.standing, c.output);
    const std::vector<unsigned char> engine = read_file("bin/copperline"), logo = read_file("kit/logo.png");
    const ProgramRun run = run_program(kit_program, {"build", "kit", "-o", c.output});
    if (!c.fault) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_regular_file(c.output));
        // A built program is the engine with an archive added, so it must be larger than the
        // engine. The 12 bytes of the old build could not pass.
        EXPECT_GT(file_size(c.output), file_size("bin/copperline"));
        return;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "copperline-kit: cannot write " + std::string(c.output) + ": " + c.fault + "\n");
    // A refusal has to come before any write. With the hard link, a write to "intro" would change
    // the engine's own bytes and show up here.
    EXPECT_EQ(read_file("bin/copperline"), engine);
    EXPECT_EQ(read_file("kit/logo.png"), logo);
    EXPECT_EQ(read_file("bin/copperline-kit"), read_file(KIT_EXECUTABLE));
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});
    // Some cases name an output in bin/, and a temporary for it would be left there rather than in
    // the scratch folder's top.
    EXPECT_EQ(temporaries_in("bin"), std::vector<std::string>{});
}

const OutputCase output_cases[] = {
    {"Folder", Standing::folder, "out", "it is a folder; name the program's file in it, such as out/intro"},
    {"Fifo", Standing::fifo, "pipe", "it is not a regular file (a device, a pipe or a socket); name a new file"},
    {"LinkToTheEngine", Standing::link_to_engine, "intro", "it is a symbolic link; name the file itself, or a new one"},
    {"TheEngine", Standing::engine, "bin/copperline",
     "it is the engine copperline-kit builds on, which must stay as it is; name another file"},
    {"AHardLinkToTheEngine", Standing::engine_hard_link, "intro",
     "it is the engine copperline-kit builds on, which must stay as it is; name another file"},
    {"TheKitItself", Standing::kit_itself, "bin/copperline-kit",
     "it is copperline-kit itself, which must stay as it is; name another file"},
    {"AFileOfTheKitFolder", Standing::kit_file, "kit/logo.png",
     "it is the kit folder's logo.png, which must stay as it is; name another file"},
    {"AnOldBuildIsReplaced", Standing::plain_file, "intro", nullptr},
};
INSTANTIATE_TEST_SUITE_P(Cases, KitOutputs, ::testing::ValuesIn(output_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KitOutputs, AWebPageGoesOnlyIntoANewOrEmptyFolder)
{
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    ScratchFolder scratch;
    make_default_kit("kit");
    write_text_file("file", "mine");
    // The link leads to a real folder, yet the kit must refuse it for being a link, before it
    // considers what the folder holds.
    fs::create_symlink("kit", "link");
    fs::create_directory("full");
    write_text_file("full/notes.txt", "mine");
    fs::create_directory("empty");
    // An empty err means the build succeeds, and the expected status is derived from it: 0 when
    // err is empty, 1 otherwise. The names are given without a slash, and the messages add one.
    const struct {
        const char* output;
        const char* err;
    } cases[] = {
        {"file", "copperline-kit: cannot write file/: it is a file, not a folder; name a new folder for the page\n"},
        {"link", "copperline-kit: cannot write link/: it is a symbolic link; name a new folder\n"},
        {"full", "copperline-kit: cannot write full/: it holds files; name a new folder\n"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const ProgramRun run = kit({"build", "kit", "--web", c.output});
        EXPECT_EQ(run.err, c.err) << c.output;
        EXPECT_EQ(run.status, *c.err ? 1 : 0) << c.output;
    }
    EXPECT_EQ(text_of("file"), "mine");
    EXPECT_EQ(text_of("full/notes.txt"), "mine");
    EXPECT_TRUE(fs::is_regular_file("empty/index.html"));
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});
}

// A trailer's field changed: the payload length, the checksum, or a byte of the payload itself.
struct EngineDamage {
    const char* name;
    std::size_t from_end;   // the byte changed, counted back from the file's end
};

void PrintTo(const EngineDamage& d, std::ostream* os) { *os << d.name; }

class KitEngines : public ::testing::TestWithParam<EngineDamage> {};

TEST_P(KitEngines, OneThatCarriesADamagedArchiveIsRefused)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const std::string kit_program = copy_kit_and_engine();
    // The first build, with the sound engine, makes a program that carries an archive. That
    // program, once damaged, takes the engine's place for the second build.
    ASSERT_EQ(run_program(kit_program, {"build", "kit", "-o", "built"}).status, 0);
    std::vector<unsigned char> engine = read_file("built");   // an engine with an archive: allowed
    // Flipping one bit guarantees that the byte differs from before, whatever its value was. A
    // from_end of 1 would be the file's last byte.
    engine[engine.size() - GetParam().from_end] ^= 0x01;
    fs::remove("bin/copperline");
    write_file("bin/copperline", engine);
    const ProgramRun run = run_program(kit_program, {"build", "kit", "-o", "intro"});
    EXPECT_EQ(run.status, 1);
    // The kit names the engine by its full resolved path, so the expected text is made with
    // canonical, which also needs the file to exist.
    EXPECT_EQ(run.err, "copperline-kit: cannot read the engine " + fs::canonical("bin/copperline").string() +
                           ": the checksum does not match: the file was cut or altered; put back the copperline "
                           "that came with copperline-kit\n");
    EXPECT_FALSE(exists("intro"));
}

// Offsets count back from the end: attached_trailer_bytes is the trailer's first byte, 8 less lies
// 8 bytes further into it, and 100 more lies in the payload before it, which must be at least that
// long. All three must end in the same checksum message.
const EngineDamage engine_damages[] = {
    {"PayloadLength", attached_trailer_bytes},   // its lowest byte: one more or one less
    {"Checksum", attached_trailer_bytes - 8},
    {"PayloadByte", attached_trailer_bytes + 100},
};
INSTANTIATE_TEST_SUITE_P(Cases, KitEngines, ::testing::ValuesIn(engine_damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KitHardLinks, AFileWithAnotherNameIsRefusedAndTheReadmeSaysSo)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    write_text_file("secrets.txt", "NOT FOR THE SCROLLER\n");
    // create_hard_link fails if the name is taken, so the default file has to go first.
    fs::remove("kit/big-text.txt");
    fs::create_hard_link("secrets.txt", "kit/big-text.txt");
    // The two names are secrets.txt and kit/big-text.txt. A hard link looks like any regular file,
    // and the count of names is what gives it away.
    EXPECT_EQ(check_lines("kit"), std::vector<std::string>{"big-text.txt is a hard link (the file has 2 names); copy "
                                                           "the file itself into the folder"});
    const ProgramRun run = kit({"build", "kit", "-o", "intro"});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(exists("intro"));
    EXPECT_NE(text_of("kit/README.txt").find("a symbolic link or a hard link is refused"), std::string::npos);
}

// Appends count zero bytes to the file at path: an engine or a page file that takes a while to write.
void pad_file(const std::string& path, std::size_t count)
{
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(count, '\0');
}

// 56 MiB, or 58,720,256 bytes. With too little, the build could finish before the signal reaches
// it and the stop tests would prove nothing.
constexpr std::size_t padding = 56u << 20;   // some tens of milliseconds of writing, within every bound

// A kit that finds no page names the folders it looked in, resolved from where it really lies (not
// from the link it was started by); one installed in share/copperline/web beside bin/ is found.
TEST(KitMessages, AKitWithoutAPageNamesTheFoldersItLookedIn)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    copy_kit_and_engine();
    fs::create_directories("elsewhere/tools");
    // The target is relative to elsewhere/tools, so two steps up lead to the scratch folder and
    // its bin/.
    fs::create_symlink("../../bin/copperline-kit", "elsewhere/tools/kit");
    const std::string root = fs::current_path().string();
    ProgramRun run = run_program("elsewhere/tools/kit", {"build", "kit", "--web", "page"});
    EXPECT_EQ(run.status, 1);
    // Both folders must be given under root, the parent of the real bin/. A kit that trusted the
    // link's own place would name folders under elsewhere/.
    EXPECT_EQ(run.err, "copperline-kit: the web page is neither installed nor built beside this program: none in " +
                           root + "/share/copperline/web nor in " + root +
                           "/build-web; run make web in the source tree (then make install), or install the package\n");
    EXPECT_FALSE(exists("page"));
    // The skip comes this late because the first half needs no built page and should run in any
    // tree.
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    fs::create_directories("share/copperline");
    fs::copy(built_page(), "share/copperline/web");
    run = run_program("elsewhere/tools/kit", {"build", "kit", "--web", "page"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_regular_file("page/copperline.wasm"));
}

struct StopCase {
    int signal;
    bool web;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << strsignal(c.signal) << (c.web ? " --web" : " -o"); }

class KitStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(KitStops, ASignalWhileABuildWritesRemovesItsTemporaryAndEndsByTheSignal)
{
    const StopCase& c = GetParam();
    ScratchFolder scratch;
    make_default_kit("kit");
    const std::string kit_program = copy_kit_and_engine();
    if (c.web) {   // the page beside bin/, as make web leaves it beside build/
        if (!page_is_built())
            GTEST_SKIP() << "the web page is not built (make web)";
        // The page is copied before it is padded, so the tree's own build-web keeps its size.
        fs::copy(built_page(), "build-web");
        pad_file("build-web/copperline.wasm", padding);
    } else {
        pad_file("bin/copperline", padding);
    }
    ProgramSettings settings;
    settings.signal = c.signal;
    // The signal waits until a temporary is seen in the scratch folder, so it arrives while the
    // build is writing, not before it starts. For --web the temporary seen is the page's folder.
    settings.send_when = [] { return !temporaries_in(".").empty(); };
    const ProgramRun run = run_program(kit_program, {"build", "kit", c.web ? "--web" : "-o", "intro"}, settings);
    // The program must die by the signal itself, not exit with a status of its own, so that a
    // shell or make that started it can tell it was interrupted.
    EXPECT_EQ(run.signal, c.signal) << run.out << run.err;
    EXPECT_NE(run.err.find(std::string("stopped by ") + (c.signal == SIGINT    ? "SIGINT"
                                                         : c.signal == SIGTERM ? "SIGTERM"
                                                                               : "SIGHUP")),
              std::string::npos)
        << run.err;
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});
    EXPECT_FALSE(exists("intro"));
}

const StopCase stop_cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}};
INSTANTIATE_TEST_SUITE_P(Cases, KitStops, ::testing::ValuesIn(stop_cases));

TEST(KitStops, AWriteAfterTheSignalLeavesNothingAndTheProgramEndsByIt)
{
    ScratchFolder scratch;
    // Must come before raise, or SIGTERM's default action would end the test program.
    catch_stop_signals();
    std::raise(SIGTERM);   // noted, not acted on
    ASSERT_EQ(stop_signal_caught(), SIGTERM);
    std::string fault;
    // The signal is already noted when the write of 3 MiB begins, so the function must return
    // false, name the signal in fault and leave neither the output nor its temporary.
    EXPECT_FALSE(write_whole_file("out", std::vector<unsigned char>(3u << 20, 7), 0644, {}, fault));
    EXPECT_EQ(fault, "stopped by SIGTERM");
    EXPECT_FALSE(exists("out"));
    EXPECT_EQ(temporaries_in("."), std::vector<std::string>{});
    // EXPECT_EXIT runs the call in a child process, so the child dies by SIGTERM and the test
    // program goes on.
    EXPECT_EXIT(end_by_caught_signal(), ::testing::KilledBySignal(SIGTERM), "");
}

// A process number no process has now: a child that has ended.
pid_t ended_pid()
{
    const pid_t pid = fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
    // could otherwise print the test output twice.
    if (pid == 0)
        _exit(0);
    // Until it is waited for, an ended child stays in the process table and its number still
    // counts as in use.
    waitpid(pid, nullptr, 0);
    return pid;
}

TEST(KitStops, TheNextBuildRemovesTemporariesThatNoRunningKitIsWriting)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    // alive_other is this test program: a running process, but not a kit. A temporary with its
    // number is stale all the same, so a check that merely asks whether the process lives would
    // fail here.
    const std::string dead = std::to_string(ended_pid()), alive_other = std::to_string(getpid());
    const std::vector<std::string> stale = {".intro." + dead + ".part", ".intro." + alive_other + ".part"};
    // Each misses the pattern .intro.NUMBER.part in one way: 12x is not a number, the second
    // belongs to another output, and the third lacks the leading dot.
    const std::vector<std::string> kept = {".intro.12x.part", ".other." + dead + ".part", "intro." + dead + ".part"};
    for (const std::string& name : stale)
        write_text_file(name, "half an intro");
    for (const std::string& name : kept)
        write_text_file(name, "not the kit's, or not for intro");
    fs::create_directory("page." + dead + ".part");   // a page's, with a write under way in it
    write_text_file("page." + dead + ".part/index.html", "<html>");
    write_text_file("page." + dead + ".part/.copperline.js." + dead + ".part", "half a script");
    fs::create_directory("page." + alive_other + ".part");   // holds a file of someone's: it stays
    write_text_file("page." + alive_other + ".part/mine.txt", "mine");

    // This build writes "intro", so it is judged by the .intro. names. The page folders are
    // checked after the web build below.
    ASSERT_EQ(kit({"build", "kit", "-o", "intro"}).status, 0);
    for (const std::string& name : stale)
        EXPECT_FALSE(exists(name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(exists(name)) << name;
    if (!page_is_built())
        GTEST_SKIP() << "the web page is not built (make web)";
    const ProgramRun web = kit({"build", "kit", "--web", "page"});
    ASSERT_EQ(web.status, 0) << web.err;
    // The folder must go together with what lies in it, the finished index.html and the
    // half-written script alike.
    EXPECT_FALSE(exists("page." + dead + ".part"));
    EXPECT_EQ(text_of("page." + alive_other + ".part/mine.txt"), "mine");
}

}   // namespace
