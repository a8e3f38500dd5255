// The shared course client's listings, notices with their read marks, topics, replays
// and the listing caches.

#include <gtest/gtest.h>

#include "BaseDatas/Adapter/KVRLogModelDataAdapter.h"
#include "BaseDatas/Adapter/NoticeInfoModelDataAdapter.h"
#include "BaseDatas/Model/CourseOTMSyncInfoModel.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/DAL/Database.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/SubjectInfoModel.h"
#include "BaseDatas/Model/TeacherCommentParam.h"
#include "BaseDatas/Model/TopicDetailModel.h"
#include "BaseDatas/Model/TopicInfoModel.h"
#include "BaseDatas/Model/TopicListParams.h"
#include "BaseDatas/Model/VideoReplayModel.h"
#include "BaseDatas/Model/VideoReplayStaticParam.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "SharedCourseFixture.h"

namespace kvr::testing {
namespace {

template <class T>
using List = std::vector<std::shared_ptr<T>>;

class SharedCourseListings : public SharedCourseFixture {
protected:
    template <class T>
    static ScheduleMoreModuleData::ListBlock<T> listInto(std::shared_ptr<Heard<List<T>>> d) {
        return [d](const List<T>& list) {
            ++d->successes;
            d->value = list;
        };
    }
    List<NoticeInfoModel> notices() {
        auto d = std::make_shared<Heard<List<NoticeInfoModel>>>();
        client_->requestNoticeInfoListStartSuccessFailure(nullptr, listInto(d), onFailure(d));
        EXPECT_TRUE(settle(d));
        EXPECT_EQ(d->successes, 1) << d->failure;
        return d->value;
    }
    static std::vector<std::string> idsOf(const List<NoticeInfoModel>& list) {
        std::vector<std::string> ids;
        for (auto& n : list) ids.push_back(n->noticeId().value_or("") + (n->isRead() ? ":read" : ""));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static json replay(const std::string& id) {
        return {{"videoId", id}, {"title", "t"}, {"videoUrl", "u"}, {"coverUrl", "c"}, {"playCount", 1}};
    }
};

TEST_F(SharedCourseListings, NoticesAreDeliveredWhileOneIsNewOrUnread) {
    answer("notice", {{"items", {{{"noticeId", "n1"}, {"content", "a"}}, {{"noticeId", "n2"}, {"content", "b"}}, 5}}});
    EXPECT_EQ(idsOf(notices()), (std::vector<std::string>{"n1", "n2"}));
    EXPECT_EQ(client_->getUnReadNoticeModels().size(), 2u);
    EXPECT_EQ(idsOf(notices()), (std::vector<std::string>{"n1", "n2"})) << "still unread";

    client_->remarkNoticeModelsHadReaded();
    EXPECT_TRUE(client_->getUnReadNoticeModels().empty());
    EXPECT_TRUE(notices().empty()) << "every received notice is stored and read";
    EXPECT_EQ(idsOf(NoticeInfoModelDataAdapter::getUnReadNoticeModels()), std::vector<std::string>{});

    // One of them is gone from the table: the list comes again, and the one that was
    // read stays read.
    NoticeInfoModelDataAdapter::cleanTableData();
    auto n1 = NoticeInfoModel::create();
    n1->setNoticeId("n1");
    n1->setIsRead(true);
    NoticeInfoModelDataAdapter::batchSave({n1});
    EXPECT_EQ(idsOf(notices()), (std::vector<std::string>{"n1:read", "n2"}));
    EXPECT_EQ(idsOf(client_->getUnReadNoticeModels()), std::vector<std::string>{"n2"});
    EXPECT_EQ(NoticeInfoModelDataAdapter::getAllNoticeIds().size(), 2u);

    // A reply without items leaves the table alone.
    answer("notice", json::object());
    EXPECT_TRUE(notices().empty());
    EXPECT_EQ(NoticeInfoModelDataAdapter::getAllNoticeIds().size(), 2u);
}

TEST_F(SharedCourseListings, NoticeTableIsReplacedWholeOrNotAtAll) {
    answer("notice", {{"items", {{{"noticeId", "n1"}}, {{"noticeId", "n2"}}}}});
    EXPECT_EQ(idsOf(notices()).size(), 2u);
    // The second step of the replacement fails: the first must not have happened.
    auto db = SQLiteMapper::databaseFor(NoticeInfoModel::schema());
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->execute("CREATE TEMP TRIGGER refuse BEFORE INSERT ON NoticeInfoModelTable "
                            "WHEN NEW.noticeId = 'bad' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    answer("notice", {{"items", {{{"noticeId", "n3"}}, {{"noticeId", "bad"}}}}});
    notices();
    auto ids = NoticeInfoModelDataAdapter::getAllNoticeIds();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"n1", "n2"}));
    db->execute("DROP TRIGGER refuse");
}

TEST_F(SharedCourseListings, ListingsDropElementsThatDoNotMap) {
    answer("subjects", {{"items", {{{"subject", "语文"}}, {{"subjectId", 2}, {"subject", "数学"}}}}});
    auto subjects = std::make_shared<Heard<List<SubjectInfoModel>>>();
    client_->requestSubjectInfoListWithSectionId(0, nullptr, listInto(subjects), onFailure(subjects));
    ASSERT_TRUE(settle(subjects));
    ASSERT_EQ(subjects->value.size(), 1u);
    EXPECT_EQ(subjects->value[0]->subjectId(), 2);
    EXPECT_EQ(ownFieldsOf("subjects"), (json{{"sectionId", 0}}));

    answer("directory", {{"items", {json::object(), "x"}}});
    auto dir = std::make_shared<Heard<List<SeriesCourseDirModel>>>();
    client_->requestSeriesCourseDirWithSketchId("SK1001", nullptr, listInto(dir), onFailure(dir));
    ASSERT_TRUE(settle(dir));
    EXPECT_EQ(dir->value.size(), 1u);

    answer("priceList", json::object());
    auto prices = std::make_shared<Heard<json>>();
    client_->requestPriceArrayStartSuccessFailure(nullptr, [prices](auto&) { ++prices->successes; },
                                                  onFailure(prices));
    ASSERT_TRUE(settle(prices));
    EXPECT_EQ(prices->failure, "读取数据异常");
}

TEST_F(SharedCourseListings, InProgressLessonsGiveZeroAndNoListWhenEmpty) {
    struct Case {
        json bizData;
        json size;
        std::optional<std::size_t> count;
    } cases[] = {
        {{{"size", 3}, {"items", json::array()}}, 0, std::nullopt},
        {{{"size", 3}, {"items", {{{"courseId", "CR1001"}}}}}, 3, 1},
    };
    for (const auto& c : cases) {
        answer("lessoning", c.bizData);
        auto d = std::make_shared<Heard<std::pair<json, std::optional<std::size_t>>>>();
        client_->reqeustInClassCoursesStartSuccessFailure(
            nullptr,
            [d](const json& size, const std::optional<List<MyCourseModel>>& list) {
                ++d->successes;
                d->value = {size, list ? std::optional<std::size_t>(list->size()) : std::nullopt};
            },
            onFailure(d));
        ASSERT_TRUE(settle(d));
        ASSERT_EQ(d->successes, 1) << d->failure;
        EXPECT_EQ(d->value.first, c.size);
        EXPECT_EQ(d->value.second, c.count);
    }
}

TEST_F(SharedCourseListings, TopicDetailFetchesTheSaleDataOfItsCourses) {
    json detail = {{"topicId", "7"},      {"title", "t"},      {"titleTags", ""},
                   {"description", "d"},  {"price", "0"},      {"originPrice", "9"},
                   {"coverUrl", "c"},     {"applyCount", 1},   {"courseCount", 2},
                   {"orderStatus", 0},    {"matchGrade", "g"},
                   {"courses", {{{"sketchId", "SK1001"},
                                 {"teachers", {{{"teaId", "10001"}, {"teaName", "王"}, {"teaHeadImg", "a"}},
                                               {{"teaId", "10002"}, {"teaName", "陈"}, {"teaHeadImg", "b"}}}}},
                                json::object()}}};
    answer("topicdetail", detail);
    answer("stuListDync", {{"items", {{{"sketchId", "SK1001"}}}}});
    auto d = std::make_shared<Heard<std::shared_ptr<TopicDetailModel>>>();
    auto sale = std::make_shared<Heard<List<CourseOTMSyncInfoModel>>>();
    client_->requestTopicDetailInfoWithTopicId(
        "7", nullptr,
        [d, sale](auto& m) {
            EXPECT_EQ(sale->successes, 0) << "the detail comes first";
            ++d->successes, d->value = m;
        },
        listInto(sale), onFailure(d));
    ASSERT_TRUE(settle(d));
    ASSERT_TRUE(pf::testing::runUntil([&] { return sale->successes > 0; }, 10));
    EXPECT_EQ(ownFieldsOf("topicdetail"), (json{{"topicId", "7"}}));
    EXPECT_EQ(fieldsOf("stuListDync")["items"], (json{{{"teaId", "10001,10002"}, {"sketchId", "SK1001"}}}));

    detail.erase("orderStatus");
    answer("topicdetail", detail);
    auto broken = std::make_shared<Heard<int>>();
    client_->requestTopicDetailInfoWithTopicId("7", nullptr, [broken](auto&) { ++broken->successes; }, nullptr,
                                               onFailure(broken));
    ASSERT_TRUE(settle(broken));
    EXPECT_EQ(broken->failure, "数据解析失败");
}

TEST_F(SharedCourseListings, ReplayListIsCachedBeforeItIsDelivered) {
    answer("videoReplay", {{"items", {replay("CR1001"), {{"videoId", "CR1002"}}}}});
    const std::string cacheFile = pf::FileManager::appendingPathComponent(
        pf::AppFolders::caches(), pf::Device::appVersion() + "_Home_VideoReplay.txt");
    auto d = std::make_shared<Heard<List<VideoReplayModel>>>();
    bool cachedFirst = false;
    client_->requestVideoPlayListWithStart(
        std::nullopt, nullptr,
        [&, d](const List<VideoReplayModel>& list) {
            cachedFirst = pf::FileManager::fileExistsAtPath(cacheFile);
            ++d->successes, d->value = list;
        },
        onFailure(d));
    ASSERT_TRUE(settle(d));
    EXPECT_TRUE(cachedFirst);
    EXPECT_EQ(d->value.size(), 1u);
    EXPECT_EQ(ownFieldsOf("videoReplay"), (json{{"sectionId", 0}})) << "nobody signed in";
    auto cached = client_->getDataFromDiskWithStyle(7, VideoReplayModel::schema());
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<VideoReplayModel>((*cached)[0])->videoId(), "CR1001");
    EXPECT_FALSE(client_->getDataFromDiskWithStyle(8, VideoReplayModel::schema()));

