// The photo library stand-in: albums are folders, dates come from EXIF or the file, the
// orientation is applied, thumbnails decode small and are cached, and pictures that are
// broken or too large decode to nothing instead of to a crash.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/PhotoAlbumLibrary.h"

namespace {

namespace fs = std::filesystem;

// A picture whose left half is red and right half blue, so a turn shows.
std::shared_ptr<ui::Image> photoLibraryHalves(int w, int h) {
    // At scale 1 a point is a pixel, so w and h are also the pixel size that the tests compare.
    auto ctx = ui::GraphicsContext::createBitmap({static_cast<ui::Float>(w), static_cast<ui::Float>(h)}, 1, true);
    ctx->setFillColor(ui::Color::red());
    ctx->fillRect({0, 0, w / 2.0, static_cast<ui::Float>(h)});
    ctx->setFillColor(ui::Color::rgba(0, 0, 1));
    ctx->fillRect({w / 2.0, 0, w / 2.0, static_cast<ui::Float>(h)});
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), 1);
}

// Creates missing parent folders, so naming a path is enough to make an album, and replaces a file
// that already exists.
void photoLibraryWrite(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given on platforms that would otherwise translate line
    // endings.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Permissions::reset();
        pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Authorized);
        // The folder is named after the running test, so no test finds pictures written by
        // another.
        folder = pf::testing::freshDirectory("PhotoLibrary/" +
                                             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ui::PhotoAlbum::setFolder(folder);
        // The cache is shared by the whole process; without this, the count of one expected by the
        // thumbnail test would depend on what ran before.
        ui::PhotoLibrary::clearThumbnailCache();
    }
    // The folder and the permission are static settings that outlive the fixture, so the test's
    // own values are dropped here.
    void TearDown() override {
        ui::PhotoAlbum::setFolder("");
        pf::Permissions::reset();
    }
    std::string folder;
};

TEST(PhotoExifDate, CaptureDateReadsInItsOwnOffsetOrInTheDeviceZone) {
    struct Case {
        const char* date;
        const char* offset;
        const char* deviceZone;
        const char* dayInDevice;
    } cases[] = {
        {"2016:03:01 23:59:59", "", "Asia/Shanghai", "2016-03-01 23:59:59"},
        {"2016:03:02 00:00:00", "", "Asia/Shanghai", "2016-03-02 00:00:00"},
        // Taken at 23:30 in Shanghai: already the next day in Tokyo.
        {"2016:03:01 23:30:00", "+08:00", "Asia/Tokyo", "2016-03-02 00:30:00"},
        {"2016:03:01 01:00:00", "-05:00", "Asia/Shanghai", "2016-03-01 14:00:00"},
        // An offset that cannot be read is ignored.
        {"2016:03:01 08:00:00", "+99:00", "UTC", "2016-03-01 08:00:00"},
    };
    for (const auto& c : cases) {
        // The scope covers a single pass. It matters twice: a date without an offset is read in
        // this zone, and the formatter prints in it. For example 01:00 at -05:00 is 06:00 UTC,
        // which prints as 14:00 in Shanghai.
        pf::TimeZoneScope zone(c.deviceZone);
        ui::PhotoExifFacts facts;
        facts.dateTimeOriginal = c.date;
        // Without an offset in the table the field stays unset, as in a picture that carries none.
        if (*c.offset) facts.offsetTimeOriginal = c.offset;
        auto date = ui::photoExifDate(facts);
        ASSERT_TRUE(date) << c.date;
        EXPECT_EQ(pf::DateFormatter::format(*date, "yyyy-MM-dd HH:mm:ss"), c.dayInDevice) << c.date << " " << c.offset;
    }
    // Zeros, blanks and a cut-off date must yield no date at all, so that the caller can fall back
    // on something else.
    for (const char* unknown : {"0000:00:00 00:00:00", "    :  :     :  :  ", "2016:03"}) {
        ui::PhotoExifFacts facts;
        facts.dateTimeOriginal = unknown;
        EXPECT_FALSE(ui::photoExifDate(facts)) << unknown;
    }
}

TEST(PhotoExifDate, WrittenExifReadsBack) {
    auto bytes = ui::photoJPEGWithExif(*photoLibraryHalves(8, 4), "2016:03:01 10:20:30", "+08:00", 6);
    auto facts = ui::photoExifFacts(bytes.data(), bytes.size());
    EXPECT_EQ(facts.dateTimeOriginal.value_or(""), "2016:03:01 10:20:30");
    EXPECT_EQ(facts.offsetTimeOriginal.value_or(""), "+08:00");
    // The last argument above was the orientation, and it has to survive the round trip along with
    // both strings.
    EXPECT_EQ(facts.orientation, 6);
    // Plain JPEG has no EXIF: nothing is made up.
    auto plain = photoLibraryHalves(8, 4)->jpegData(0.9);
    auto none = ui::photoExifFacts(plain.data(), plain.size());
    EXPECT_FALSE(none.dateTimeOriginal);
    // 1 is the EXIF value for an upright picture, used when there is nothing to read.
    EXPECT_EQ(none.orientation, 1);
}

