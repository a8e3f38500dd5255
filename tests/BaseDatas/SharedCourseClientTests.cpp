// The shared course client: the one-to-many catalogue and management calls, the
// attendance call and the classroom services, against the loopback app server.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/ClassTimeParam.h"
#include "BaseDatas/Model/CommentListParam.h"
#include "BaseDatas/Model/CourseImageObj.h"
#include "BaseDatas/Model/CourseMngParam.h"
#include "BaseDatas/Model/CourseOTMDetailModel.h"
#include "BaseDatas/Model/CourseOTMParams.h"
#include "BaseDatas/Model/CourseOTMSyncInfoModel.h"
#include "BaseDatas/Model/CourseTimeModel.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/CoursewareParam.h"
#include "BaseDatas/Model/CreateOTMCourseParams.h"
#include "BaseDatas/Model/HotCourseOTMParams.h"
#include "BaseDatas/Model/MyOTMCourseParam.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/TeacherInfoModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Image.h"
#include "SharedCourseFixture.h"

namespace kvr::testing {
namespace {

using Courses = std::vector<std::shared_ptr<CourseOTMModel>>;
using SaleData = std::vector<std::shared_ptr<CourseOTMSyncInfoModel>>;

// Status 3 and sale status 4 are non-zero on purpose: a list call that clears them can be told
// from one that leaves them alone. Keys in extra are merged last and replace the defaults.
json course(const std::string& price, const json& extra = json::object()) {
    json c = {{"price", price}, {"status", 3}, {"saleStatus", 4}};
    c.update(extra);
    return c;
}

std::vector<std::string> pricesOf(const Courses& list) {
    std::vector<std::string> out;
    for (auto& c : list) out.push_back(c->price().value_or("<none>"));
    return out;
}

class SharedCourseClient : public SharedCourseFixture {
protected:
    // Starts one course list call and returns its recorder at once; the caller has to settle it
    // before reading. The callbacks hold the recorder by shared pointer, so a late reply still
    // finds it alive.
    std::shared_ptr<Heard<Courses>> stuList(std::int64_t isDync, std::shared_ptr<Heard<SaleData>> sale = nullptr,
                                                std::int64_t page = 1) {
        auto d = std::make_shared<Heard<Courses>>();
        auto param = CourseOTMParams::create();
        param->setIsDync(isDync);
        param->setPageNo(page);
        // Without a sale recorder the second callback stays null, which the client has to accept
        // even when isDync asks for sale data.
        ScheduleMoreModuleData::ListBlock<CourseOTMSyncInfoModel> second = nullptr;
        if (sale)
            second = [sale](const SaleData& list) {
                // Sale data is counted in a recorder of its own because it comes from a separate
                // request and can arrive after the list has settled.
                ++sale->successes;
                sale->value = list;
            };
        client_->requestOTMCourseWith(
            param, onStart(d),
            [d](const Courses& list) {
                ++d->successes;
                d->value = list;
            },
            second, onFailure(d));
        return d;
    }
};

// A price of "0" and an empty price both count as free. Level 1 also keeps the course at "99",
// while level 2, level 25 and a signed-out user lose it.
TEST_F(SharedCourseClient, CourseListKeepsOnlyFreeCoursesForLevelsWithoutTheFeature) {
    answer("stuList", {{"items", {course("0"), course(""), course("99")}}});
    struct Case {
        std::optional<std::int64_t> level;  // none: signed out
        std::vector<std::string> prices;
    } cases[] = {{2, {"0", ""}}, {1, {"0", "", "99"}}, {std::nullopt, {"0", ""}}, {25, {"0", ""}}};
    for (const auto& c : cases) {
        // Removing the user first gives the signed-out case a real absence of a user, not the one
        // left by the case before.
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        if (c.level) signIn()->setLevel(*c.level);
        auto d = stuList(1);
        ASSERT_TRUE(settle(d));
        EXPECT_EQ(d->starts, 1);
        // The value -99 is just a label in the failure message for the signed-out case.
        EXPECT_EQ(pricesOf(d->value), c.prices) << c.level.value_or(-99);
        // The course list clears the sale state it reports.
        for (auto& item : d->value) EXPECT_EQ(item->status() + static_cast<std::int64_t>(item->saleStatus()), 0);
    }
    // isDync was 1 in every case, so no sale-data request may have followed.
    EXPECT_TRUE(sent("stuListDync").empty());
}

// With level 2, "stuList" drops the paid course and clears the status, "hot" drops it but keeps
// status 3, and "teaList" keeps both the paid course and the status.
TEST_F(SharedCourseClient, EachCourseListAppliesItsOwnRules) {
    signIn()->setLevel(2);
    struct Case {
        const char* endpoint;
        std::vector<std::string> prices;
        std::int64_t status;  // of the free course as delivered
    } cases[] = {{"stuList", {"0"}, 0}, {"hot", {"0"}, 3}, {"teaList", {"0", "99"}, 3}};
    for (const auto& c : cases) {
        answer(c.endpoint, {{"items", {course("0"), course("99")}}});
        auto d = std::make_shared<Heard<Courses>>();
        auto into = [d](const Courses& list) {
            ++d->successes;
            d->value = list;
        };
        // The copy into a string makes the comparisons below compare text; on the raw pointers
        // they would compare addresses.
        const std::string endpoint = c.endpoint;
        if (endpoint == "stuList")
            client_->requestOTMCourseWith(CourseOTMParams::create(), nullptr, into, onFailure(d));
        else if (endpoint == "hot")
            client_->requestHotOTMCourseWith(HotCourseOTMParams::create(), nullptr, into, nullptr, onFailure(d));
        else
            client_->requestOTMCourseMngWith(CourseMngParam::create(), nullptr, into, onFailure(d));
        ASSERT_TRUE(settle(d)) << endpoint;
        EXPECT_EQ(pricesOf(d->value), c.prices) << endpoint;
        // Stops the test before the first element is read from an empty list.
        ASSERT_FALSE(d->value.empty());
        EXPECT_EQ(d->value[0]->status(), c.status) << endpoint;
    }
}

// The sale-data request depends on isDync being 2 and on courses being left after the level
// filter.
TEST_F(SharedCourseClient, SaleDataFollowsTheListOnlyWhenAsked) {
    signIn()->setLevel(1);
    answer("stuList", {{"items",
                        {course("0", {{"sketchId", "SK1001"},
                                      {"teachers", {{{"teaId", "10001"}, {"teaName", "王"}, {"teaHeadImg", "a"}},
                                                    {{"teaId", "10002"}, {"teaName", "陈"}, {"teaHeadImg", "b"}}}}}),
                         course("0")}}});
    // The string "broken" is not an object. Sale data skips such an element, unlike the course
    // list, where one bad element fails the whole reply.
    answer("stuListDync", {{"items", {{{"sketchId", "SK1001"}, {"payCount", 7}}, "broken"}}});

    auto once = stuList(1);
    ASSERT_TRUE(settle(once));
    // Runs whatever the list callback queued, so a follow-up request would have had its chance to
    // go out.
    pf::testing::drainMain();
    EXPECT_TRUE(sent("stuListDync").empty());

    auto sale = std::make_shared<Heard<SaleData>>();
    auto d = stuList(2, sale);
    ASSERT_TRUE(settle(d));
    ASSERT_TRUE(pf::testing::runUntil([&] { return sale->successes > 0; }, 10));
    // The two teacher ids are joined with a comma into one item next to the package id. The second
    // course has neither, so it adds no item.
    EXPECT_EQ(fieldsOf("stuListDync")["items"], (json{{{"teaId", "10001,10002"}, {"sketchId", "SK1001"}}}));
    ASSERT_EQ(sale->value.size(), 1u) << "an element that does not map is dropped";
    EXPECT_EQ(sale->value[0]->payCount(), 7);

    // Courses with neither teachers nor package ids: the request goes out without items.
    answer("stuList", {{"items", {course("0")}}});
    // No sale callback is passed here and the request still goes out, so isDync alone triggers it.
    auto bare = stuList(2);
    ASSERT_TRUE(settle(bare));
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent("stuListDync").size() == 2; }, 10));
    // Index 1 picks the second sale-data request. The key is left out altogether instead of being
    // sent as an empty array.
    EXPECT_FALSE(ownFieldsOf("stuListDync", 1).contains("items"));

    // Nothing left after the filter: no sale-data request.
    signIn()->setLevel(2);
    answer("stuList", {{"items", {course("99", {{"sketchId", "SK1002"}})}}});
    auto none = stuList(2);
    ASSERT_TRUE(settle(none));
    // An absent request cannot be waited for, so the loop runs half a second and the count must
    // still be 2.
    pf::testing::runFor(0.5);
    EXPECT_TRUE(none->value.empty());
    EXPECT_EQ(sent("stuListDync").size(), 2u);
}

