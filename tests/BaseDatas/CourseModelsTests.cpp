#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/CourseStatusTransferHelper.h"
#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"
#include "BaseDatas/Model/ClassTimeParam.h"
#include "BaseDatas/Model/CommentModel.h"
#include "BaseDatas/Model/CourseCommentModel.h"
#include "BaseDatas/Model/CourseImageModel.h"
#include "BaseDatas/Model/CourseModel.h"
#include "BaseDatas/Model/CourseStatusModel.h"
#include "BaseDatas/Model/CourseTagModel.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/CoursewareItemModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/CreateOTMCourseParams.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/TeacherInfoModel.h"
#include "Platform/UI/Image.h"

namespace kvr {
namespace {

using nlohmann::json;

template <class T>
std::shared_ptr<T> parse(const json& object) {
    return BaseModel::modelWithJson<T>(object);
}

struct File {
    std::int64_t type_;
    std::optional<std::string> url_;
    std::int64_t type() const { return type_; }
    const std::optional<std::string>& url() const { return url_; }
};

std::vector<std::string> urls(const std::shared_ptr<CoursewareModel>& list) {
    std::vector<std::string> out;
    for (auto& page : list->coursewares()) out.push_back(page->original());
    return out;
}

TEST(CoursewareModels, RecordedFilesAreFiledByKind) {
    std::vector<std::shared_ptr<File>> files;
    for (auto [type, url] : std::vector<std::pair<int, const char*>>{{1, "t1"}, {9, "a1"}, {2, "p1"}, {1, "t2"}, {5, "s"}})
        files.push_back(std::make_shared<File>(File{type, std::string(url)}));
    files.push_back(nullptr);
    auto set = CoursewareModels::createWithPlaybackFileModelList(files);
    EXPECT_EQ(urls(set->teacher()), (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(urls(set->assistant()), (std::vector<std::string>{"a1"}));
    EXPECT_EQ(urls(set->pictures()), (std::vector<std::string>{"p1"}));
    EXPECT_EQ(set->teacher()->imageCount(), 2);
    EXPECT_EQ(set->assistant()->imageCount(), 1);
    EXPECT_EQ(set->pictures()->imageCount(), 1);
    auto page = set->teacher()->coursewares()[1];
    EXPECT_EQ(page->thumb(), "t2");
    EXPECT_FALSE(page->imgOrder());

    auto empty = CoursewareModels::createWithAgoraPlayInfoItemList(std::vector<std::shared_ptr<File>>{});
    for (auto& list : {empty->teacher(), empty->assistant(), empty->pictures()}) {
        ASSERT_TRUE(list);
        EXPECT_EQ(list->imageCount(), 0);
        EXPECT_TRUE(list->coursewares().empty());
    }
}

// Photo pages go to the slot their page number names, past the courseware and the white
// boards: a page the records lack (a registration whose reply was lost) stays an empty slot
// and the later photos keep their numbers. Numbers that cannot all be placed keep the order.
TEST(CoursewareModels, PhotoPagesArePlacedByTheirNumbers) {
    struct Row {
        std::int64_t type;
        const char* url;
        std::int64_t page;
    };
    const struct {
        const char* name;
        std::vector<Row> files;
        std::vector<std::string> photos;
    } cases[] = {
        // One assistant and two teacher pages, ten white boards: photos from page 13.
        {"in a row", {{9, "a", 0}, {1, "t1", 1}, {1, "t2", 2}, {2, "p13", 13}, {2, "p14", 14}}, {"p13", "p14"}},
        {"a page missing", {{9, "a", 0}, {1, "t1", 1}, {1, "t2", 2}, {2, "p13", 13}, {2, "p15", 15}}, {"p13", "", "p15"}},
        {"the first missing", {{9, "a", 0}, {1, "t1", 1}, {1, "t2", 2}, {2, "p14", 14}}, {"", "p14"}},
        {"listed out of turn", {{1, "t1", 0}, {2, "p12", 12}, {2, "p11", 11}}, {"p11", "p12"}},
        {"two on one page", {{1, "t1", 0}, {2, "x", 11}, {2, "y", 11}}, {"x", "y"}},
        {"a page before the photos", {{1, "t1", 0}, {2, "x", 12}, {2, "y", 3}}, {"x", "y"}},
        {"a page past the limit", {{1, "t1", 0}, {2, "x", 11}, {2, "y", 11 + 10000}}, {"x", "y"}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> items;
        for (const auto& row : c.files) {
            auto item = AgoraPlayInfoItemModel::create();
            item->setType(static_cast<std::uint64_t>(row.type));
            item->setUrl(std::string(row.url));
            item->setPageId(row.page);
            items.push_back(item);
        }
        auto set = CoursewareModels::createWithAgoraPlayInfoItemList(items, 10);
        EXPECT_EQ(urls(set->pictures()), c.photos) << c.name;
        EXPECT_EQ(set->pictures()->imageCount(), static_cast<std::int64_t>(c.photos.size())) << c.name;
    }
    // Without the white boards' count the numbers cannot be placed: the order is kept.
    auto item = AgoraPlayInfoItemModel::create();
    item->setType(2);
    item->setUrl(std::string("p"));
    item->setPageId(40);
    EXPECT_EQ(urls(CoursewareModels::createWithAgoraPlayInfoItemList(std::vector{item})->pictures()),
              std::vector<std::string>{"p"});
}

TEST(CoursewareModels, ReplyParsing) {
    json reply = {{"teacher",
                   {{"imageCount", 2},
                    {"coursewares",
                     {{{"original", "o1"}, {"thumbnail", "th1"}, {"imgOrder", "1"}},
                      {{"original", "o2"}, {"thumb", "wrong key"}, {"imgOrder", 2}}}}}}};
    auto set = parse<CoursewareModels>(reply);
    ASSERT_TRUE(set);
    EXPECT_FALSE(set->assistant());
    EXPECT_FALSE(set->pictures());
    ASSERT_EQ(set->teacher()->coursewares().size(), 2u);
    EXPECT_EQ(set->teacher()->coursewares()[0]->thumb(), "th1");
    EXPECT_EQ(set->teacher()->coursewares()[1]->thumb(), "");
    EXPECT_EQ(set->teacher()->coursewares()[1]->imgOrder(), "2");

    // A page without its order number (a class photo) is still a page.
    for (bool nullOrder : {false, true}) {
        json page = {{"original", "p1"}, {"thumbnail", "pt1"}};
        if (nullOrder) page["imgOrder"] = nullptr;
        json photos = reply;
        photos["pictures"] = {{"imageCount", "1"}, {"coursewares", {page}}};
        photos["teacher"]["coursewares"][1].erase("imgOrder");
        auto withPhoto = parse<CoursewareModels>(photos);
        ASSERT_TRUE(withPhoto) << photos.dump();
        ASSERT_EQ(withPhoto->pictures()->coursewares().size(), 1u);
        EXPECT_EQ(withPhoto->pictures()->imageCount(), 1);
        EXPECT_FALSE(withPhoto->pictures()->coursewares()[0]->imgOrder());
        EXPECT_EQ(withPhoto->pictures()->coursewares()[0]->original(), "p1");
        EXPECT_FALSE(withPhoto->teacher()->coursewares()[1]->imgOrder());
    }
    EXPECT_FALSE(parse<CoursewareModels>(json{{"pictures", "not an object"}}));
}

TEST(CourseTimeModel, EachTimeMayBeAbsentOrNull) {
    json full = {{"startTime", 1700000000000}, {"endTime", "2023-11-15 06:13:20.000"}, {"sysTime", 1700000100000}};
    auto times = parse<CourseTimeModel>(full);
    ASSERT_TRUE(times);
    EXPECT_DOUBLE_EQ(times->startTime()->timeIntervalSince1970, 1700000000);
    // A class not yet started or still running has no start or end; a reply may leave out
    // the server's clock too.
    for (const char* key : {"startTime", "endTime", "sysTime"}) {
        for (bool asNull : {false, true}) {
            json reply = full;
            if (asNull)
                reply[key] = nullptr;
            else
                reply.erase(key);
            auto partial = parse<CourseTimeModel>(reply);
            ASSERT_TRUE(partial) << reply.dump();
            const std::string k = key;
            EXPECT_EQ(partial->startTime().has_value(), k != "startTime") << reply.dump();
            EXPECT_EQ(partial->endTime().has_value(), k != "endTime") << reply.dump();
            EXPECT_EQ(partial->sysTime().has_value(), k != "sysTime") << reply.dump();
        }
    }
    // Times in seconds since 1970 read as the same moments.
    auto seconds = parse<CourseTimeModel>(json{{"startTime", 1700000000}, {"sysTime", 1700000100.5}});
    ASSERT_TRUE(seconds && seconds->startTime() && seconds->sysTime());
    EXPECT_DOUBLE_EQ(seconds->startTime()->timeIntervalSince1970, 1700000000);
    EXPECT_DOUBLE_EQ(seconds->sysTime()->timeIntervalSince1970, 1700000100.5);
    EXPECT_FALSE(seconds->endTime());
    EXPECT_FALSE(parse<CourseTimeModel>(json{{"startTime", json::array()}})) << "a value of the wrong kind";
}

TEST(MyCourseModel, JsonUsesLatestStatusAndEveryKeyIsOptional) {
    auto course = parse<MyCourseModel>(json{{"courseId", "CR1001"}, {"latestStatus", {{"stepNum", 2}, {"stepTitle", "t"}}}});
    ASSERT_TRUE(course);
    ASSERT_TRUE(course->status());
    EXPECT_EQ(course->status()->stepNum(), 2u);
    json out = course->toDictionary();
    EXPECT_TRUE(out.contains("latestStatus"));
    EXPECT_FALSE(out.contains("status"));
    EXPECT_FALSE(out.contains("isFree"));

    auto other = parse<MyCourseModel>(json{{"status", {{"stepNum", 2}}}});
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->status());
    auto bare = parse<MyCourseModel>(json::object());
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->courseId());
    EXPECT_EQ(bare->payCount(), 0);
    EXPECT_FALSE(parse<MyCourseModel>(json{{"startTime", json::array()}}));
}

TEST(MyCourseModel, IsFreeReadsThePriceAsANumber) {
    struct Case {
        std::optional<std::string> price;
        bool free;
    };
    const Case cases[] = {{std::nullopt, true}, {"", true},     {"0", true},      {"0.00", true},  {"abc", true},
                          {" 0x1", true},       {"0.01", false}, {"22$1", false}, {" -3", false},  {"1e2", false}};
    for (auto& c : cases) {
        auto course = MyCourseModel::create();
        course->setPrice(c.price);
        EXPECT_EQ(course->isFree(), c.free) << c.price.value_or("(none)");
    }
    EXPECT_FALSE(MyCourseModel::createTestData()->isFree());
}

TEST(OtherEditionModels, RequiredAndOptionalKeys) {
    EXPECT_FALSE(parse<CourseTagModel>(json{{"name", "热门"}}));
    EXPECT_TRUE(parse<CourseTagModel>(json{{"name", "热门"}, {"type", 1}}));
    EXPECT_TRUE(parse<CommentModel>(json::object()));
    EXPECT_FALSE(parse<CourseCommentModel>(json{{"allCount", 1}, {"likeCount", 1}, {"midCount", 0}}));
    auto comments = parse<CourseCommentModel>(
        json{{"allCount", 1}, {"likeCount", 1}, {"midCount", 0}, {"unlikeCount", 0}, {"items", {{{"content", "好"}}}}});
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->items().at(0)->content(), "好");

    // Inherited teacher fields become optional in the teacher's page.
    EXPECT_FALSE(parse<TeacherModel>(json{{"teaId", "1"}, {"teaName", "n"}}));
    auto info = parse<TeacherInfoModel>(json{{"description", "介绍"}});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->des(), "介绍");
    EXPECT_EQ(info->toDictionary()["description"], "介绍");

