// The album stand-in: a saved picture is a PNG file in the album folder, and every way
// the save can fail comes back as an error, never as a saved path.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/Foundation/Permissions.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/PhotoAlbum.h"

namespace {

// Holds what the completion handler reported. `called` stays false when no callback arrived, which
// lets a test tell silence apart from a result whose path is merely empty.
struct PhotoAlbumResult {
    bool called = false;
    std::string path;
    std::optional<std::string> error;
};

// Turns the callback interface into a plain return value: it starts the save, then keeps the test
// loop running until the handler has set `called`. The handler writes into the local `result` by
// reference, so the wait has to come before the return.
PhotoAlbumResult photoAlbumSave(const std::shared_ptr<ui::Image>& image) {
    PhotoAlbumResult result;
    ui::PhotoAlbum::writeImageToSavedPhotosAlbum(image, [&](const std::string& path, const auto& error) {
        result.called = true;
        result.path = path;
        result.error = error;
    });
    pf::testing::runUntil([&] { return result.called; });
    return result;
}

std::shared_ptr<ui::Image> photoAlbumRedSquare() {
    ui::Bitmap bitmap;
    bitmap.width = bitmap.height = 4;
    // 4 x 4 pixels need exactly 16 entries, so this count must change together with the width and
    // height.
    bitmap.pixels.assign(16, 0xFFFF0000u);
    return ui::Image::imageWithBitmap(bitmap, 1);
}

class PhotoAlbumTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Permission state is shared by the whole process, so it is cleared before each test; the
        // prompt count of 1 checked below relies on starting from zero.
        pf::Permissions::reset();
        // The directory carries the running test's name, so the tests do not find each other's
        // files.
        folder = pf::testing::freshDirectory("PhotoAlbum/" +
                                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ui::PhotoAlbum::setFolder(folder + "/album");
    }
    void TearDown() override {
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
    }
    std::string folder;
};

TEST_F(PhotoAlbumTest, SavedPictureIsAPngInTheAlbumAndTwoSavesKeepBoth) {
    auto first = photoAlbumSave(photoAlbumRedSquare());
    ASSERT_TRUE(first.called);
    // The streamed message is evaluated only when the assertion fails, so the error is
    // dereferenced only when there is one.
    ASSERT_FALSE(first.error) << *first.error;
    auto back = ui::Image::imageWithContentsOfFile(first.path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 4);
    EXPECT_EQ(back->rgbaAtPixel(1, 1)[0], 255);
    EXPECT_EQ(std::filesystem::path(first.path).parent_path(), std::filesystem::path(folder + "/album"));
    EXPECT_EQ(pf::Permissions::promptCount(pf::PermissionKind::PhotoAlbum), 1);

    // The same picture goes in a second time, so a file name derived from the content alone would
    // fail the next checks.
    auto second = photoAlbumSave(photoAlbumRedSquare());
    ASSERT_FALSE(second.error);
    EXPECT_NE(second.path, first.path);
    EXPECT_TRUE(std::filesystem::exists(first.path));
}

TEST_F(PhotoAlbumTest, FailuresComeBackAsErrors) {
    struct Case {
        const char* name;
        // Runs after the loop has restored the defaults, so a case needs to change only the one
        // thing that makes its save fail.
        std::function<void()> arrange;
        bool withImage;
    };
    const std::string blocked = folder + "/blocked";
    const Case cases[] = {
        {"no image", [] {}, false},
        {"permission refused", [] { pf::Permissions::setAnswerOnRequest(pf::PermissionKind::PhotoAlbum, false); },
         true},
        {"permission denied before",
         [] { pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied); }, true},
        // The album folder's place is taken by a file: the write cannot happen.
        {"folder unusable",
         [&] {
             std::ofstream(blocked) << "x";
             ui::PhotoAlbum::setFolder(blocked);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the denied status or the blocked folder of one case would leak into
        // the next and hide the cause under test.
        pf::Permissions::reset();
        ui::PhotoAlbum::setFolder(folder + "/album");
        c.arrange();
        auto result = photoAlbumSave(c.withImage ? photoAlbumRedSquare() : nullptr);
        EXPECT_TRUE(result.called);
        EXPECT_TRUE(result.error.has_value());
        EXPECT_TRUE(result.path.empty());
    }
    // The first three cases point at this folder and fail before a file is written, so not even an
    // empty album folder may be left behind.
    EXPECT_FALSE(std::filesystem::exists(folder + "/album"));
}

}  // namespace