    signIn()->setSectionId(3);
    auto again = std::make_shared<Heard<List<VideoReplayModel>>>();
    client_->requestVideoPlayListWithStart(std::nullopt, nullptr, listInto(again), onFailure(again));
    ASSERT_TRUE(settle(again));
    EXPECT_EQ(ownFieldsOf("videoReplay", 1)["sectionId"], 3);
    client_->requestVideoPlayListWithStart(5, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent("videoReplay").size() == 3; }, 10));
    EXPECT_EQ(ownFieldsOf("videoReplay", 2)["sectionId"], 5);
}

TEST_F(SharedCourseListings, TopicListIsCachedAfterDelivery) {
    answer("topics", {{"items", {{{"topicId", 7}, {"description", "d"}}, {{"title", "no id"}}}}});
    auto params = TopicListParams::create();
    params->setSectionId(3);
    auto d = std::make_shared<Heard<List<TopicInfoModel>>>();
    client_->requestTopicInfoList(params, nullptr, listInto(d), onFailure(d));
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d->value.size(), 1u);
    EXPECT_EQ(ownFieldsOf("topics")["sectionId"], 3);
    std::optional<ScheduleMoreModuleData::CacheList> cached;
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return (cached = client_->getDataFromDiskWithStyle(1, TopicInfoModel::schema())).has_value(); }, 10));
    ASSERT_EQ(cached->size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<TopicInfoModel>((*cached)[0])->desc(), "d");
}