    auto image = parse<CourseImageModel>(json{{"original", "o"}, {"thumbnail", "t"}, {"imgType", 2}});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->thumb(), "t");
    auto copied = CourseImageModel::initWithImageModel(image);
    EXPECT_EQ(copied->original(), "o");
    EXPECT_EQ(copied->imgType(), 0);

    auto course = parse<CourseModel>(json{{"sketchId", "SK1"}, {"scheduleId", 1}, {"title", "t"}, {"teaId", "1"},
                                          {"teaName", "n"}, {"teaHeadImg", "h"}, {"stuId", "2"}, {"stuName", "s"},
                                          {"stuHeadImg", "h"}, {"beginDate", 1}, {"endDate", 2}, {"complate", 0},
                                          {"status", {{"step1", {{"stepNum", 1}}}, {"bad", 3}}}});
    ASSERT_TRUE(course);
    ASSERT_EQ(course->status().size(), 1u);
    EXPECT_EQ(course->status().at("step1")->stepNum(), 1u);
}

TEST(OtherEditionModels, WrittenParameters) {
    auto create = CreateOTMCourseParams::create();
    create->setDesc(std::string("课程介绍"));
    create->setImageObjs({CourseImageObj::initWithImageType(nullptr, 1)});
    json out = create->toDictionary();
    EXPECT_EQ(out["description"], "课程介绍");
    EXPECT_FALSE(out.contains("desc"));
    EXPECT_FALSE(out.contains("imageObjs"));
    EXPECT_EQ(out["courseType"], 0);

    auto stay = ClassTimeParam::create();
    stay->setCourseId(std::string("CR1"));
    stay->setStartTime(pf::Date{1700000000});
    stay->setClassTime(90000);
    out = stay->toDictionary();
    EXPECT_FALSE(out.contains("endTime"));
    EXPECT_TRUE(out["startTime"].is_string());
    EXPECT_EQ(out["classTime"], 90000);

    auto ts = parse<CommentModel>(json{{"ts", 1700000000000}});
    EXPECT_DOUBLE_EQ(ts->ts()->timeIntervalSince1970, 1700000000);
    EXPECT_FALSE(parse<CommentModel>(json{{"ts", 0}})->ts());
}

