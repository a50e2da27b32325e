// scratch_folder.cpp -- one temporary working folder per fuzz process.
#include "fuzz/scratch_folder.h"
#include "fuzz/fuzz_input.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static std::string scratch_path;

// The targets delete their files after every input; only the empty folder is left to remove.
static void remove_scratch_folder()
{
    if (chdir("/") == 0)
        rmdir(scratch_path.c_str());
}

void enter_scratch_folder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/copperline-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0)
        fuzz_fail("cannot make a scratch folder");
    scratch_path = pattern;
    std::atexit(remove_scratch_folder);
}