TEST_F(PhotoLibraryTest, AlbumsAreTheFolderAndItsSubfoldersWithPhotosOnly) {
    photoLibraryWrite(fs::path(folder) / "b.jpg", ui::photoJPEGWithExif(*photoLibraryHalves(8, 8), "2016:03:02 09:00:00"));
    photoLibraryWrite(fs::path(folder) / "a.jpg", ui::photoJPEGWithExif(*photoLibraryHalves(8, 8), "2016:03:01 09:00:00"));
    photoLibraryWrite(fs::path(folder) / "clip.mp4", {1, 2, 3});
    photoLibraryWrite(fs::path(folder) / "Trip" / "t.png", photoLibraryHalves(4, 4)->pngData());
    photoLibraryWrite(fs::path(folder) / "Videos" / "v.mov", {1, 2, 3});
    auto groups = ui::PhotoLibrary::loadGroups();
    // The three groups are the folder itself, Trip and Videos. The clip beside the two pictures
    // adds no asset to the first group.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].name, "Camera Roll");
    ASSERT_EQ(groups[0].assets.size(), 2u);
    // Oldest first by capture date, not by name.
    EXPECT_EQ(fs::path(groups[0].assets[0]->path()).filename(), "a.jpg");
    EXPECT_TRUE(groups[0].assets[0]->hasCaptureDate());
    EXPECT_EQ(groups[1].name, "Trip");
    ASSERT_EQ(groups[1].assets.size(), 1u);
    // A PNG has no EXIF date: the file's time stands in.
    EXPECT_FALSE(groups[1].assets[0]->hasCaptureDate());
    // Compared with the clock in seconds; the file was written moments ago, so ten minutes leaves
    // ample room for file system time.
    EXPECT_NEAR(groups[1].assets[0]->date().timeIntervalSince1970,
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(), 600);
    EXPECT_EQ(groups[1].assets[0]->albumName(), "Trip");
    // A subfolder without pictures is still listed, with an empty asset list.
    EXPECT_TRUE(groups[2].assets.empty());
}

TEST_F(PhotoLibraryTest, EnumerationRunsOffTheMainThreadAndARefusalFails) {
    photoLibraryWrite(fs::path(folder) / "a.jpg", photoLibraryHalves(8, 8)->jpegData(0.8));
    // The callbacks run on a global-queue thread: what they write is read here under a lock.
    std::mutex mutex;
    std::vector<std::string> names;
    // onMain starts as true, the failing value, so the check below passes only if a callback has
    // really cleared it.
    bool ended = false, onMain = true;
    const auto mainId = std::this_thread::get_id();
    // Runs the given read under the mutex and returns its result by value, so no reference to
    // guarded data gets out of the lock.
    auto locked = [&](auto read) {
        std::lock_guard<std::mutex> lock(mutex);
        return read();
    };
    ui::PhotoLibrary::enumerateGroups(
        [&](const ui::PhotoAssetGroup* group) {
            std::lock_guard<std::mutex> lock(mutex);
            onMain = std::this_thread::get_id() == mainId;
            // A null group marks the end of the enumeration; it comes after the last real group.
            if (group) names.push_back(group->name);
            else ended = true;
        },
        nullptr);
    // The callback writes to locals of this test by reference, so the test waits for the end
    // marker before it goes on.
    ASSERT_TRUE(pf::testing::runUntil([&] { return locked([&] { return ended; }); }));
    EXPECT_FALSE(locked([&] { return onMain; }));
    EXPECT_EQ(locked([&] { return names; }), std::vector<std::string>{"Camera Roll"});

    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    std::string error;
    bool heard = false;
    // With access denied the failure callback takes over: the group callback must not run at all,
    // not even with the null that marks the end.
    ui::PhotoLibrary::enumerateGroups(
        [&](const ui::PhotoAssetGroup*) {
            std::lock_guard<std::mutex> lock(mutex);
            heard = true;
        },
        [&](const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            error = text;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return locked([&] { return !error.empty(); }); }));
    EXPECT_EQ(locked([&] { return error; }), "Global denied access");
    EXPECT_FALSE(locked([&] { return heard; }));
}

