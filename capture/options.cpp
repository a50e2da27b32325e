// options.cpp -- the capture tool's options and the input script format.
#include "capture/options.h"
#include "shell/scripted_input.h"
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

// Turns the command line into one checked CaptureOptions, or into a one-line reason why it cannot.
// parse_capture_options walks the words and hands each to parse_one, which tries the flags, then
// the options with a value, and leaves the rest to become the output path. The helpers give 1 for
// success and 0 for an error, and some give -1 for a word that is not theirs. Rules that join
// several options wait until the last word is read, because the output's name may come after the
// options it limits.
static const struct {
    const char* extension;
    OutputKind kind;
} output_extensions[] = {
    {".mp4", OutputKind::mp4},
    {".mkv", OutputKind::mkv},
    {".webm", OutputKind::webm},
    {".gif", OutputKind::gif},
};

// Compares the lower-cased end of the name with each extension in the table. kind is written only
// on a match, so the caller's default survives a false. "Clip.MP4" gives mp4; ".mp4" alone gives
// false, because something must stand before the extension.
bool output_kind_of(const std::string& output, OutputKind& kind)
{
    std::string lower = output;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, and the bytes of a UTF-8 name can be negative where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& e : output_extensions) {
        const std::size_t n = std::strlen(e.extension);
        if (lower.size() > n && lower.compare(lower.size() - n, n, e.extension) == 0) {
            kind = e.kind;
            return true;
        }
    }
    return false;
}

// The script's bytes, read only from a regular file of at most max_script_bytes; opened without
// blocking, so a FIFO named by mistake is refused instead of waited on.
static int read_script_bytes(const std::string& path, std::string& text, std::string& error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        // The reason is built before close, which could overwrite errno.
        error = "cannot read the input script " + path + ": " + std::strerror(errno);
        if (fd >= 0)
            close(fd);
        return 0;
    }
    if (!S_ISREG(info.st_mode))
        error = "the input script " + path + " is not a regular file";
    else if (info.st_size > max_script_bytes)
        error = "the input script " + path + " is larger than 1 MB";
    // One byte more than the limit: a file that grew after fstat fills the extra byte and is
    // refused below, while one of exactly max_script_bytes passes. After a refusal above, the loop
    // does not run and text ends up empty.
    text.resize(std::size_t(max_script_bytes) + 1);
    std::size_t got = 0;
    while (error.empty() && got < text.size()) {
        const ssize_t n = read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = "cannot read the input script " + path + ": " + std::strerror(errno);
        // Zero is the end of the file. A short read is not, so the loop goes on until read gives
        // zero or the buffer is full.
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    close(fd);
    if (error.empty() && got > std::size_t(max_script_bytes))
        error = "the input script " + path + " is larger than 1 MB";   // it grew while read
    text.resize(got);
    return error.empty();
}

// A script file: entries separated by white space, '#' to the end of a line is a comment.
static int read_input_script(const std::string& path, std::vector<ScriptedInput>& inputs, std::string& error)
{
    std::string text;
    if (!read_script_bytes(path, text, error))
        return 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Without a '#', find gives npos and substr keeps the whole line. A '#' inside a word cuts
        // it as well: "up#x" leaves "up".
        std::istringstream words(line.substr(0, line.find('#')));
        std::string entry;
        while (words >> entry)
            if (!parse_input_entry(entry, inputs, error)) {
                // Whatever inputs holds by now is dropped with the parser's working copy, so a
                // script that fails halfway does not reach the caller's options.
                error = path + ": " + error;
                return 0;
            }
    }
    return 1;
}

// A decimal number of seconds; strtod alone would also take hexadecimal ("0x10" as 16), "inf" and
// leading blanks.
static int parse_seconds(const std::string& text, double& seconds, double shortest)
{
    // The exponent letters stay allowed, so "1e3" is 1000 seconds, while "nan" is stopped here by
    // its other letters.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return 0;
    char* end = nullptr;
    // strtod does not clear errno itself, so a value left by an earlier call would look like a
    // range error.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The end check catches allowed characters in a wrong order: "1-2" stops at the '-', and "-"
    // alone converts nothing and leaves end at the start.
    if (errno != 0 || *end != '\0' || !std::isfinite(v))
        return 0;
    if (v < shortest || v > longest_offline_seconds)
        return 0;
    seconds = v;
    return 1;
}

static int parse_whole(const std::string& text, std::int32_t& out, std::int64_t low, std::int64_t high)
{
    std::int64_t v = 0;
    // The range is checked in 64 bits before the value is narrowed, so low and high must
    // themselves fit in 32 bits. out keeps its old value on failure.
    if (!parse_whole_number(text, v) || v < low || v > high)
        return 0;
    out = std::int32_t(v);
    return 1;
}