TEST_F(SharedCourseListings, CacheWritesNeedAStyleAndAnObject) {
    ScheduleMoreModuleData::CacheList list{BaseModel::modelWithJson<VideoReplayModel>(replay("CR1003"))};
    client_->saveDataToDiskWithStyleData(0, list);
    client_->saveDataToDiskWithStyleData(3, std::nullopt);
    auto files = pf::FileManager::contentsOfDirectoryAtPath(client_->documentsPath());
    EXPECT_TRUE(!files || files->empty());

    client_->saveRecommendCourseToDisk(list);
    auto back = client_->getRecommendCourseFromDisk(VideoReplayModel::schema());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 1u);
    EXPECT_FALSE(client_->getAdvisementFromDisk(VideoReplayModel::schema()));
    // A file that does not read gives nothing.
    auto path = client_->documentsPath("AllCourseList.txt");
    ASSERT_TRUE(path);
    ASSERT_TRUE(pf::FileManager::writeAtomically(*path, {'n', 'o'}));
    EXPECT_FALSE(client_->getAllSearchCourseFromDisk(VideoReplayModel::schema()));
    EXPECT_FALSE(client_->documentsPath("../escape.txt"));
    EXPECT_FALSE(client_->documentsPath("a/b.txt"));
}

TEST_F(SharedCourseListings, PlayStatisticsAreLoggedEvenWhenTheRequestFails) {
    route("course/videoReplayCount", replyJson("9999999", nullptr, "服务器错误"));
    auto param = VideoReplayStaticParam::create();
    param->setVideoId("CR1001");
    param->setPlayTime(95);
    auto d = std::make_shared<Heard<json>>();
    client_->requestStaticVideoReplayCount(param, nullptr, [d](auto&) { ++d->successes; }, onFailure(d));
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d->successes, 0);
    std::vector<std::shared_ptr<KVRLogModel>> reports;
    ASSERT_TRUE(pf::testing::runUntil([&] { return !(reports = KVRLogModelDataAdapter::getLogWithLevel(999)).empty(); }, 10));
    EXPECT_EQ(reports[0]->reportId(), 5001011u);
    EXPECT_EQ(reports[0]->keyword(), "用户点击回放");
    EXPECT_EQ(ownFieldsOf("videoReplayCount"), param->toDictionary());

    answer("videoReplayCount", json::object());
    auto noResult = std::make_shared<Heard<json>>();
    client_->requestStaticVideoReplayCount(param, nullptr, [noResult](auto&) { ++noResult->successes; },
                                           onFailure(noResult));
    ASSERT_TRUE(settle(noResult));
    EXPECT_EQ(noResult->failure, "数据解析失败");
}

TEST_F(SharedCourseListings, TeacherCommentsMapAsAWhole) {
    answer("teacherComments", {{"teaRate", "4.9"}, {"likeCount", 1}, {"mediumCount", 0}, {"badCount", 0},
                               {"items", json::array()}});
    auto param = TeacherCommentParam::create();
    param->setTeacherId("10001");
    param->setPageNo(1);
    auto d = std::make_shared<Heard<int>>();
    client_->requestTeacherCommentList(param, nullptr, [d](auto&) { ++d->successes; }, onFailure(d));
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d->successes, 1) << d->failure;
    EXPECT_EQ(ownFieldsOf("teacherComments"), (json{{"pageNo", 1}, {"pageSize", 0}, {"teacherId", "10001"}}));
}

}  // namespace
}  // namespace kvr::testing