TEST_F(PhotoLibraryTest, OrientationIsAppliedToSizeAndPixels) {
    // Stored 8 wide, 4 high, red left; orientation 6 shows it turned clockwise: red on top.
    photoLibraryWrite(fs::path(folder) / "turned.jpg",
                      ui::photoJPEGWithExif(*photoLibraryHalves(16, 8), "2016:03:01 09:00:00", "", 6, 1.0));
    auto groups = ui::PhotoLibrary::loadGroups();
    ASSERT_EQ(groups[0].assets.size(), 1u);
    auto asset = groups[0].assets[0];
    // The stored 16 by 8 picture is reported as 8 by 16, since a quarter turn swaps the sides.
    EXPECT_EQ(asset->pixelSize(), (ui::Size{8, 16}));
    auto image = asset->thumbnailWithMaxPixelSize(100);
    ASSERT_TRUE(image);
    // The limit of 100 is an upper bound: a smaller picture keeps its size and is not enlarged.
    EXPECT_EQ(image->pixelWidth(), 8);
    EXPECT_EQ(image->pixelHeight(), 16);
    // Row 2 lies in the upper half and row 13 in the lower. The channels are compared with 200 and
    // not 255 because JPEG is lossy.
    EXPECT_GT(image->rgbaAtPixel(4, 2)[0], 200);
    EXPECT_GT(image->rgbaAtPixel(4, 13)[2], 200);
}

TEST_F(PhotoLibraryTest, AFrameHeaderBehindLargeMetadataIsFound) {
    // EXIF first, then five 60 KB application segments (a maker note, a profile...): the frame
    // header lies past 300 KB.
    auto bytes = ui::photoJPEGWithExif(*photoLibraryHalves(16, 8), "2016:03:01 09:00:00", "", 6, 1.0);
    // After the two-byte start marker and the two-byte segment marker, bytes 4 and 5 hold the
    // segment length, high byte first. The length counts its own two bytes, so the next segment
    // starts at 4 + length; a length of 100 would put it at 104.
    const std::size_t afterExif = 4 + ((std::size_t(bytes[4]) << 8) | bytes[5]);
    std::vector<std::uint8_t> filler;
    for (int i = 0; i < 5; ++i) {
        // The declared length 60000 again includes its own two bytes, so 59998 bytes of filler
        // follow. With the marker each segment takes 60002 bytes, and five take 300010.
        filler.insert(filler.end(), {0xff, 0xe2, 60000 >> 8, 60000 & 0xff});
        filler.insert(filler.end(), 59998, static_cast<std::uint8_t>(i));
    }
    // Inserting between the EXIF segment and the next one keeps every segment whole, so the file
    // can still be read from segment to segment.
    bytes.insert(bytes.begin() + static_cast<long>(afterExif), filler.begin(), filler.end());
    ASSERT_GT(bytes.size(), 300000u);
    photoLibraryWrite(fs::path(folder) / "noted.jpg", bytes);
    // at(0) throws if no asset was found, which fails the test instead of reading past an empty
    // list.
    auto asset = ui::PhotoLibrary::loadGroups()[0].assets.at(0);
    EXPECT_EQ(asset->pixelSize(), (ui::Size{8, 16}));
    EXPECT_EQ(asset->orientation(), 6);
    EXPECT_TRUE(asset->hasCaptureDate());
    auto image = asset->thumbnailWithMaxPixelSize(100);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 8);
}

TEST_F(PhotoLibraryTest, ThumbnailsDecodeSmallAndAreCached) {
    photoLibraryWrite(fs::path(folder) / "big.jpg", photoLibraryHalves(1280, 960)->jpegData(0.7));
    auto asset = ui::PhotoLibrary::loadGroups()[0].assets.at(0);
    auto small = asset->thumbnailWithMaxPixelSize(100);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelWidth(), 100);
    // The longer side is brought to 100 and the other follows: 960 * 100 / 1280 = 75.
    EXPECT_EQ(small->pixelHeight(), 75);
    // A thumbnail of a chosen size is not put in the cache; the standard one requested next is.
    EXPECT_FALSE(asset->cachedThumbnail());
    auto square = asset->thumbnail();
    ASSERT_TRUE(square);
    // The standard thumbnail is square although the picture is 4:3.
    EXPECT_EQ(square->pixelWidth(), ui::PhotoAsset::kThumbnailPixels);
    EXPECT_EQ(square->pixelHeight(), ui::PhotoAsset::kThumbnailPixels);
    // Pointers are compared, so this asks for the very same image object and not an equal copy.
    EXPECT_EQ(asset->cachedThumbnail(), square);
    EXPECT_EQ(ui::PhotoLibrary::thumbnailCacheCount(), 1u);
    std::shared_ptr<ui::Image> loaded;
    bool done = false;
    // The image is stored before done is set, so once the wait ends the result is in place. The
    // asynchronous path must hand out the cached object too.
    asset->loadThumbnail([&](std::shared_ptr<ui::Image> image) { loaded = image, done = true; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return done; }));
    EXPECT_EQ(loaded, square);
    auto full = asset->fullScreenImage();
    ASSERT_TRUE(full);
    EXPECT_LE(std::max(full->pixelWidth(), full->pixelHeight()), 1280);
}

