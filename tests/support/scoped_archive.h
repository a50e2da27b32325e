// scoped_archive.h -- points archive_fetch at a test's own archive while this lives, then back at
// the built-in one, so no later fetch walks the test's freed fixture.
#pragma once
#include "assets/archive.h"

struct ScopedArchive {
    ScopedArchive(ArchiveEntry* directory, unsigned char* data) { use_archive(directory, data); }
    ~ScopedArchive() { use_archive(archive_directory, archive_data); }
    ScopedArchive(const ScopedArchive&) = delete;
    ScopedArchive& operator=(const ScopedArchive&) = delete;
};