// One valid course does not rescue the reply: the success callback stays silent and the parse
// message is delivered.
TEST_F(SharedCourseClient, AnElementThatDoesNotMapFailsTheWholeList) {
    answer("stuList", {{"items", {course("0"), "not an object"}}});
    auto d = stuList(2);
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d->successes, 0);
    EXPECT_EQ(d->failure, "数据解析失败");
    // Missing items is an empty list.
    answer("stuList", json::object());
    auto empty = stuList(1);
    ASSERT_TRUE(settle(empty));
    // A reply without "items" is a success with no courses, not a failure.
    EXPECT_EQ(empty->successes, 1);
    EXPECT_TRUE(empty->value.empty());
}

// Page 1 is requested first but its reply is held back until page 2 has been delivered. The older
// call must then end silently, with neither success nor failure.
TEST_F(SharedCourseClient, ALatePageNeverReplacesAFresherOne) {
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    route("course/stuList", [&](const SeenRequest& r) {
        if (r.fields.value("pageNo", 0) == 1) {
            std::unique_lock<std::mutex> lock(mutex);
            // The handler blocks here while the test goes on. The predicate makes it safe against
            // spurious wake-ups and against a release that came before the wait began.
            released.wait(lock, [&] { return release; });
            return Reply{200, ok({{"items", {course("1")}}})};
        }
        return Reply{200, ok({{"items", {course("0")}}})};
    });
    // Level 1 keeps paid courses, so the price "1" of the older page cannot vanish through the
    // filter and hide a wrong delivery.
    signIn()->setLevel(1);
    auto older = stuList(1, nullptr, 1);
    auto newer = stuList(1, nullptr, 2);
    ASSERT_TRUE(settle(newer));
    {
        // The flag changes under the same mutex the handler waits with; otherwise the notification
        // could fall between its check and its sleep.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent("stuList").size() == 2; }, 10));
    // Gives the released reply a full second to arrive, so a late delivery would show up in the
    // checks below.
    pf::testing::runFor(1);
    EXPECT_FALSE(older->done());
    EXPECT_EQ(pricesOf(newer->value), std::vector<std::string>{"0"});
}

// An ad as the edition's model maps it: "adId" required.
class SampleAdModel : public BaseModel {
public:
    // The schema is a function-local static, built on first use and shared by all instances.
    // "status" is marked optional while "adId" is not, so an ad without an id does not map.
    static const ModelSchema& schema() {
        using M = SampleAdModel;
        static const ModelSchema s =
            ModelSchema::of<M>("SampleAdModel", {{"adId", &M::adId_}, {"status", &M::status_, kOptional}});
        return s;
    }
    // Gives code that holds just a base pointer access to this type's mapping.
    const ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(OptText, adId, setAdId);
    KVR_PROPERTY(std::uint64_t, status, setStatus);
};

// Ad a2 falls out for its status 0 and the last element for its missing id, although its status is
// 1. The order of the remaining ads is kept.
TEST_F(SharedCourseClient, AdsOfStatusOneStay) {
    answer("adlist", {{"items", {{{"adId", "a1"}, {"status", 1}}, {{"adId", "a2"}, {"status", 0}},
                                 {{"adId", "a3"}, {"status", 1}}, {{"status", 1}}}}});
    auto d = std::make_shared<Heard<std::vector<std::string>>>();
    client_->requestAdvertisementWith(
        3, SampleAdModel::schema(), nullptr,
        [d](const std::vector<std::shared_ptr<BaseModel>>& ads) {
            ++d->successes;
            // The client builds the ads from the schema passed in and delivers base pointers, so
            // they are cast back before the id is read. The id is present because the schema
            // requires it.
            for (auto& ad : ads) d->value.push_back(*std::dynamic_pointer_cast<SampleAdModel>(ad)->adId());
        },
        onFailure(d));
    ASSERT_TRUE(settle(d));
    EXPECT_EQ(d->value, (std::vector<std::string>{"a1", "a3"}));
    EXPECT_EQ(ownFieldsOf("adlist"), (json{{"type", 3}}));
}

// Each reply is a successful one whose content lacks what the call needs, so the failure must come
// from the client's own check and not from the server's code.
TEST_F(SharedCourseClient, RepliesWithoutTheirDecidingKeyFail) {
    // Builds the success callback for the four calls that deliver a string. The entries that use
    // it capture it by reference, so it must be declared before the table and outlive it.
    auto text = [](std::shared_ptr<Heard<int>> d) {
        return [d](const std::string&) { ++d->successes; };
    };
    struct Case {
        const char* endpoint;
        json bizData;
        std::function<void(ScheduleMoreModuleData&, std::shared_ptr<Heard<int>>)> call;
    } cases[] = {
        {"teacherInfo", {{"teaId", ""}, {"teaName", "王"}, {"teaHeadImg", "a"}},
         [](auto& c, auto d) {
             // An empty "teaId" counts as missing, even though the name and picture are there.
             c.requestTeacherInfoWithTeacherId("10001", nullptr, [d](auto&) { ++d->successes; }, onFailure(d));
         }},
        {"publish", {{"result", 1}}, [&](auto& c, auto d) { c.publishCourseWithID("SK1", nullptr, text(d), onFailure(d)); }},
        {"unpublish", json::object(),
         [&](auto& c, auto d) { c.cancelPublishCourseWithID("SK1", nullptr, text(d), onFailure(d)); }},
        {"delete", json::object(), [&](auto& c, auto d) { c.deleteCourseWithID("SK1", nullptr, text(d), onFailure(d)); }},
        {"saveClassroom", json::object(),
         [&](auto& c, auto d) { c.saveClassRoomIdCourseId("room", "CR1", nullptr, text(d), onFailure(d)); }},
        {"queryClassroom", {{"status", 1}},
         [](auto& c, auto d) {
             // The status is present but "classroomId" is not, and without a room the call has
             // nothing to deliver.
             c.requestRoomIDWithWithSketchIdCourseId("SK1", "CR1", nullptr,
                                                     [d](auto&, auto, auto) { ++d->successes; }, onFailure(d));
         }},
        {"classStatistics", json::object(),
         [](auto& c, auto d) {
             c.requestSaveClassTime(ClassTimeParam::create(), nullptr, [d](auto&) { ++d->successes; }, onFailure(d));
         }},
        {"commentList", {{"items", json::array()}},
         [](auto& c, auto d) {
             // An items array is not enough here; a later test shows that the four counts without
             // items do succeed.
             c.requestCommentList(CommentListParam::create(), nullptr, [d](auto&) { ++d->successes; }, onFailure(d));
         }},
        {"teacherFollow", nullptr,
         [](auto& c, auto d) {
             // The content is null. An empty object would be accepted, as the next test shows.
             c.requestFollowTeacherWithTeacherIdIsFollow("10001", true, nullptr, [d](auto&) { ++d->successes; },
                                                         onFailure(d));
         }},
        {"detail", nullptr,
         [](auto& c, auto d) {
             c.getCourseDetailBySketchIdCourseType("SK1", 1, nullptr, [d](auto&) { ++d->successes; }, onFailure(d));
         }},
    };
    for (const auto& c : cases) {
        answer(c.endpoint, c.bizData);
        auto d = std::make_shared<Heard<int>>();
        c.call(*client_, d);
        ASSERT_TRUE(settle(d)) << c.endpoint;
        EXPECT_EQ(d->successes, 0) << c.endpoint;
        // The course detail is mapped to a model and reports the parse message; the other
        // endpoints report the general read error.
        EXPECT_EQ(d->failure, std::string(c.endpoint) == "detail" ? "数据解析失败" : "读取数据异常") << c.endpoint;
    }
}

TEST_F(SharedCourseClient, FieldsOfTheCatalogueCalls) {
    answer("teacherFollow", json::object());
    auto follow = std::make_shared<Heard<std::optional<std::string>>>();
    // Starting from "unset" proves that the callback really wrote the empty value, since a fresh
    // optional would be empty anyway.
    follow->value = "unset";
    client_->requestFollowTeacherWithTeacherIdIsFollow(
        "10001", false, onStart(follow),
        [follow](const std::optional<std::string>& alert) {
            ++follow->successes;
            follow->value = alert;
        },
        onFailure(follow));
    ASSERT_TRUE(settle(follow));
    EXPECT_EQ(follow->value, std::nullopt);
    // The boolean goes out as a number: false becomes 0.
    EXPECT_EQ(ownFieldsOf("teacherFollow"), (json{{"teacherId", "10001"}, {"follow", 0}}));

    answer("queryClassroom", {{"classroomId", "room-9"}, {"saleStatus", "4"}});
    auto room = std::make_shared<Heard<std::tuple<std::string, std::int64_t, std::int64_t>>>();
    client_->requestRoomIDWithWithSketchIdCourseId(
        "SK1001", "CR1001", nullptr,
        [room](const std::string& id, std::int64_t status, std::int64_t sale) {
            ++room->successes;
            room->value = {id, status, sale};
        },
        onFailure(room));
    ASSERT_TRUE(settle(room));
    // The reply has no "status", which becomes 0, and its "saleStatus" is the string "4", which is
    // converted to the number 4.
    EXPECT_EQ(room->value, std::make_tuple(std::string("room-9"), std::int64_t(0), std::int64_t(4)));
    EXPECT_EQ(ownFieldsOf("queryClassroom"),
              (json{{"sketchId", "SK1001"}, {"courseId", "CR1001"}, {"sign", BaseModuleData::getSingKeyValue()}}));

    // Just the course and the start time are set. The unset end time and class time are still
    // sent, as 0, and the signature is added by the client.
    auto entry = ClassTimeParam::create();
    entry->setCourseId("CR1001");
    entry->setStartTime(pf::Date{1797328800.0});
    answer("classStatistics", {{"result", true}});
    auto stats = std::make_shared<Heard<json>>();
    client_->requestSaveClassTime(entry, nullptr, [stats](const json& r) { ++stats->successes, stats->value = r; },
                                  onFailure(stats));
    ASSERT_TRUE(settle(stats));
    EXPECT_EQ(stats->value, true);
    json statsFields = ownFieldsOf("classStatistics");
    EXPECT_EQ(statsFields["endTime"], 0);
    EXPECT_EQ(statsFields["classTime"], 0);
    EXPECT_EQ(statsFields["sign"], BaseModuleData::getSingKeyValue());

    // An empty items array is a valid answer for the user's own courses.
    answer("my", {{"items", json::array()}});
    answer("commentList", {{"allCount", 0}, {"likeCount", 0}, {"midCount", 0}, {"unlikeCount", 0}});
    auto mine = std::make_shared<Heard<int>>();
    client_->requestMyCourseWithParams(MyOTMCourseParam::create(), nullptr, [mine](auto&) { ++mine->successes; },
                                       onFailure(mine));
    auto comments = std::make_shared<Heard<int>>();
    client_->requestCommentList(CommentListParam::create(), nullptr, [comments](auto&) { ++comments->successes; },
                                onFailure(comments));
    ASSERT_TRUE(settle(mine) && settle(comments));
    EXPECT_EQ(mine->successes + comments->successes, 2);
    // An untouched parameter object still sends "dt", with the value 0.
    EXPECT_EQ(fieldsOf("my")["dt"], 0);
    EXPECT_EQ(fieldsOf("commentList")["dt"], 0);

    answer("detail", {{"name", "Algebra"}, {"teachers", json::array()}});
    auto detail = std::make_shared<Heard<std::shared_ptr<CourseOTMDetailModel>>>();
    // With no package id the key is left out of the request rather than sent as null, so
    // "courseType" is its only own field.
    client_->getCourseDetailBySketchIdCourseType(
        std::nullopt, 0, nullptr, [detail](auto& m) { ++detail->successes, detail->value = m; }, onFailure(detail));
    ASSERT_TRUE(settle(detail));
    ASSERT_TRUE(detail->value);
    // The model's courseName is read from the key "name".
    EXPECT_EQ(detail->value->courseName(), "Algebra");
    EXPECT_EQ(ownFieldsOf("detail"), (json{{"courseType", 0}}));
}

// Pictures are uploaded one after another, and the course is created only once the last one is
// through. One failed upload ends the whole call without a creation request.
TEST_F(SharedCourseClient, CourseCreationUploadsPicturesFirst) {
    signIn("u1", 1);
    // Route handlers run apart from the test's own thread, so the counter they share with it is
    // atomic.
    std::atomic<int> uploads{0};
    route("rest/v1/uploadFile", [&](const SeenRequest&) {
        const int n = ++uploads;
        // Just the second upload is refused. The others put their number into the address, which
        // lets the checks below match pictures to uploads.
        if (n == 2) return Reply{200, replyJson("3000000", nullptr, "full")};
        json file = {{"fileName", "a.jpg"}, {"fileSize", 3}, {"fileType", "jpg"},
                     {"fileUrl", "http://v/" + std::to_string(n)}, {"userId", "u1"}};
        return Reply{200, replyJson("0000000", json{{"file", file}})};
    });
    answer("add", {{"sketchId", "SK9"}});
    auto params = CreateOTMCourseParams::create();
    params->setName("Algebra");

    auto plain = std::make_shared<Heard<std::string>>();
    client_->createCourseWithParams(params, onStart(plain), [plain](auto& id) { ++plain->successes, plain->value = id; },
                                    onFailure(plain));
    // Checked before settling, so the start callback has to run during the call itself.
    EXPECT_EQ(plain->starts, 1);
    ASSERT_TRUE(settle(plain));
    EXPECT_EQ(plain->value, "SK9");
    EXPECT_EQ(uploads.load(), 0);
    // Without pictures neither the wire name "images" nor the property name "imageObjs" may appear
    // in the request.
    EXPECT_FALSE(fieldsOf("add").contains("images"));
    EXPECT_FALSE(fieldsOf("add").contains("imageObjs"));

    ui::Bitmap bitmap;
    bitmap.width = bitmap.height = 4;
    // Sixteen pixels fill the 4 by 4 bitmap; the vector must match width times height.
    bitmap.pixels.assign(16, 0xFF336699u);
    auto image = ui::Image::imageWithBitmap(bitmap);
    CreateOTMCourseParams::ImageObjs objs;
    for (int i = 0; i < 3; ++i) {
        auto obj = CourseImageObj::initWithImageType(image, 2);
        // The positions 0, 1 and 2 are set by hand and have to come back unchanged in the request.
        obj->setImgOrder(i);
        objs.push_back(obj);
    }
    params->setImageObjs(objs);
    auto failing = std::make_shared<Heard<std::string>>();
    client_->createCourseWithParams(params, nullptr, [failing](auto&) { ++failing->successes; }, onFailure(failing));
    ASSERT_TRUE(settle(failing));
    EXPECT_EQ(failing->failure, "上传图片失败");
    // The first upload succeeds, the second is refused and the third never starts, so the counter
    // stops at 2. The single "add" request is the one from the call without pictures.
    EXPECT_EQ(uploads.load(), 2) << "the third picture is not uploaded";
    EXPECT_EQ(sent("add").size(), 1u);

    // All uploads succeed: the pictures travel as "images" with their kind and position.
    uploads = 2;
    auto full = std::make_shared<Heard<std::string>>();
    client_->createCourseWithParams(params, nullptr, [full](auto&) { ++full->successes; }, onFailure(full));
    ASSERT_TRUE(settle(full));
    // Index 1 is the second "add" request, because the failed call never sent one.
    json images = fieldsOf("add", 1)["images"];
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[2]["original"], "http://v/5");
    EXPECT_EQ(images[2]["imgType"], 2);
    EXPECT_EQ(images[2]["imgOrder"], 2);

    answer("add", json::object());
    auto noId = std::make_shared<Heard<std::string>>();
    // Clearing the pictures sends this call straight to the creation request, so the failure can
    // only come from the reply's missing "sketchId".
    params->setImageObjs({});
    client_->createCourseWithParams(params, nullptr, [noId](auto&) { ++noId->successes; }, onFailure(noId));
    ASSERT_TRUE(settle(noId));
    EXPECT_EQ(noId->failure, "读取数据异常");
}

