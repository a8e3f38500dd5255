// Replay-file records: the local file name of each file kind, the kind groups, and the
// records of a lesson's courseware pages.

#include <atomic>
#include <map>

#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "DbFixture.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"

namespace kvr::testing {
namespace {

TEST(PlaybackFileNames, EachKindHasItsName) {
    struct Case {
        std::uint64_t type;
        std::uint64_t page;
        std::string url;
        std::string name;
    };
    const Case cases[] = {
        {1, 4, "http://cdn.test/a/page.jpg", "4.jpg"},
        {2, 6, "http://cdn.test/a/photo.png", "6.png"},
        {9, 0, "http://cdn.test/a/x.png", "0.png"},
        {3, 2, "http://cdn.test/d", "doodle_body_2"},
        {4, 0, "u", "doodle_index"},
        {5, 0, "u", "im_body"},
        {6, 0, "u", "im_index"},
        {7, 0, "http://cdn.test/a/voice.aac", "voice.aac"},
        {8, 0, "u", "ver"},
        {0, 0, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaybackFileModel::getFileNameWithTypePageIdUrl(c.type, c.page, c.url), c.name) << c.type;

    // Unknown kinds fall back to the address in a form that never holds a path separator.
    std::string name = PlaybackFileModel::getFileNameWithTypePageIdUrl(12, 0, "http://cdn.test/\?\?\?>>>/a");
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find('+'), std::string::npos);

    // Long signed addresses still give names a file system takes.
    const std::string longUrl = "https://cdn.test/replay/a?sign=" + std::string(340, 'x');
    for (std::uint64_t type : {12u, 1u, 7u}) {
        std::string named = PlaybackFileModel::getFileNameWithTypePageIdUrl(type, 1, longUrl);
        EXPECT_FALSE(named.empty()) << type;
        EXPECT_LE(named.size(), 255u) << type;
        EXPECT_EQ(named.find('/'), std::string::npos) << type;
    }
    EXPECT_NE(PlaybackFileModel::getFileNameWithTypePageIdUrl(12, 0, longUrl),
              PlaybackFileModel::getFileNameWithTypePageIdUrl(12, 0, longUrl + "y"));
}

class PlaybackFileStore : public DbFixture {};

TEST_F(PlaybackFileStore, PlayInfoItemsWithAddressesBecomeGroupedRecords) {
    auto info = AgoraPlayInfoModel::create();
    info->setCourseId("CR1001");
    std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> items;
    const std::pair<std::uint64_t, std::int64_t> files[] = {{7, 0}, {1, 2}, {3, 1}, {8, 0}, {1, 1}, {2, 3}};
    for (auto [type, page] : files) {
        auto item = AgoraPlayInfoItemModel::create();
        item->setType(type);
        item->setPageId(page);
        item->setUrl("http://cdn.test/r/f" + std::to_string(type) + "_" + std::to_string(page) + ".png");
        items.push_back(item);
    }
    items.push_back(AgoraPlayInfoItemModel::create());  // no address: no record
    info->setCourseDataUrlList(items);
    PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(info);
    PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(nullptr);

    auto groups = PlaybackFileModule::getPlaybackFilModelListGroupWithCourseId("CR1001");
    ASSERT_EQ(groups.size(), 4u);
    ASSERT_EQ(groups[0].size(), 3u);
    EXPECT_EQ(groups[0][0]->pageId(), 1u);
    EXPECT_EQ(groups[0][2]->pageId(), 3u);
    EXPECT_EQ(groups[1].size(), 1u);
    EXPECT_EQ(groups[2].size(), 1u);
    ASSERT_EQ(groups[3].size(), 1u);
    EXPECT_EQ(groups[3][0]->fileName(), "voice.png");
    auto flat = PlaybackFileModule::getOfflinePlaybackFilModelListWithCourseId("CR1001");
    ASSERT_EQ(flat.size(), 6u);
    EXPECT_EQ(flat.back()->type(), 7u);
    EXPECT_TRUE(PlaybackFileModule::getModelListWithCourseId(" ").empty());
}

// Courseware pages served from loopback: "missing" answers 404, "flaky" 404 the first
// time only, every other name a PNG.
class PlaybackCoursewareRecords : public PlaybackFileStore {
protected:
    void SetUp() override {
        PlaybackFileStore::SetUp();
        signIn("710001", 1);
        png_ = pf::testing::solidImage(ui::Color::green(), {6, 4})->pngData();
        server_ = pf::HttpServer::create();
        server_->get("/.*", [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
            if (req.path.find("missing") != std::string::npos ||
                (req.path.find("flaky") != std::string::npos && flakyHits_++ == 0)) {
                res.status = 404;
                return;
            }
            res.setBody(std::string(png_.begin(), png_.end()), "image/png");
        });
        ASSERT_TRUE(server_->start());
    }
    void TearDown() override {
        server_->stop();
        PlaybackFileStore::TearDown();
    }
    // A fresh address per test, so the shared picture cache never answers for another.
    std::string page(const std::string& name) const {
        return server_->baseUrl() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/" +
               name;
    }
    static std::shared_ptr<CoursewareModel> pages(const std::vector<std::string>& originals) {
        auto list = CoursewareModel::create();
        std::vector<std::shared_ptr<CoursewareItemModel>> items;
        for (auto& original : originals) {
            auto item = CoursewareItemModel::create();
            item->setOriginal(original);
            item->setThumb(original + "?thumb");
            items.push_back(item);
        }
        list->setCoursewares(items);
        return list;
    }

