// main.cpp -- the copperline executable.
#include "shell/startup.h"
#include "shell/usage.h"

int main(int argc, char** argv)
{
    if (answer_info_option(argc, argv))
        return 0;
    return run_intro(argc, argv);
}