// ---- Classroom services ----

TEST_F(SharedCourseClient, ClassStateAndSignedClassroomCalls) {
    const std::string sign = BaseModuleData::getSingKeyValue();
    answer("classStatus", {{"result", false}});
    auto state = std::make_shared<Heard<json>>();
    client_->requestCommintClassStateStates("CR1001", 2, nullptr, [state](auto& r) { ++state->successes, state->value = r; },
                                            onFailure(state));
    ASSERT_TRUE(settle(state));
    // A result of false is still a result: the call succeeds and passes it on. Just a missing
    // "result" key, as in the next reply, makes it fail.
    EXPECT_EQ(state->value, false);
    EXPECT_EQ(ownFieldsOf("classStatus"), (json{{"courseId", "CR1001"}, {"status", 2}}));
    answer("classStatus", json::object());
    auto empty = std::make_shared<Heard<json>>();
    client_->requestCommintClassStateStates("CR1001", 1, nullptr, [empty](auto&) { ++empty->successes; },
                                            onFailure(empty));
    ASSERT_TRUE(settle(empty));
    EXPECT_EQ(empty->failure, "读取数据异常");

    // For the courseware list an empty object is a success, in contrast to the class state call
    // above.
    answer("coursewares", json::object());
    auto param = CoursewareParam::create();
    param->setCourseId("CR1001");
    param->setPageNo(1);
    param->setPageSize(10000);
    auto wares = std::make_shared<Heard<int>>();
    client_->requestCourseWareWithParam(param, nullptr, [wares](auto&) { ++wares->successes; }, onFailure(wares));
    answer("classtime", {{"startTime", "2026-12-15 18:00:00.000"}});
    auto times = std::make_shared<Heard<std::shared_ptr<CourseTimeModel>>>();
    client_->requestCourseTimeWithCourseId(
        "CR1001", nullptr, [times](auto& time) { ++times->successes, times->value = time; }, onFailure(times));
    answer("meetingNotice", {{"content", "带好课本"}});
    auto notice = std::make_shared<Heard<json>>();
    client_->requestCourseNoticeWithCourseId("CR1001", nullptr,
                                             [notice](auto& d) { ++notice->successes, notice->value = d; },
                                             onFailure(notice));
    // The three calls go to different endpoints and are in flight together, so they can be settled
    // in turn whichever replies first.
    ASSERT_TRUE(settle(wares) && settle(times) && settle(notice));
    EXPECT_EQ(wares->successes, 1);
    // A class still running: its time has a start and nothing else.
    EXPECT_EQ(times->successes, 1) << times->failure;
    ASSERT_TRUE(times->value);
    EXPECT_TRUE(times->value->startTime());
    EXPECT_FALSE(times->value->endTime());
    EXPECT_FALSE(times->value->sysTime());
    EXPECT_EQ(notice->value["content"], "带好课本");
    // These three requests carry the signature, whereas the class state request above went out
    // without one.
    EXPECT_EQ(ownFieldsOf("coursewares"),
              (json{{"courseId", "CR1001"}, {"pageNo", 1}, {"pageSize", 10000}, {"sign", sign}}));
    EXPECT_EQ(ownFieldsOf("classtime"), (json{{"courseId", "CR1001"}, {"sign", sign}}));
    EXPECT_EQ(ownFieldsOf("meetingNotice"), (json{{"courseId", "CR1001"}, {"sign", sign}}));
}

