// main.cpp -- the copperline executable.
#include "shell/startup.h"

int main(int argc, char** argv) { return run_intro(argc, argv); }