// The option that takes a value: its value, or a reason in error when the command line ends.
static const char* option_value(int argc, const char* const* argv, int& i, std::string& error)
{
    if (i + 1 >= argc) {
        error = std::string("option ") + argv[i] + " needs a value";
        return nullptr;
    }
    // Moves the caller's index onto the value, so the main loop steps past it. The next word is
    // taken whatever it looks like: in "--seconds --quiet" the value is "--quiet", which then
    // fails as a number.
    return argv[++i];
}

static int parse_flag(const std::string& arg, CaptureOptions& o)
{
    // Only exact spellings match, and giving a flag twice changes nothing. A null pointer means
    // the word is not a flag and may still be an option with a value.
    bool* const flag = arg == "--help" || arg == "-h" ? &o.help
                       : arg == "--version"           ? &o.version
                       : arg == "--frames-only"       ? &o.frames_only
                       : arg == "--lossless"          ? &o.lossless
                       : arg == "--quiet"             ? &o.quiet
                       : arg == "--force"             ? &o.force
                                                      : nullptr;
    if (flag)
        *flag = true;
    return flag != nullptr;
}

// An option with a value; -1 when arg is no such option.
static int parse_valued(int argc, const char* const* argv, int& i, CaptureOptions& o, std::string& error)
{
    // Copied before option_value moves i, since the comparisons below still need the option's
    // name.
    const std::string arg = argv[i];
    static const char* const valued[] = {"--seconds", "--start", "--depth",  "--scale",
                                         "--crf",     "--input", "--script", "--assets"};
    // The name is looked up before a value is taken, so a word that is not in the list leaves i
    // where it was. A new option needs an entry here as well as a branch below.
    if (std::find_if(std::begin(valued), std::end(valued), [&](const char* v) { return arg == v; }) == std::end(valued))
        return -1;
    const char* value = option_value(argc, argv, i, error);
    if (!value)
        return 0;
    const std::string longest = std::to_string(int(longest_offline_seconds));
    // Each branch joins the name with a failed parse, so a good value makes its own test false,
    // falls past the others and leaves error empty. --depth needs two tests because 24 lies within
    // 16 to 32. --crf takes up to 63 here, as the kind is not yet known; check_kind lowers that to
    // 51 for the other videos.
    if (arg == "--seconds" && !parse_seconds(value, o.seconds, 0.5 / capture_fps))
        error = "--seconds wants a length from one frame (1/" + std::to_string(capture_fps) + ") to " + longest +
                " seconds, not '" + value + "'";
    else if (arg == "--start" && !parse_seconds(value, o.start_seconds, 0.0))
        error = "--start wants a second from 0 to " + longest + ", not '" + value + "'";
    else if (arg == "--depth" && (!parse_whole(value, o.depth, 16, 32) || (o.depth != 16 && o.depth != 32)))
        error = std::string("--depth wants 16 or 32, not '") + value + "'";
    else if (arg == "--scale" && !parse_whole(value, o.scale, 1, 4))
        error = std::string("--scale wants 1, 2, 3 or 4, not '") + value + "'";
    else if (arg == "--crf" && !parse_whole(value, o.crf, 0, 63))
        error = std::string("--crf wants a quality from 0 (best) to 51 (63 for .webm), not '") + value + "'";
    else if (arg == "--input")
        return parse_input_entry(value, o.inputs, error);
    else if (arg == "--script")
        return read_input_script(value, o.inputs, error);
    else if (arg == "--assets")
        o.assets = value;   // read and checked as the kit checks it, once the options are all known
    return error.empty();
}

static int parse_one(int argc, const char* const* argv, int& i, CaptureOptions& o, std::string& error)
{
    const std::string arg = argv[i];
    if (parse_flag(arg, o))
        return 1;
    const int valued = parse_valued(argc, argv, i, o, error);
    // Both 0 and 1 mean the option was recognised; only -1 goes on to the test for an unknown
    // option.
    if (valued >= 0)
        return valued;
    // A lone "-" is let through as an operand, as is an empty word.
    if (arg.size() > 1 && arg[0] == '-') {
        error = "unknown option " + arg + " (a file name that starts with '-' goes after --)";
        return 0;
    }
    return -1;   // an operand
}

static int take_output(const std::string& arg, CaptureOptions& o, std::string& error)
{
    // An empty output stands for none given, so an empty operand leaves the default in force and
    // does not count as a first path.
    if (!o.output.empty()) {
        error = "more than one output path: " + o.output + " and " + arg;
        return 0;
    }
    o.output = arg;
    return 1;
}

