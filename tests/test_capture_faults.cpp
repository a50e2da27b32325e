// test_capture_faults.cpp -- copperline-capture when things go wrong around it: stand-in ffmpeg
// programs on PATH that never read, stop in the middle, fail at the end or leave nothing; a file
// size limit; threads that cannot start; stop signals. Each run must end promptly with the right
// status and one line saying why, and must leave an earlier file of the output's name byte for byte
// as it was; a song far longer than a capture may be.
#include "shell/scripted_input.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/mod_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Files whose names end in ".part": what the capture writes before a file is complete.
std::vector<std::string> unfinished_files(const std::string& folder)
{
    std::vector<std::string> found;
    DIR* dir = opendir(folder.c_str());
    while (const dirent* e = dir ? readdir(dir) : nullptr) {
        const std::string name = e->d_name;
        if (name.size() > 5 && name.compare(name.size() - 5, 5, ".part") == 0)
            found.push_back(name);
    }
    if (dir)
        closedir(dir);
    return found;
}

const Bytes earlier_video = {'a', 'n', ' ', 'e', 'a', 'r', 'l', 'i', 'e', 'r', ' ', 'v', 'i', 'd', 'e', 'o'};

// A stand-in ffmpeg and what the capture must say about it.
struct StandInCase {
    const char* name;
    const char* body;      // shell after the head; $1 is the video pipe, $2 the sound pipe
    const char* seconds;   // the capture's length
    const char* message;   // part of the capture's one line
    double within;         // seconds the whole run may take (the watchdog is 0.5 s here)
};

void PrintTo(const StandInCase& c, std::ostream* os) { *os << c.name; }

class CaptureStandIn : public ::testing::TestWithParam<StandInCase> {
protected:
    ScratchFolder scratch;
};

TEST_P(CaptureStandIn, EndsPromptlyWithFfmpegsOwnLineAndKeepsTheEarlierFile)
{
    const StandInCase& c = GetParam();
    const std::string path = install_stand_in(c.body);
    write_file("out.mp4", earlier_video);
    ProgramSettings settings;
    settings.path = path.c_str();
    settings.environment = {"COPPERLINE_CAPTURE_STALL_MS=500"};
    settings.deadline_seconds = 30;
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, {"--seconds", c.seconds, "out.mp4"}, settings);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_LT(run.seconds, c.within);
    const std::size_t line = run.err.rfind("copperline-capture: ");
    ASSERT_NE(line, std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message, line), std::string::npos) << run.err;
    for (const char byte : run.err)   // what ffmpeg said is shown, never passed on to the terminal
        EXPECT_TRUE(byte == '\n' || (static_cast<unsigned char>(byte) >= 0x20 && byte != 0x7F))
            << "control character " << int(byte) << " in " << run.err;
    EXPECT_EQ(read_file("out.mp4"), earlier_video);
    EXPECT_TRUE(unfinished_files(".").empty());
}

const StandInCase stand_in_cases[] = {
    {"NeverReads", "echo 'stand-in: stuck on a full disk' >&2\nexec sleep 60\n", "5",
     "ffmpeg read nothing for 0.5 s, so it was ended: stand-in: stuck on a full disk", 5.0},
    {"ExitsMidStream", "head -c 3000000 /dev/fd/$1 >/dev/null\necho 'stand-in: No space left on device' >&2\nexit 1\n",
     "5", "ffmpeg stopped before the end: stand-in: No space left on device", 5.0},
    {"FailsAtTheEnd",
     "cat /dev/fd/$2 >/dev/null & cat /dev/fd/$1 >/dev/null\nwait\n"
     "echo 'stand-in: cannot write the trailer' >&2\nexit 1\n",
     "0.5", "ffmpeg could not finish out.mp4: stand-in: cannot write the trailer", 10.0},
    {"KilledBySignal", "head -c 2000000 /dev/fd/$1 >/dev/null\nkill -KILL $$\n", "5",
     "ffmpeg stopped before the end: killed by signal 9", 5.0},
    {"SaysControlCharacters",
     "head -c 3000000 /dev/fd/$1 >/dev/null\nprintf 'stand-in: \\033[2J\\033]0;title\\007gone\\n' >&2\nexit 1\n", "5",
     "ffmpeg stopped before the end: stand-in: \\x1b[2J\\x1b]0;title\\x07gone", 5.0},
    {"WritesNothing", "cat /dev/fd/$2 >/dev/null & cat /dev/fd/$1 >/dev/null\nwait\n", "0.5",
     "ffmpeg exited without writing out.mp4: the file it left is empty", 10.0},
    {"LeavesAnUnreadableFile",
     "cat /dev/fd/$2 >/dev/null & cat /dev/fd/$1 >/dev/null\nwait\nrm -f \"$out\"\nln -s no-such-file \"$out\"\n",
     "0.5", "ffmpeg exited without a readable out.mp4: No such file or directory", 10.0},
};