// Both calls hand over the status as a number first and the raw result second, so one capturing
// helper serves them.
TEST_F(SharedCourseClient, AnnouncementAndMuteReportDeliverStatusThenResult) {
    using StatusResult = std::pair<std::int64_t, json>;
    auto capture = [](std::shared_ptr<Heard<StatusResult>> d) {
        return [d](std::int64_t status, const json& result) {
            ++d->successes;
            d->value = {status, result};
        };
    };
    answer("sendMeetingNotice", {{"status", "1"}, {"result", "ok"}});
    auto sendNotice = std::make_shared<Heard<StatusResult>>();
    client_->sendCourseNoticeWithCourseIdContent("CR1001", "带好课本", nullptr, capture(sendNotice),
                                                 onFailure(sendNotice));
    ASSERT_TRUE(settle(sendNotice));
    // The status arrives as the string "1" and is delivered as the integer 1.
    EXPECT_EQ(sendNotice->value, StatusResult(1, "ok"));
    EXPECT_EQ(ownFieldsOf("sendMeetingNotice"), (json{{"courseId", "CR1001"}, {"content", "带好课本"}}));

    // Type 2 needs a list of users, and without one or with an empty one the call returns
    // silently. Type 1 goes out in any case shown here and drops the list it was given.
    answer("disableSendMsg", json::object());
    struct Case {
        std::int64_t type;
        std::optional<std::string> users;
        json fields;  // null: nothing is sent and no callback runs
    } cases[] = {
        {2, std::nullopt, nullptr},
        {2, "", nullptr},
        {2, "12,15", {{"courseId", "CR1001"}, {"type", 2}, {"disableUsers", "12,15"}}},
        {1, "12", {{"courseId", "CR1001"}, {"type", 1}}},
    };
    // Counts the requests sent so far and doubles as the index of the next one, so it is raised
    // only after the case's fields were read.
    std::size_t expectedRequests = 0;
    for (const auto& c : cases) {
        auto d = std::make_shared<Heard<StatusResult>>();
        client_->requestDisableSendMsgWithCourseIDTypeDisableUsers("CR1001", c.type, c.users, onStart(d), capture(d),
                                                                  onFailure(d));
        if (c.fields.is_null()) {
            // No callback will ever come for these cases, so settling would time out; a short run
            // of the loop shows that nothing was sent.
            pf::testing::runFor(0.3);
            EXPECT_EQ(d->starts, 0);
            EXPECT_FALSE(d->done());
            EXPECT_EQ(sent("disableSendMsg").size(), expectedRequests);
            continue;
        }
        EXPECT_EQ(d->starts, 1);
        ASSERT_TRUE(settle(d));
        // An empty reply still succeeds, with status 0 and a null result.
        EXPECT_EQ(d->value, StatusResult(0, nullptr));
        EXPECT_EQ(ownFieldsOf("disableSendMsg", expectedRequests++), c.fields) << c.type;
    }
}