// The kind follows from the output's name and --frames-only; the options must fit that kind.
static int check_kind(CaptureOptions& o, std::string& error)
{
    // Stays mp4 when no output is named, which makes that the default kind without --frames-only.
    OutputKind named = OutputKind::mp4;
    const bool has_kind = output_kind_of(o.output, named);
    if (o.frames_only && has_kind)
        error = "--frames-only writes a folder, not the video file " + o.output;
    else if (!o.frames_only && !o.output.empty() && !has_kind)
        error = "the output " + o.output + " must end in .mp4, .mkv, .webm or .gif (or add --frames-only for a folder)";
    else if (o.force && !o.frames_only)
        error = "--force is for --frames-only (a video file is always replaced when the capture succeeds)";
    o.kind = o.frames_only ? OutputKind::frames : named;
    // The checks below rely on a settled kind and would replace the first reason with a later one.
    if (!error.empty())
        return 0;
    // A crf of 0 or more means the option was given, as the default is -1. So "--crf 55" passes
    // with a .webm output and fails with .mp4, and 0 counts as a real quality. --lossless is
    // refused for GIF alone.
    if (o.lossless && o.kind == OutputKind::gif)
        error = "--lossless cannot be a GIF: it holds 256 colours a frame";
    else if (o.crf >= 0 && (o.lossless || o.kind == OutputKind::gif || o.kind == OutputKind::frames))
        error = "--crf sets the quality of .mp4, .mkv and .webm; it does not go with --lossless, .gif or --frames-only";
    else if (o.crf > 51 && o.kind != OutputKind::webm)
        error = "--crf wants 0 to 51 for H.264, not " + std::to_string(o.crf);
    return error.empty();
}

// error must be empty on entry: the helpers take any text in it as a failure.
int parse_capture_options(int argc, const char* const* argv, CaptureOptions& options, std::string& error)
{
    // Filled apart from the caller's options and copied over only at the end, so a failed parse
    // leaves those unchanged.
    CaptureOptions o;
    bool operands_only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only the first "--" ends the options. A second one is an operand, so "--frames-only --
        // --" names a folder called "--".
        if (!operands_only && arg == "--") {
            operands_only = true;
            continue;
        }
        const int parsed = operands_only ? -1 : parse_one(argc, argv, i, o, error);
        if (parsed == 0 || (parsed < 0 && !take_output(arg, o, error)))
            return 0;
    }
    // Run after the loop so that order does not matter: "--crf 55 a.webm" and "a.webm --crf 55"
    // are judged alike.
    if (!check_kind(o, error) || !check_inputs_per_frame(o.inputs, error))
        return 0;
    options = o;
    return 1;
}

// The limits and defaults in this text are written out by hand, so a change to a range or default
// elsewhere has to be repeated here. The result is a string literal, which the caller must not
// free.
const char* capture_usage()
{
    return "usage: copperline-capture [OPTIONS] [--] [OUTPUT.mp4|.mkv|.webm|.gif]\n"
           "       copperline-capture --frames-only [OPTIONS] [--] [FOLDER]\n"
           "       copperline-capture --help | -h | --version\n"
           "  --seconds S         length of the output, at most an hour (default: one pass of the song)\n"
           "  --start S           begin the output at second S of the show (frames before it are drawn)\n"
           "  --depth 16|32       display depth the frames are drawn at (default 32)\n"
           "  --scale N           enlarge every frame N times, nearest neighbour (1-4, default 1)\n"
           "  --crf Q             video quality, lower is better (default 18; .webm 32)\n"
           "  --lossless          frames that decode to exactly the drawn pixels (not .gif)\n"
           "  --input ENTRY       a viewer input: FRAME[-LAST]:key:NAME or FRAME[-LAST]:mouse:DX\n"
           "                      (keys: left right up down shift+up shift+down space escape)\n"
           "  --script FILE       input entries from a file (at most 1 MB), '#' starts a comment\n"
           "  --assets KIT        capture the intro made from a copperline-kit folder\n"
           "  --frames-only       numbered PNG frames and soundtrack.wav in FOLDER\n"
           "  --force             with --frames-only: remove this tool's earlier frames from FOLDER\n"
           "  --quiet             print nothing but errors\n"
           "  --                  the end of the options: what follows is the output\n"
           "Without OUTPUT: copperline.mp4, or the folder copperline-frames when ffmpeg is missing.\n"
           "A successful capture replaces an existing file of the same name; a failed one leaves it.\n"
           "Exit status: 0 done; 1 the capture failed; 2 a bad option; 130, 143 or 129 when stopped\n"
           "by SIGINT, SIGTERM or SIGHUP (the frames so far finished into the output).\n";
}
