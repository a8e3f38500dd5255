// The album picker's store: albums from the library, day sections in the device's zone,
// and the maximum's trim with its alert.

#include <filesystem>

#include "Base/Overlays/SystemAlertView.h"
#include "ImagePickerFixture.h"
#include "KVRImagePicker/Category/UIImageAsset.h"
#include "KVRImagePicker/Main/KVRImagePickerViewController.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/TimeZone.h"

namespace {

using kvr::DataManager;

// Checks the picker's store at three levels: grouping model lists passed in directly, loading
// albums from a folder on disk, and trimming the selection when its change notification is posted.
// Two plain tests at the end cover the size caption and the browse frame, which need no album. The
// store is one shared object and its loading ends in a finish block, so tests wait for that block,
// and whatever they leave in the store would reach the next case unless it is cleared.
TEST_F(ImagePickerTest, DaySectionsFollowTheDeviceZoneAndTheListOrder) {
    struct Photo {
        const char* exif;  // "" = no EXIF: the file's time
        const char* fileTime;
    };
    // Sections are compared as an ordered list of day and photo count, so a wrong order fails just
    // as a wrong count does.
    struct Case {
        const char* name;
        const char* zone;
        std::vector<Photo> photos;
        std::vector<std::pair<std::string, std::size_t>> sections;
    } cases[] = {
        {"same day, same minute", "Asia/Shanghai",
         {{"2016:03:01 10:00:01", ""}, {"2016:03:01 10:00:59", ""}, {"2016:03:02 09:00:00", ""}},
         {{"2016-03-01", 2}, {"2016-03-02", 1}}},
        {"midnight splits", "Asia/Shanghai",
         {{"2016:03:01 23:59:59", ""}, {"2016:03:02 00:00:00", ""}},
         {{"2016-03-01", 1}, {"2016-03-02", 1}}},
        {"no EXIF: the file's time, in the zone", "UTC",
         {{"2016:03:01 12:00:00", ""}, {"", "2016-03-01 23:30:00"}, {"", "2016-03-02 00:30:00"}},
         {{"2016-03-01", 2}, {"2016-03-02", 1}}},
        {"the file's time in another zone", "Asia/Tokyo",
         {{"", "2016-03-01 14:30:00"}, {"", "2016-03-01 15:30:00"}},
         {{"2016-03-01", 1}, {"2016-03-02", 1}}},
    };
    for (const auto& c : cases) {
        // Lives until the end of the loop body, so making the models and grouping them both happen
        // in the case's zone.
        pf::TimeZoneScope zone(c.zone);
        kvr::ALAssetModelList models;
        int n = 0;
        for (const auto& p : c.photos) {
            // The pointer difference is the case's index, which gives each case its own folder.
            // Without it p0.jpg of one case would overwrite that of the case before.
            const std::string path = addPhoto("p" + std::to_string(n++) + ".jpg", p.exif, "case" + std::to_string(&c - cases));
            if (*p.fileTime) {
                // File times are read as UTC whatever the case's zone. In Tokyo, nine hours ahead,
                // 14:30 is 23:30 on the same day and 15:30 is 00:30 on the next, so these two
                // photos split into two days.
                const auto when = *pf::DateFormatter::parse(p.fileTime, "yyyy-MM-dd HH:mm:ss", "UTC");
                const auto sys = std::chrono::system_clock::time_point(
                    std::chrono::milliseconds(static_cast<long long>(when.timeIntervalSince1970 * 1000)));
                // The file clock may count from another epoch than the system clock, hence the
                // conversion. The time is set before the asset is created, so the asset cannot
                // pick up the moment of writing.
                std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(sys));
            }
            models.push_back(kvr::ALAssetModel::create(ui::PhotoAsset::assetWithPath(path, "相机胶卷"), "相机胶卷"));
        }
        auto sections = DataManager::groupingSortingWithSourceArray(models);
        ASSERT_TRUE(sections) << c.name;
        std::vector<std::pair<std::string, std::size_t>> got;
        for (const auto& s : *sections) got.emplace_back(s->dateStr(), s->assetArray().size());
        EXPECT_EQ(got, c.sections) << c.name;
    }
    // An empty list gives null, not an empty set of sections, so callers must test the result
    // before using it.
    EXPECT_FALSE(DataManager::groupingSortingWithSourceArray({}));
}

TEST_F(ImagePickerTest, ADateThatComesBackMakesASecondSection) {
    pf::TimeZoneScope zone("Asia/Shanghai");
    kvr::ALAssetModelList models;
    int n = 0;
    // The days run 1, 2, 1. Grouping starts a new section whenever the day changes along the list
    // and does not look for an earlier section of that day, so three photos make three sections.
    for (const char* d : {"2016:03:01 09:00:00", "2016:03:02 09:00:00", "2016:03:01 10:00:00"})
        models.push_back(kvr::ALAssetModel::create(
            ui::PhotoAsset::assetWithPath(addPhoto("d" + std::to_string(n++) + ".jpg", d), "x"), "x"));
    auto sections = DataManager::groupingSortingWithSourceArray(models);
    ASSERT_TRUE(sections);
    ASSERT_EQ(sections->size(), 3u);
    EXPECT_EQ((*sections)[0]->dateStr(), (*sections)[2]->dateStr());
}

