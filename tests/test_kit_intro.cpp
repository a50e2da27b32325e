// test_kit_intro.cpp -- intros made with copperline-kit: the default sources give the built-in
// intro's very archive and frames; a custom one builds, and its program carries what the folder says.
#include "assets/attached.h"
#include "kit/check.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/kit_fixture.h"
#include "tests/support/pinned_shows.h"
#include "tests/support/programs.h"
#include "tests/support/scoped_archive.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(KitRoundTrip, TheDefaultSourcesGiveTheBuiltInAssetsByteForByte)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const KitReport report = check_kit_folder("kit");
    ASSERT_EQ(report.assets.size(), 8u);
    for (const AttachedAsset& asset : report.assets) {
        std::int32_t size = 0;
        const unsigned char* built_in = archive_fetch(asset.name.c_str(), &size);
        ASSERT_NE(built_in, nullptr) << asset.name;
        EXPECT_EQ(std::vector<unsigned char>(built_in, built_in + size), asset.bytes) << asset.name;
    }
}

// The program the kit writes, its archive read back as the intro reads its own.
class BuiltIntro {
public:
    explicit BuiltIntro(const std::string& path)
    {
        bool found = false;
        fault = read_attached_archive(path.c_str(), archive, found);
        attached = found && !fault;
    }
    AttachedArchive archive;
    const char* fault = nullptr;
    bool attached = false;
};

ProgramRun build(const std::string& folder, const std::string& output)
{
    return run_program(KIT_EXECUTABLE, {"build", folder, "-o", output});
}

TEST(KitRoundTrip, TheDefaultSourcesBuildAProgramWhoseFramesArePinned)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    const ProgramRun run = build("kit", "intro");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("wrote intro (", 0), 0u) << run.out;
    BuiltIntro intro("intro");
    ASSERT_TRUE(intro.attached) << (intro.fault ? intro.fault : "no archive attached");
    ScopedArchive use(intro.archive.directory.data(), intro.archive.data.data() + intro.archive.data_offset);
    for (const PinnedRun pinned : {PinnedRun{32, true}, PinnedRun{16, false}}) {
        SCOPED_TRACE(run_name(pinned));
        expect_pinned(run_show(pinned));
    }
}

TEST(KitRoundTrip, ABuildOfABuildCarriesOneArchive)
{
    ScratchFolder scratch;
    make_default_kit("kit");
    ASSERT_EQ(build("kit", "first").status, 0);
    std::uint64_t engine = 0, again = 0;
    ASSERT_EQ(engine_length("first", engine), nullptr);
    ASSERT_EQ(build("kit", "second").status, 0);
    ASSERT_EQ(engine_length("second", again), nullptr);
    EXPECT_EQ(again, engine);
    EXPECT_EQ(read_file("first"), read_file("second"));
}

}  // namespace
