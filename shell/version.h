// version.h -- the release version; CMake's project version is its only source.
#pragma once

extern const char copperline_version[];   // "1.0.0"
