// version.cpp -- COPPERLINE_VERSION comes from the build (CMakeLists.txt, project VERSION).
#include "shell/usage.h"

#ifndef COPPERLINE_VERSION
#error "COPPERLINE_VERSION is set by the build from the CMake project version"
#endif

const char copperline_version[] = COPPERLINE_VERSION;
