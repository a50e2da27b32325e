// main.cpp -- copperline-kit: makes your own intro from a folder of pictures, texts and music.
#include "kit/commands.h"
#include "kit/temporaries.h"
#include "shell/printable.h"
#include "shell/standard_streams.h"
#include "shell/usage.h"
#include <cstdio>
#include <cstring>
#include <string>

// Matches the command line against the forms in this text, runs the one command that fits and
// returns its status as the program's own. The number of arguments must fit exactly, so one too
// many or too few ends in bad_usage and nothing is run.
static const char usage[] =
    "usage: copperline-kit new FOLDER             the built-in intro's sources, to edit\n"
    "       copperline-kit check FOLDER           every rule, one line per problem\n"
    "       copperline-kit build FOLDER -o NAME   a program that plays the folder's intro\n"
    "       copperline-kit build FOLDER --web DIR the web page of the folder's intro, in a new folder\n"
    "       copperline-kit build FOLDER --html FILE the intro in one HTML file that plays from file://\n"
    "       copperline-kit --help | -h | --version\n";

// Returns the status as well as printing, so that run_command can leave with it in one statement;
// 2 marks a command line that was not understood.
static int bad_usage(const std::string& what)
{
    std::fprintf(stderr, "copperline-kit: %s\n%s", what.c_str(), usage);
    return 2;
}

static int run_command(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return finish_standard_output("copperline-kit");
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("copperline-kit %s\n", copperline_version);
        return finish_standard_output("copperline-kit");
    }
    // Comes before argv[1] is made into a string, which would be undefined for the null pointer
    // found there when no argument was given.
    if (argc < 3)
        return bad_usage("name a command and a folder");
    const std::string command = argv[1];
    if (command == "new" && argc == 3)
        return kit_new(argv[2]);
    if (command == "check" && argc == 3)
        return kit_check(argv[2]);
    if (command == "build" && argc == 5 && std::strcmp(argv[3], "-o") == 0)
        return kit_build(argv[2], argv[4]);
    if (command == "build" && argc == 5 && std::strcmp(argv[3], "--web") == 0)
        return kit_build_web(argv[2], argv[4]);
    if (command == "build" && argc == 5 && std::strcmp(argv[3], "--html") == 0)
        return kit_build_html(argv[2], argv[4]);
    // Reached only when none of the three complete forms above matched, so it must stay below
    // them.
    if (command == "build")
        return bad_usage(
            "build FOLDER needs -o NAME (a program), --web DIR (a web page) or --html FILE (one web file) after it");
    if (command == "new" || command == "check")
        return bad_usage(command + " takes one FOLDER");
    // The word is whatever was typed, so it goes through printable before it reaches the terminal.
    return bad_usage("not a command it knows: " + printable(command));
}

int main(int argc, char** argv)
{
    open_standard_streams();
    const int status = run_command(argc, argv);
    end_by_caught_signal();   // a build stopped by a signal has removed its temporary: now end by it
    return status;
}
