// Replay-file records: the local file name of each file kind, and the kind groups.

#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "DbFixture.h"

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

}  // namespace
}  // namespace kvr::testing