// Success needs both keys. If "status" is missing, the text in "result" becomes the failure
// message; if "result" is missing, the general read error is used.
TEST_F(SharedCourseClient, QuizRepliesNeedResultAndStatus) {
    struct Case {
        json bizData;
        bool succeeds;
        std::string message;
    } cases[] = {
        {{{"status", 0}, {"result", "published"}}, true, ""},
        {{{"result", "quiz closed"}}, false, "quiz closed"},
        {{{"status", 1}}, false, "读取数据异常"},
    };
    auto param = CourseVideoModel::create();  // any mapped parameter travels as its dictionary
    param->setCourseId("CR1001");
    for (const auto& c : cases) {
        // Publishing and reporting follow the same rules, so every reply is tried on both.
        for (const char* endpoint : {"postTest", "reportTest"}) {
            answer(endpoint, c.bizData);
            auto d = std::make_shared<Heard<json>>();
            auto success = [d](const json& r) { ++d->successes, d->value = r; };
            if (std::string(endpoint) == "postTest")
                client_->requestPublishTestWithParam(param, nullptr, success, onFailure(d));
            else
                client_->requsetRoportTestResultWithParam(param, nullptr, success, onFailure(d));
            ASSERT_TRUE(settle(d));
            EXPECT_EQ(d->successes == 1, c.succeeds) << endpoint << c.bizData;
            if (c.succeeds) {
                EXPECT_EQ(d->value, c.bizData["result"]);
            } else {
                EXPECT_EQ(d->failure, c.message) << endpoint;
            }
        }
    }
    EXPECT_EQ(ownFieldsOf("postTest")["courseId"], "CR1001");
}

