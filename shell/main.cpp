// main.cpp -- the copperline executable.
#include "shell/standard_streams.h"
#include "shell/startup.h"
#include "shell/usage.h"

int main(int argc, char** argv)
{
    open_standard_streams();
    if (answer_info_option(argc, argv))
        return finish_standard_output("copperline");
    return run_intro(argc, argv);
}