    std::shared_ptr<pf::HttpServer> server_;
    std::vector<std::uint8_t> png_;
    std::atomic<int> flakyHits_{0};
};

// The board keeps 10,000 pages of a list; the replay's photo ids count the same pages.
TEST_F(PlaybackCoursewareRecords, PhotoIdsCountOnlyThePagesTheBoardKeeps) {
    auto lists = CoursewareModels::create();
    auto teacher = CoursewareModel::create();
    // Empty slots take their ids without a record.
    teacher->setCoursewares(std::vector<std::shared_ptr<CoursewareItemModel>>(10005));
    lists->setTeacher(teacher);
    lists->setAssistant(pages({"/local/a0.png"}));
    lists->setPictures(pages({"/local/p0.png"}));
    PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(lists, "CR2002", 10);
    auto records = PlaybackFileModule::getModelListWithCourseId("CR2002");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->pageId(), 0u);
    EXPECT_EQ(records[1]->pageId(), 1u + 10000u + 10u);
    EXPECT_EQ(records[1]->type(), 2u);
}

TEST_F(PlaybackCoursewareRecords, PagesGetTheBoardsPageIdsKindsAndFetchedSizes) {
    auto lists = CoursewareModels::create();
    lists->setAssistant(pages({page("a0.png"), page("flaky_a1.png")}));
    lists->setTeacher(pages({page("t0.jpg"), "/local/t1.png", page("missing.png")}));
    lists->setPictures(pages({page("p0.png"), page("p1.png")}));
    // A page whose fetch failed before is fetched again, not refused as a known failure.
    bool failedOnce = false;
    ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
        page("flaky_a1.png"), 0, nullptr,
        [&](const std::shared_ptr<ui::Image>&, const std::string&, ui::ImageCacheType, bool, const std::string&) {
            failedOnce = true;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return failedOnce; }));
    ASSERT_TRUE(ui::ImageDownloader::sharedDownloader().hasFailedURL(page("flaky_a1.png")));
    PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(lists, "CR2001", 1);
    PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(nullptr, "CR2001", 1);
    ASSERT_TRUE(pf::testing::runUntil([] { return PlaybackFileModule::getModelListWithCourseId("CR2001").size() == 7; }))
        << PlaybackFileModule::getModelListWithCourseId("CR2001").size();
    pf::testing::runFor(0.2);

    struct Expected {
        std::uint64_t type;
        std::string fileName;
        std::string url;
        bool fetched;
    };
    const std::map<std::uint64_t, Expected> expected = {
        {0, {9, "0.png", page("a0.png"), true}},       {1, {9, "1.png", page("flaky_a1.png"), true}},
        {2, {1, "2.jpg", page("t0.jpg"), true}},       {3, {1, "3.png", "/local/t1.png", false}},
        {4, {1, "4.png", page("missing.png"), false}}, {6, {2, "6.png", page("p0.png"), true}},
        {7, {2, "7.png", page("p1.png"), true}},
    };
    auto records = PlaybackFileModule::getModelListWithCourseId("CR2001");
    ASSERT_EQ(records.size(), expected.size());
    for (auto& record : records) {
        SCOPED_TRACE(record->pageId());
        auto it = expected.find(record->pageId());
        ASSERT_NE(it, expected.end());
        EXPECT_EQ(record->type(), it->second.type);
        EXPECT_EQ(record->fileName(), it->second.fileName);
        EXPECT_EQ(record->url(), it->second.url);
        // A fetched page counts the cached file's bytes; a local or failed one stays at 0.
        EXPECT_EQ(record->size(), it->second.fetched ? static_cast<std::int64_t>(png_.size()) : 0);
        EXPECT_EQ(record->uploadBuffer(), 0);
        EXPECT_TRUE(record->createTime().has_value());
    }
}

}  // namespace
}  // namespace kvr::testing