TEST_F(SharedCourseClient, VideoRecordCarriesTheCallersLessonAndUrl) {
    // Freezes the clock, so the creation date stamped on the record can be compared exactly.
    pf::testing::VirtualClockScope clock(1797328800.0);
    signIn("40001", 1);
    answer("downloadVideo", json::object());
    auto d = std::make_shared<Heard<std::shared_ptr<CourseVideoModel>>>();
    client_->reqeustCourseVideoInfoWithCourseIdVideoUrl("CR1001", "http://v/1.mp4", nullptr,
                                                        [d](auto& m) { ++d->successes, d->value = m; }, onFailure(d));
    ASSERT_TRUE(settle(d));
    ASSERT_TRUE(d->value);
    // The reply is an empty object, so the course, address, user and date in the record come from
    // the client. The user id joins id and role: "40001" and 1 give "40001_1".
    EXPECT_EQ(d->value->courseId(), "CR1001");
    EXPECT_EQ(d->value->videoURL(), "http://v/1.mp4");
    EXPECT_EQ(d->value->userId(), "40001_1");
    ASSERT_TRUE(d->value->createDate());
    EXPECT_DOUBLE_EQ(d->value->createDate()->timeIntervalSince1970, 1797328800.0);
    EXPECT_EQ(ownFieldsOf("downloadVideo"), (json{{"courseId", "CR1001"}}));

    // Null content fails to map, whereas the empty object above was enough for a record.
    route("course/downloadVideo", ok(nullptr));
    auto none = std::make_shared<Heard<int>>();
    client_->reqeustCourseVideoInfoWithCourseIdVideoUrl("CR1001", "", nullptr, [none](auto&) { ++none->successes; },
                                                        onFailure(none));
    ASSERT_TRUE(settle(none));
    EXPECT_EQ(none->failure, "数据解析失败");
}