TEST(CourseStatusTransfer, CodesAndMaskSlots) {
    using H = CourseStatusTransferHelper;
    auto sentinel = ui::Image::imageWithBitmap(ui::Bitmap{1, 1, {0}});
    ASSERT_TRUE(sentinel);
    struct Case {
        const char* what;
        std::int64_t (*rule)(std::int64_t, std::int64_t, std::int64_t, H::ImageSlot);
        std::int64_t course, sale, order, code;
        bool masked;
    };
    const Case cases[] = {
        {"single wait-sale published", H::SingleCourseStatusSaleStatusOrderStatusImage, 2, 4, 0, 4, false},
        {"single sold out", H::SingleCourseStatusSaleStatusOrderStatusImage, 2, 3, 0, 5, true},
        {"single applied", H::SingleCourseStatusSaleStatusOrderStatusImage, 3, 5, 1, 10, true},
        {"single stopped", H::SingleCourseStatusSaleStatusOrderStatusImage, 2, 5, 0, 6, true},
        {"single cancelled", H::SingleCourseStatusSaleStatusOrderStatusImage, 2, 2, 0, 8, false},
        {"single on sale ended", H::SingleCourseStatusSaleStatusOrderStatusImage, 3, 0, 0, 3, false},
        {"single other order", H::SingleCourseStatusSaleStatusOrderStatusImage, 2, 0, 7, 0, false},
        {"multi cancelled", H::MultiCourseStatusSaleStatusOrderStatusImage, 2, 2, 0, 8, true},
        {"multi on sale", H::MultiCourseStatusSaleStatusOrderStatusImage, 4, 0, 0, 2, false},
        {"multi waiting", H::MultiCourseStatusSaleStatusOrderStatusImage, 4, 4, 0, 1, false},
        {"teacher on sale", H::TeacherCourseListStatusSaleStatusOrderStatusImage, 9, 1, 0, 7, false},
        {"teacher closed", H::TeacherCourseListStatusSaleStatusOrderStatusImage, 5, 0, 1, 9, false},
    };
    for (auto& c : cases) {
        auto slot = sentinel;
        EXPECT_EQ(c.rule(c.course, c.sale, c.order, &slot), c.code) << c.what;
        EXPECT_EQ(slot != sentinel, c.masked) << c.what;
        EXPECT_EQ(c.rule(c.course, c.sale, c.order, nullptr), c.code) << c.what;
    }
    EXPECT_EQ(H::CourseTypeCourseStatusSaleStatusOrderStatusImage(3, 2, 3, 0, nullptr), 0);
    EXPECT_EQ(H::CourseTypeCourseStatusSaleStatusOrderStatusImage(2, 2, 2, 0, nullptr), 8);
    EXPECT_EQ(H::CourseOTMStatusDescSaleStatus(2, 3), "课堂已发布");
    EXPECT_EQ(H::CourseOTMStatusDescSaleStatus(7, 3), "课堂已售罄");
    EXPECT_EQ(H::CourseOTMStatusDescSaleStatus(0, 9), "课堂状态异常");
}

}  // namespace
}  // namespace kvr
