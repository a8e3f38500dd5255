// The sample album a run's client is given: a few dozen dated photos over several days.

#include <gtest/gtest.h>

#include <set>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"
#include "../../sandbox/lib/SampleAlbum.h"

namespace {

TEST(SandboxSampleAlbum, DatedPhotosOverSeveralDays) {
    const std::string folder = pf::testing::freshDirectory("SandboxSampleAlbum");
    ASSERT_TRUE(kvr::sandbox::seedSampleAlbum(folder));
    // setFolder is a static call, so the folder outlives this test. It is replaced right after the
    // groups are loaded, ahead of the first assertion after loading that can leave the test early.
    ui::PhotoAlbum::setFolder(folder);
    auto groups = ui::PhotoLibrary::loadGroups();
    ui::PhotoAlbum::setFolder("");
    ASSERT_FALSE(groups.empty());
    const auto& assets = groups[0].assets;
    EXPECT_EQ(assets.size(), static_cast<std::size_t>(kvr::sandbox::kSampleAlbumPhotos));
    std::set<std::string> days;
    for (const auto& a : assets) {
        EXPECT_TRUE(a->hasCaptureDate());
        EXPECT_TRUE(a->thumbnail()) << a->path();
        days.insert(pf::DateFormatter::format(a->date(), "yyyy-MM-dd"));
    }
    // The set keeps each formatted day once, however many photos share it. The check passes with
    // one day fewer than kSampleAlbumDays.
    EXPECT_GE(days.size(), static_cast<std::size_t>(kvr::sandbox::kSampleAlbumDays - 1));
}

}  // namespace
