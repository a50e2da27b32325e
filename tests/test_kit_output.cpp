// test_kit_output.cpp -- what copperline-kit writes and where: the outputs it refuses to replace,
// the engine it refuses to build on, its temporaries after a stop, and its messages.
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/programs.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(KitUsage, HelpListsEveryWayToAskForIt)
{
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun run = run_program(KIT_EXECUTABLE, {option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_NE(run.out.find("copperline-kit --help | -h | --version\n"), std::string::npos) << run.out;
    }
}

}   // namespace