// The steps run in a fixed order: fetch the play information, request the video record, store its
// row, deliver the files. A failure in the first step must stop the rest.
TEST_F(SharedCourseClient, OfflinePreparationStoresTheVideoRowAndDeliversTheFiles) {
    signIn("40001", 1);
    ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithRoleDb(VNTGlobal::sharedVNTGlobal()->userModel()));
    answer("downloadVideo", {{"title", "CR1001"}});
    std::string playInfoFailure;
    // Replaces the play information request. The failure text is captured by reference, so
    // changing the variable between calls switches the stub from failing to succeeding.
    ScheduleMoreModuleData::setPlayInfoRequester(
        [&](const std::string& courseId, auto success, FailureBlock failure) {
            if (!playInfoFailure.empty()) {
                // Callbacks are queued on the main queue, as a real reply would be, and not run
                // inside the request. The text is copied because the variable is cleared later.
                pf::DispatchQueue::main()->async([failure, text = playInfoFailure] { failure(text); });
                return;
            }
            auto info = BaseModel::modelWithJson<AgoraPlayInfoModel>(json{
                {"courseDataUrl", {{{"url", "http://f/voice.aac"}, {"type", 7}, {"size", 300}},
                           {{"url", "http://f/1.png"}, {"type", 1}, {"pageId", 1}, {"size", 100}}}}});
            ASSERT_TRUE(info);
            // The JSON carries no course id, so it is set before saving; the files are stored
            // before success is reported, so they are there when the client goes on.
            info->setCourseId(courseId);
            PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(info);
            pf::DispatchQueue::main()->async([success, info] { success(info); });
        });

    playInfoFailure = "网络错误";
    auto failed = std::make_shared<Heard<int>>();
    client_->requestOfflinePlaybackFilesWithCourseIdSuccessFailure("CR1001", [failed](auto&) { ++failed->successes; },
                                                                  onFailure(failed));
    ASSERT_TRUE(settle(failed));
    EXPECT_EQ(failed->failure, "网络错误");
    // The failed play information ended the call before any video request was made.
    EXPECT_TRUE(sent("downloadVideo").empty());

    playInfoFailure.clear();
    auto d = std::make_shared<Heard<std::vector<std::shared_ptr<PlaybackFileModel>>>>();
    client_->requestOfflinePlaybackFilesWithCourseIdSuccessFailure(
        "CR1001", [d](auto& files) { ++d->successes, d->value = files; }, onFailure(d));
    ASSERT_TRUE(settle(d));
    ASSERT_EQ(d->successes, 1) << d->failure;
    EXPECT_EQ(d->value.size(), 2u);
    EXPECT_EQ(ownFieldsOf("downloadVideo"), (json{{"courseId", "CR1001"}}));
    auto row = CourseVideoDataAdapter::getCourseVideoModelByCourseId("CR1001");
    ASSERT_TRUE(row);
    // The address comes from the stored voice file, although the request for the record was made
    // without one.
    EXPECT_EQ(row->videoURL(), "http://f/voice.aac") << "the voice file, not the empty address sent";
    // The size is the sum over both files: 300 for the voice and 100 for the picture.
    EXPECT_EQ(row->size(), 400);
    EXPECT_EQ(row->title(), "CR1001");
}

// The values around the two accepted ones are tried as well, including -1 and 3, so a range check
// from 2 to 4 would not pass.
TEST_F(SharedCourseClient, OnlyTwoAndFourEnterTheClassroom) {
    for (std::int64_t v : {-1, 0, 1, 2, 3, 4, 5}) EXPECT_EQ(client_->canEnterTheClassRoom(v), v == 2 || v == 4) << v;
}

}  // namespace
}  // namespace kvr::testing