INSTANTIATE_TEST_SUITE_P(Cases, CaptureStandIn, ::testing::ValuesIn(stand_in_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop signal while ffmpeg is stuck: the full 10-second watchdog is left as it is, and the signal
// alone must end the run, with the exit status of the signal. ffmpeg gets stuck either reading
// nothing while frames wait, or after it has read every frame, while the capture waits for it to
// finish the file (the stand-in then leaves "drained" in the folder).
struct StopCase {
    const char* name;
    int signal;
    int status;
    const char* body;      // the stand-in's shell
    const char* seconds;   // the capture's length
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class CaptureStopWhileStuck : public ::testing::TestWithParam<StopCase> {
protected:
    ScratchFolder scratch;
};

TEST_P(CaptureStopWhileStuck, EndsWithinASecond)
{
    const StopCase& c = GetParam();
    const std::string path = install_stand_in(c.body);
    write_file("out.mp4", earlier_video);
    ProgramSettings settings;
    settings.path = path.c_str();
    settings.signal = c.signal;
    // Once the capture has filled its pipes and queue, or handed over every frame, it waits on ffmpeg.
    const auto start = std::chrono::steady_clock::now();
    settings.send_when = [start] {
        return exists("drained") || std::chrono::steady_clock::now() - start > std::chrono::milliseconds(700);
    };
    settings.deadline_seconds = 30;
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, {"--seconds", c.seconds, "out.mp4"}, settings);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_LT(run.after_signal, 3.0);   // the promise is a second; the watchdog would take ten
    EXPECT_NE(run.err.find("nothing"), std::string::npos) << run.err;
    EXPECT_EQ(read_file("out.mp4"), earlier_video);
    EXPECT_TRUE(unfinished_files(".").empty());
}

const char* const reads_nothing = "exec sleep 60\n";
const char* const hangs_at_the_end = "cat /dev/fd/$2 >/dev/null & cat /dev/fd/$1 >/dev/null\nwait\n"
                                     ": >drained\nexec sleep 60\n";

const StopCase stop_cases[] = {
    {"InterruptWhileReadingNothing", SIGINT, 130, reads_nothing, "30"},
    {"TerminateWhileReadingNothing", SIGTERM, 143, reads_nothing, "30"},
    {"HangupWhileReadingNothing", SIGHUP, 129, reads_nothing, "30"},
    {"InterruptWhileFinishing", SIGINT, 130, hangs_at_the_end, "0.5"},
    {"HangupWhileFinishing", SIGHUP, 129, hangs_at_the_end, "0.5"},
};

INSTANTIATE_TEST_SUITE_P(Signals, CaptureStopWhileStuck, ::testing::ValuesIn(stop_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Started with SIGHUP ignored (nohup), the capture keeps ignoring it and runs to the end.
TEST(CaptureHangup, IgnoredAtTheStartStaysIgnored)
{
    ScratchFolder scratch;
    ProgramSettings settings;
    settings.ignored_signals = {SIGHUP};
    settings.signal = SIGHUP;
    settings.send_when = [] { return exists("frames/frame-000005.png"); };
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, {"--frames-only", "--seconds", "0.5", "frames"}, settings);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(exists("frames/frame-000029.png"));
    EXPECT_EQ(file_size("frames/soundtrack.wav"), 44 + 30 * 735 * 4);
}

// The newest "*.part" file in the folder reaching some size: ffmpeg has taken frames.
bool temporary_output_holds(long long bytes)
{
    for (const std::string& name : unfinished_files("."))
        if (file_size(name) >= bytes)
            return true;
    return false;
}

std::string after(const std::string& text, const std::string& marker)
{
    const std::size_t at = text.find(marker);
    return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

// Ctrl+C in the middle of a real capture: the frames so far are a playable file under its name.
TEST(CaptureInterrupted, FinishesThePlayableFileAndSaysHowMuch)
{
    ScratchFolder scratch;
    write_file("out.mp4", earlier_video);
    ProgramSettings settings;
    settings.signal = SIGINT;
    settings.send_when = [] { return temporary_output_holds(20000); };
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, {"--seconds", "120", "out.mp4"}, settings);
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_LT(run.after_signal, 5.0);
    const std::string said = after(run.err, "stopped by SIGINT: ");
    const long frames = std::atol(said.c_str());
    EXPECT_GT(frames, 0) << run.err;
    EXPECT_NE(said.find("written to out.mp4"), std::string::npos) << run.err;
    const ProgramRun probe =
        run_program("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                "stream=nb_read_frames", "-of", "csv=p=0", "out.mp4"});
    EXPECT_EQ(probe.status, 0) << probe.err;
    EXPECT_EQ(std::atol(probe.out.c_str()), frames);
    EXPECT_TRUE(unfinished_files(".").empty());
}

// SIGTERM to a frame folder: every frame so far is whole, and the soundtrack holds exactly their sound.
TEST(CaptureInterrupted, LeavesWholeFramesAndTheirSound)
{
    ScratchFolder scratch;
    ProgramSettings settings;
    settings.signal = SIGTERM;
    settings.send_when = [] { return exists("frames/frame-000040.png"); };
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, {"--frames-only", "--seconds", "120", "frames"}, settings);
    EXPECT_EQ(run.status, 143) << run.err;
    const long frames = std::atol(after(run.err, "stopped by SIGTERM: ").c_str());
    ASSERT_GT(frames, 40) << run.err;
    char name[64];
    std::snprintf(name, sizeof name, "frames/frame-%06ld.png", frames - 1);
    EXPECT_TRUE(exists(name)) << name;
    std::snprintf(name, sizeof name, "frames/frame-%06ld.png", frames);
    EXPECT_FALSE(exists(name)) << name;
    EXPECT_EQ(file_size("frames/soundtrack.wav"), 44 + frames * 735 * 4);
    EXPECT_TRUE(unfinished_files("frames").empty());
}

// ulimit -f: the write that crosses the limit fails with EFBIG instead of the process being killed.
struct LimitCase {
    const char* name;
    std::vector<std::string> args;
    const char* message;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class CaptureFileSizeLimit : public ::testing::TestWithParam<LimitCase> {
protected:
    ScratchFolder scratch;
};

TEST_P(CaptureFileSizeLimit, IsAClearErrorNotAKill)
{
    const LimitCase& c = GetParam();
    write_file("out.mp4", earlier_video);
    ProgramSettings settings;
    settings.file_size_limit = 200 * 1024;
    settings.deadline_seconds = 30;
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, c.args, settings);
    EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(read_file("out.mp4"), earlier_video);
    EXPECT_TRUE(unfinished_files(".").empty());
    EXPECT_TRUE(unfinished_files("frames").empty());
    EXPECT_FALSE(exists("frames/soundtrack.wav"));
}

const LimitCase limit_cases[] = {
    {"FramesOnly",
     {"--frames-only", "--seconds", "5", "frames"},
     "cannot write frames/soundtrack.wav: File too large (the file size limit, see ulimit -f)"},
    {"Video",
     {"--seconds", "5", "out.mp4"},
     "cannot write out.mp4: File too large (the file size limit, see ulimit -f)"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, CaptureFileSizeLimit, ::testing::ValuesIn(limit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stack limit of 100 GB (ulimit -s 100000000) is also every new thread's stack, which cannot be
// had: the writer threads cannot start. One line, status 1, and no unfinished file in either output.
class CaptureThreadLimit : public ::testing::TestWithParam<LimitCase> {
protected:
    ScratchFolder scratch;
};

ProgramRun run_without_threads(const std::vector<std::string>& args)
{
    const std::string path = install_stand_in("cat /dev/fd/$2 >/dev/null & cat /dev/fd/$1 >\"$out\"\nwait\n");
    ProgramSettings settings;
    settings.path = path.c_str();
    settings.stack_limit = 100000000LL * 1024;
    settings.deadline_seconds = 30;
    return run_program(CAPTURE_EXECUTABLE, args, settings);
}

TEST_P(CaptureThreadLimit, IsOneLineAndLeavesNothing)
{
    const LimitCase& c = GetParam();
    write_file("out.mp4", earlier_video);
    const ProgramRun run = run_without_threads(c.args);
    EXPECT_EQ(run.signal, 0) << "killed by signal " << run.signal << ": " << run.err;
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err.rfind("copperline-capture: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_EQ(read_file("out.mp4"), earlier_video);
    EXPECT_TRUE(unfinished_files(".").empty());
    EXPECT_FALSE(exists("frames"));   // the frame folder it made is gone again
}

const LimitCase thread_cases[] = {
    {"FramesOnly", {"--frames-only", "--seconds", "0.5", "frames"}, "cannot start a writer thread"},
    {"Video", {"--seconds", "0.5", "out.mp4"}, "cannot start a writer thread"},
};

INSTANTIATE_TEST_SUITE_P(Outputs, CaptureThreadLimit, ::testing::ValuesIn(thread_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder the capture found (empty, or cleared with --force) is the user's: it stays.
TEST(CaptureWithoutThreads, KeepsAFolderItDidNotMake)
{
    ScratchFolder scratch;
    ASSERT_EQ(mkdir("frames", 0777), 0);
    write_file("frames/frame-000000.png", earlier_video);
    const ProgramRun run = run_without_threads({"--frames-only", "--force", "--seconds", "0.5", "frames"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot start a writer thread"), std::string::npos) << run.err;
    EXPECT_TRUE(exists("frames"));
    EXPECT_FALSE(exists("frames/frame-000000.png"));
}

// A module whose one pass lasts 5.5 hours: the first row of its 128 orders sets the slowest speed
// (31 ticks a row, effect F1F) and tempo (32, effect F20), 2.4 s a row.
Bytes hours_long_module()
{
    Bytes mod = make_mod(128);
    const std::size_t first_row = 20 + 31 * 30 + 1 + 1 + 128 + 4;           // title, samples, orders, "M.K."
    const unsigned char slowest[] = {0, 0, 0x0F, 0x1F, 0, 0, 0x0F, 0x20};   // channels 2 and 3
    std::copy(std::begin(slowest), std::end(slowest), mod.begin() + std::ptrdiff_t(first_row + 4));
    return mod;
}

// Without --seconds the song's pass sets the length, held to what --seconds takes at most.
TEST(CaptureSongLength, IsCutToTheLongestCaptureAndSaysSo)
{
    ScratchFolder scratch;
    make_custom_kit("kit");
    write_file("kit/music.mod", hours_long_module());
    ProgramSettings settings;
    settings.signal = SIGTERM;
    settings.send_when = [] { return exists("frames/frame-000002.png"); };
    const ProgramRun run = run_program(CAPTURE_EXECUTABLE, {"--assets", "kit", "--frames-only", "frames"}, settings);
    EXPECT_EQ(run.status, 143) << run.err;
    const std::string cut = "copperline-capture: the song lasts 5.5 hours; capturing " +
                            std::to_string(int(longest_offline_seconds)) + " s of it, the longest a capture may be";
    EXPECT_NE(run.err.find(cut), std::string::npos) << run.err;

    const ProgramRun given =
        run_program(CAPTURE_EXECUTABLE, {"--assets", "kit", "--frames-only", "--seconds", "0.1", "given"});
    EXPECT_EQ(given.status, 0) << given.err;
    EXPECT_EQ(given.err.find("the song lasts"), std::string::npos) << given.err;
    EXPECT_TRUE(exists("given/frame-000005.png"));
}

}   // namespace