TEST_F(ImagePickerTest, LoadListsAlbumsWithPhotosOnlyAndNamesTheSavedPhotos) {
    addPhoto("a.jpg", "2016:03:01 09:00:00");
    addPhoto("b.jpg", "2016:03:02 09:00:00");
    addPhoto("t.jpg", "2016:03:05 09:00:00", "Trip");
    std::filesystem::create_directories(std::filesystem::path(album) / "Empty");
    loadStore();
    auto data = DataManager::sharedDataManager();
    ASSERT_EQ(data->assetGroupArrayByAlbum().size(), 2u);
    EXPECT_EQ(data->assetGroupArrayByAlbum()[0]->name(), "相机胶卷");
    EXPECT_EQ(data->assetGroupArrayByAlbum()[1]->name(), "Trip");
    // Two saved photos and one from Trip; the Empty folder adds neither an album nor a photo.
    EXPECT_EQ(data->allAssetArray().size(), 3u);
    for (const auto& album : data->assetGroupArrayByAlbum())
        for (const auto& m : album->assetArray()) EXPECT_EQ(m->groupName(), album->name());
}

TEST_F(ImagePickerTest, EmptyLibraryStillFinishesAndARefusalNever) {
    loadStore();
    EXPECT_TRUE(DataManager::sharedDataManager()->assetGroupArrayByAlbum().empty());
    pf::Permissions::setStatus(pf::PermissionKind::PhotoAlbum, pf::PermissionStatus::Denied);
    addPhoto("a.jpg", "2016:03:01 09:00:00");
    bool finished = false;
    auto data = DataManager::sharedDataManager();
    data->setFinishBlock([&] { finished = true; });
    data->loadAllData();
    // The wait is expected to run out: with access denied the finish block is not called, so code
    // that waits for it would wait on.
    EXPECT_FALSE(pf::testing::runUntil([&] { return finished; }, 0.3));
    EXPECT_TRUE(data->allAssetArray().empty());
    // The block holds a reference to a local variable while the shared store outlives this test,
    // so it has to be removed before returning.
    data->setFinishBlock(nullptr);
}

TEST_F(ImagePickerTest, TheMaximumTrimsTheLatestChoicesWithOneAlert) {
    for (int i = 0; i < 5; ++i) addPhoto("p" + std::to_string(i) + ".jpg", "2016:03:01 09:00:0" + std::to_string(i));
    struct Case {
        std::int64_t max;
        std::size_t chosen, kept;
        // A maximum of 0 means no limit, so all five stay. With 3, a fourth choice is dropped and
        // the alert appears, while exactly three pass without one.
        bool alert;
    } cases[] = {{3, 4, 3, true}, {3, 3, 3, false}, {0, 5, 5, false}, {1, 2, 1, true}};
    for (const auto& c : cases) {
        loadStore(c.max);
        auto data = DataManager::sharedDataManager();
        int flags = 0;
        auto id = pf::NotificationCenter::defaultCenter().addObserver(kvr::kUpdateFlagView, [&](const pf::Notification&) { ++flags; });
        // Photos go straight into the store's own list, which checks nothing by itself; the
        // notification posted afterwards does the trimming.
        for (std::size_t i = 0; i < c.chosen; ++i) data->selectedAssetArray().push_back(data->allAssetArray()[i]);
        pf::NotificationCenter::defaultCenter().postNotificationName(kvr::kSelectedAssetArrayChange);
        pf::NotificationCenter::defaultCenter().removeObserver(id);
        // One update per change, whether or not anything was trimmed.
        EXPECT_EQ(flags, 1);
        ASSERT_EQ(data->selectedAssetArray().size(), c.kept) << c.max;
        for (std::size_t i = 0; i < c.kept; ++i) EXPECT_EQ(data->selectedAssetArray()[i], data->allAssetArray()[i]);
        auto alerts = kvr::SystemAlertView::visibleAlertViews();
        EXPECT_EQ(alerts.size(), c.alert ? 1u : 0u) << c.max;
        if (!alerts.empty()) {
            EXPECT_EQ(alerts[0]->title(), "提示");
            EXPECT_EQ(alerts[0]->message(), "最多选择" + std::to_string(c.max) + "张");
            // Closed without animation so that the next case starts counting visible alerts from
            // none.
            alerts[0]->dismissWithClickedButtonIndexAnimated(0, false);
        }
        data->cleanData();
        EXPECT_EQ(data->maxCountOfSelected(), 0);
    }
}

TEST(ImagePickerSizeCaption, KilobytesAndMegabytesAsTheBarShowsThem) {
    struct Case {
        double kb;
        const char* text;
    } cases[] = {{1023, "1023K"}, {2, "2K"}, {1024, "1.0M"}, {10239, "10.0M"}, {10240, "10M"}, {15000, "14M"}, {0, "0K"}};
    // Below 1024 the value is shown in K, below 10240 in M with one decimal, and from there in
    // whole M. 10239 / 1024 is 9.999 and rounds to "10.0M", while 15000 / 1024 is 14.6 and is cut
    // to "14M".
    for (const auto& c : cases) EXPECT_EQ(kvr::KVRImagePickerViewController::sizeCaptionForKilobytes(c.kb), c.text) << c.kb;
}

TEST(ImagePickerFrame, FullWidthCentredAndCappedAtTheScreen) {
    ui::Screen::mainScreen().configureAsPhone();
    ui::Screen::mainScreen().setBounds({0, 0, 320, 568});
    // 640 x 480 scaled to a width of 320 is 240 high, and (568 - 240) / 2 puts it at y 164. 480 x
    // 2000 would be 1333 high, so it is capped at 568 and starts at the top.
    EXPECT_EQ(kvr::UIImageAsset::imageViewFrameWithSize({640, 480}), ui::Rect(0, 164, 320, 240));
    EXPECT_EQ(kvr::UIImageAsset::imageViewFrameWithSize({480, 2000}), ui::Rect(0, 0, 320, 568));
    ui::Screen::mainScreen().configureAsPhone();
}

}  // namespace