TEST_F(PhotoLibraryTest, BrokenHugeAndDeletedPicturesGiveNoImage) {
    // Begins like a JPEG but holds no frame or image data, so there is nothing to decode.
    photoLibraryWrite(fs::path(folder) / "broken.jpg", {0xff, 0xd8, 0xff, 0xe0, 1, 2, 3, 4});
    // A real JPEG whose frame header claims 60000 x 60000.
    auto huge = photoLibraryHalves(16, 16)->jpegData(0.8);
    // Looks for the baseline frame header, marker ff c0. Two marker bytes, two length bytes and
    // one precision byte put the height at i + 5 and the width at i + 7, high byte first; 0xea60
    // is 60000. The loop bound keeps i + 8 inside the buffer.
    for (std::size_t i = 2; i + 8 < huge.size(); ++i) {
        if (huge[i] == 0xff && huge[i + 1] == 0xc0) {
            huge[i + 5] = 0xea, huge[i + 6] = 0x60, huge[i + 7] = 0xea, huge[i + 8] = 0x60;
            break;
        }
    }
    photoLibraryWrite(fs::path(folder) / "huge.jpg", huge);
    photoLibraryWrite(fs::path(folder) / "gone.jpg", photoLibraryHalves(8, 8)->jpegData(0.8));
    auto assets = ui::PhotoLibrary::loadGroups()[0].assets;
    ASSERT_EQ(assets.size(), 3u);
    // Removed after the listing, so the asset object remains while its file is gone.
    fs::remove(fs::path(folder) / "gone.jpg");
    for (const auto& asset : assets) {
        EXPECT_FALSE(asset->thumbnail()) << asset->path();
        EXPECT_FALSE(asset->fullScreenImage()) << asset->path();
    }
    // A picture that cannot be decoded still exists; just the deleted file reports otherwise.
    for (const auto& asset : assets)
        EXPECT_EQ(asset->exists(), fs::path(asset->path()).filename() != "gone.jpg");
}

TEST_F(PhotoLibraryTest, SampleAlbumSpreadsItsPhotosOverTheDays) {
    const pf::Date last = *pf::DateFormatter::parse("2016-03-10 18:00:00", "yyyy-MM-dd HH:mm:ss");
    // Twelve pictures over four days, with the day of the given date counted as the last: 7 to 10
    // March.
    ASSERT_TRUE(ui::writeSamplePhotoAlbum(folder, 12, 4, last));
    auto assets = ui::PhotoLibrary::loadGroups()[0].assets;
    ASSERT_EQ(assets.size(), 12u);
    // A set keeps each day once, so several pictures from one day do not disturb the comparison.
    std::set<std::string> days;
    for (const auto& a : assets) {
        EXPECT_TRUE(a->hasCaptureDate());
        days.insert(pf::DateFormatter::format(a->date(), "yyyy-MM-dd"));
    }
    EXPECT_EQ(days, (std::set<std::string>{"2016-03-07", "2016-03-08", "2016-03-09", "2016-03-10"}));
}

TEST(ImageNamedRule, OnlyRelativePlainSegmentsReachTheResources) {
    for (const char* good : {"Orbi_logo", "playback/replay", "X.bundle/default.theme/icon", "f000.png"})
        EXPECT_TRUE(ui::Image::isSafeResourceName(good)) << good;
    // Among the refused forms are absolute paths, parent and current-folder segments, doubled or
    // trailing slashes, and backslashes.
    for (const char* bad : {"", "/etc/passwd", "../secret", "a/../../b", "a//b", "a/", "./a", "a\\b"})
        EXPECT_FALSE(ui::Image::isSafeResourceName(bad)) << bad;
    // The loader applies the rule as well: a name that climbs out gives no image, even if it would
    // lead back to the resources.
    EXPECT_FALSE(ui::Image::imageNamed("../resources/Orbi_logo"));
}

TEST(ImagePickerCamera, TheCameraSourceTakesANewPictureEachShot) {
    ui::ImagePickerController::resetDevice();
    // After a reset the camera counts as unavailable until a source is installed.
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera));
    int shots = 0;
    // The source is a static setting, yet this lambda refers to the local shots; it has to be
    // removed before the test returns.
    ui::ImagePickerController::setCameraSource([&] {
        ++shots;
        return photoLibraryHalves(4, 4);
    });
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera));
    auto picker = ui::ImagePickerController::create();
    picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    EXPECT_TRUE(picker->pickPicture());
    // One pick asks the source for exactly one picture; installing it and checking availability
    // took none.
    EXPECT_EQ(shots, 1);
    ui::ImagePickerController::setCameraSource(nullptr);
    ui::ImagePickerController::resetDevice();
}

}  // namespace
