// main.cpp -- the copperline executable.
#include "assets/attached.h"
#include "shell/program.h"
#include "shell/standard_streams.h"
#include "shell/usage.h"
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    open_standard_streams();
    if (answer_info_option(argc, argv))
        return finish_standard_output("copperline");
    // A kit's intro is this program with its own archive after it; the kernel names our own file.
    std::string reason;
    if (!attach_archive_from_file("/proc/self/exe", reason)) {
        std::fprintf(stderr, "copperline: %s\n", reason.c_str());
        return 1;
    }
    return run_intro(argc, argv);
}
