// main.cpp -- copperline-capture: renders the intro frame by frame, with its music, to a video.
#include "capture/capture.h"
#include "capture/kit_assets.h"
#include "capture/options.h"
#include "shell/printable.h"
#include "shell/standard_streams.h"
#include "shell/usage.h"
#include <cstdio>
#include <string>

// Turns one command line into one capture and an exit status. The options are parsed whole before
// they are acted on, so a bad one gives 2 even beside --help. Help and version end the run before
// a kit folder is read, and a kit that is refused gives 1 with no capture begun.
int main(int argc, char** argv)
{
    open_standard_streams();
    CaptureOptions options;
    std::string error;
    if (!parse_capture_options(argc, argv, options, error)) {
        std::fprintf(stderr, "copperline-capture: %s (see --help)\n", printable(error).c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(capture_usage(), stdout);
        return finish_standard_output("copperline-capture");
    }
    if (options.version) {
        std::printf("copperline-capture %s\n", copperline_version);
        return finish_standard_output("copperline-capture");
    }
    if (!options.assets.empty() && !use_kit_assets(options.assets, options.quiet))
        return 1;
    return run_capture(options);
}
