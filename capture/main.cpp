// main.cpp -- copperline-capture: renders the intro frame by frame, with its music, to a video.
#include "capture/capture.h"
#include "capture/options.h"
#include "shell/usage.h"
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    CaptureOptions options;
    std::string error;
    if (!parse_capture_options(argc, argv, options, error)) {
        std::fprintf(stderr, "copperline-capture: %s (see --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(capture_usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("copperline-capture %s\n", copperline_version);
        return 0;
    }
    return run_capture(options);
}
