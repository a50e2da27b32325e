// version.cpp -- COPPERLINE_VERSION comes from the build (CMakeLists.txt, project VERSION).
#include "shell/version.h"

const char copperline_version[] = COPPERLINE_VERSION;
