// The edition's course client against a loopback app server: request fields and
// signatures, the parse rules of every reply, the package table written by the
// package list, dropped late pages, and the replay-file records of recorded lessons.

#include <condition_variable>
#include <future>
#include <optional>

#include "BaseDatas/ClientFixture.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/PullParams.h"
#include "BaseDatas/Model/SyncPlayBackParam.h"
#include "BaseDatas/Module/BaseModuleData.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "TAVDatas/Dao/SketchTAVModelDao.h"
#include "TAVDatas/Model/AdminQueryCourseParam.h"
#include "TAVDatas/Model/AppointmentParam.h"
#include "TAVDatas/Model/AppointmentSucModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/DynamicKeyModel.h"
#include "TAVDatas/Model/DynamicKeyParam.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

// The message for a reply that arrived but could not be read. The cases compare it exactly, which
// tells it from a failure sent by the server.
constexpr const char* kCourseParseFailed = "数据解析失败";

// Holds the shared course client and two helpers that turn its callback requests for lessons and
// packages into plain calls returning the list.
class CourseClient : public ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        // Without this check a skipped or broken base SetUp would go on to fetch the client.
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = TAVScheduleModuleData::sharedTAVScheduleModuleData();
    }

    // Waits for the lesson list and returns it. A failure is recorded as a test error and an empty
    // list is returned, so callers still check the size.
    std::vector<std::shared_ptr<CourseTAVModel>> stay(const std::shared_ptr<PullParams>& params) {
        std::vector<std::shared_ptr<CourseTAVModel>> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            client_->requestRecentCourseListParamsStartSuccessFailure(params, nullptr, deliver, fail);
        });
        // The message is evaluated only when the expectation fails, so the optional is not
        // dereferenced while it is empty.
        EXPECT_FALSE(failure) << *failure;
        return got;
    }

    // As stay, but for packages, and with a side effect: the reply also goes into the package
    // table, where page 1 replaces the rows and later pages add to them.
    std::vector<std::shared_ptr<SketchTAVModel>> all(const std::shared_ptr<PullParams>& params) {
        std::vector<std::shared_ptr<SketchTAVModel>> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            client_->requestAllSketchListWithParamStartSuccessFailure(params, nullptr, deliver, fail);
        });
        EXPECT_FALSE(failure) << *failure;
        return got;
    }

    // A new parameter object for each call, so changing one does not touch a request made with
    // another.
    static std::shared_ptr<PullParams> page(std::int64_t pageNo, std::int64_t size = 10) {
        auto p = PullParams::create();
        p->setPageNo(pageNo);
        p->setPageSize(size);
        return p;
    }

    std::shared_ptr<TAVScheduleModuleData> client_;
};

TEST_F(CourseClient, SingleInstanceAndCoursePaths) {
    EXPECT_EQ(client_, TAVScheduleModuleData::sharedTAVScheduleModuleData());
    // create() gives null, so the shared accessor is the way to get the client.
    EXPECT_EQ(TAVScheduleModuleData::create(), nullptr);
    EXPECT_EQ(client_->getRequstPath("stay"), "course/stay");
}

// An unusable list element is dropped alone; the others keep the order of the reply, and missing
// fields read as empty or 0.
TEST_F(CourseClient, RecentLessonsSendPagingDropUnusableElementsAndKeepOrder) {
    answer("course/stay", {{"items", json::array({{{"courseId", "CR2"}, {"title", "B"}, {"status", 2}},
                                                  7,
                                                  {{"courseId", "CR1"}, {"startTime", 1797328800123.0}}})}});
    auto lessons = stay(page(1, 10));
    ASSERT_EQ(lessons.size(), 2u);
    EXPECT_EQ(lessons[0]->courseId(), "CR2");
    EXPECT_EQ(lessons[0]->status(), 2);
    EXPECT_FALSE(lessons[0]->startTime());
    EXPECT_EQ(lessons[1]->courseId(), "CR1");
    ASSERT_TRUE(lessons[1]->startTime());
    // The server counts milliseconds: 1797328800123 becomes 1797328800.123 seconds, with the
    // fraction kept.
    EXPECT_DOUBLE_EQ(lessons[1]->startTime()->timeIntervalSince1970, 1797328800.123);
    EXPECT_EQ(lessons[1]->evaluateStatus(), 0);

    auto sent = seenAt("course/stay");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields["pageNo"], 1);
    EXPECT_EQ(sent[0].fields["pageSize"], 10);
    // This request goes out without a signature, unlike the lesson detail request.
    EXPECT_FALSE(sent[0].fields.contains("sign"));

    // No list at all is an empty list, not a failure.
    answer("course/stay", json::object());
    EXPECT_TRUE(stay(page(1)).empty());
}

TEST_F(CourseClient, StartRunsAtOnceBeforeAnythingIsSent) {
    int starts = 0;
    // A value that cannot pass for the expected 0, so the check fails if start never ran.
    std::size_t sentAtStart = 99;
    bool done = false;
    client_->requestRecentCourseListParamsStartSuccessFailure(
        page(1),
        [&] {
            ++starts;
            sentAtStart = seenAt("course/stay").size();
        },
        [&](const auto&) { done = true; }, nullptr);
    // Checked right after the call returns and before any waiting, which shows that start ran
    // inside the call.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(sentAtStart, 0u);
    // The callbacks refer to local variables, so the reply is awaited before the test returns.
    ASSERT_TRUE(waitFor([&] { return done; }));
}

TEST_F(CourseClient, DayOrPackageLessonsSendOnlyWhatIsGiven) {
    struct Case {
        std::optional<std::string> sketchId;
        std::optional<pf::Date> date;
        json expected;
    };
    // Either filter may be missing, and then its field is missing too. The date goes out in
    // milliseconds: 1797328800.5 seconds are sent as 1797328800500.
    const Case cases[] = {
        {std::nullopt, std::nullopt, json::object()},
        {"SK1", std::nullopt, {{"sketchId", "SK1"}}},
        {std::nullopt, pf::Date{1797328800.5}, {{"date", 1797328800500.0}}},
    };
    for (const auto& c : cases) {
        answer("course/detailList", {{"items", json::array({{{"courseId", "CR9"}}})}});
        std::size_t count = 0;
        auto failure = await([&](auto done, auto fail) {
            client_->requestCourseListWithSketchIdDateTimeStartSuccessFailure(
                c.sketchId, c.date, nullptr,
                [&count, done](const auto& list) {
                    // Stored before done(), which ends the wait for this request.
                    count = list.size();
                    done();
                },
                fail);
        });
        EXPECT_FALSE(failure);
        EXPECT_EQ(count, 1u);
        json fields = seenAt("course/detailList").back().fields;
        for (const char* key : {"sketchId", "date"}) {
            // Presence is compared before the value, so a field sent without being asked for is
            // caught as well.
            ASSERT_EQ(fields.contains(key), c.expected.contains(key)) << key << " in " << fields.dump();
            if (c.expected.contains(key)) {
                EXPECT_EQ(fields[key], c.expected[key]);
            }
        }
        EXPECT_FALSE(fields.contains("sign"));
    }
}

TEST_F(CourseClient, LessonDetailIsSignedAndNeedsADataObject) {
    struct Case {
        json bizData;
        bool succeeds;
    };
    // An empty object is enough for a lesson with default values, while null and an array are not
    // objects and fail.
    const Case cases[] = {{nullptr, false}, {json::object(), true}, {json::array({1}), false}};
    for (const auto& c : cases) {
        answer("course/courseDetail", c.bizData);
        std::shared_ptr<CourseTAVModel> lesson;
        auto failure = awaitValue(lesson, [&](auto deliver, auto fail) {
            client_->requestCourseDetailWithCourseIdStartSuccessFailure("CR1001", nullptr, deliver, fail);
        });
        if (c.succeeds) {
            ASSERT_TRUE(lesson) << c.bizData.dump();
            EXPECT_EQ(lesson->status(), 0);
            EXPECT_EQ(lesson->classroomStatus(), 0);
            // The asked id is not filled in when the reply lacks it; the package detail request
            // behaves differently there.
            EXPECT_FALSE(lesson->courseId());
        } else {
            EXPECT_EQ(failure, std::optional<std::string>(kCourseParseFailed)) << c.bizData.dump();
        }
        json fields = seenAt("course/courseDetail").back().fields;
        EXPECT_EQ(fields["courseId"], "CR1001");
        // Checked for the failing replies too, since the request was signed before its answer was
        // known.
        EXPECT_EQ(fields["sign"], BaseModuleData::getSingKeyValue());
    }
}

// The same moment is given once in seconds and once in milliseconds, and both must read as the
// same date: 1797328800 and 1797328800000.
TEST_F(CourseClient, CalendarReadsSecondsAndMillisecondsAlike) {
    answer("course/calander", {{"dates", json::array({1797328800, 1797328800000.0, "x", nullptr})}});
    std::vector<pf::Date> dates;
    auto failure = awaitValue(dates, [&](auto deliver, auto fail) {
        client_->requestCalanderWithMonthStartSuccessFailure(pf::Date{1797328800}, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure);
    // Only a lower bound: what becomes of "x" and null is left open, as long as the two usable
    // dates come first.
    ASSERT_GE(dates.size(), 2u);
    EXPECT_DOUBLE_EQ(dates[0].timeIntervalSince1970, dates[1].timeIntervalSince1970);
    json fields = seenAt("course/calander").back().fields;
    // The month is sent in milliseconds although replies may use either unit.
    EXPECT_EQ(fields["month"], 1797328800000.0);
    EXPECT_FALSE(fields.contains("sign"));
}

// A page whose reply comes after a newer request of the same list is dropped.
TEST_F(CourseClient, LateReplyOfAnOlderListRequestIsDropped) {
    // Holds back the answer to page 1 until the test lets it go. The shared future is copied into
    // the handler, so it can be waited on in any call.
    auto release = std::make_shared<std::promise<void>>();
    auto released = release->get_future().share();
    route("course/all", [released](const SeenRequest& r) {
        // Only page 1 waits here. Page 2 has to be answered meanwhile, which is what makes the
        // older reply the late one.
        if (r.fields.value("pageNo", 0) == 1) {
            released.wait();
            return Reply{200, replyJson("0000000", {{"items", json::array({{{"sketchId", "OLD"}}})}})};
        }
        return Reply{200, replyJson("0000000", {{"items", json::array({{{"sketchId", "NEW"}}})}})};
    });
    std::vector<std::string> delivered;
    int failures = 0;
    auto record = [&](const auto& list) {
        for (auto& s : list) delivered.push_back(*s->sketchId());
    };
    client_->requestAllSketchListWithParamStartSuccessFailure(page(1, 20), nullptr, record,
                                                              [&](const std::string&) { ++failures; });
    // Page 1 must have reached the server before page 2 is requested, otherwise it would not be
    // certain which request is the older.
    ASSERT_TRUE(waitFor([&] { return seenAt("course/all").size() == 1; }));
    client_->requestAllSketchListWithParamStartSuccessFailure(page(2, 20), nullptr, record,
                                                              [&](const std::string&) { ++failures; });
    // NEW arrives while page 1 is still held back, so the newer request does not wait for the
    // older one.
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 1; }));
    release->set_value();
    // A dropped reply calls nothing that could be waited for, so the late answer is given some
    // time to arrive and be handled.
    pf::testing::runFor(0.5);
    ASSERT_TRUE(waitFor([&] { return seenAt("course/all").size() == 2; }));
    pf::testing::drainMain();
    EXPECT_EQ(delivered, std::vector<std::string>{"NEW"});
    // Dropped means silent: the older request reports neither success nor failure.
    EXPECT_EQ(failures, 0);
    // The dropped page 1 did not empty and refill the table either.
    auto stored = TAVScheduleModuleData::loadSketchListFromDb();
    // Page 2 only adds rows. Had the late page 1 been handled, it would have cleared NEW and left
    // OLD.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->sketchId(), "NEW");
}

// Both requests use the same endpoint but ask for different lists, so the newer one must not cause
// the older to be dropped, as it does for two pages of one list.
TEST_F(CourseClient, PackageLessonsAndDayLessonsInFlightBothArrive) {
    auto release = std::make_shared<std::promise<void>>();
    auto released = release->get_future().share();
    route("course/detailList", [released](const SeenRequest& r) {
        // The package's list is answered last.
        if (r.fields.contains("sketchId")) {
            released.wait();
            return Reply{200, replyJson("0000000", {{"items", json::array({{{"courseId", "PKG"}}})}})};
        }
        return Reply{200, replyJson("0000000", {{"items", json::array({{{"courseId", "DAY"}}})}})};
    });
    std::vector<std::string> delivered;
    auto record = [&](const auto& list) {
        for (auto& c : list) delivered.push_back(c->courseId().value_or(""));
    };
    int failures = 0;
    auto fail = [&](const std::string&) { ++failures; };
    client_->requestCourseListWithSketchIdDateTimeStartSuccessFailure(std::string("S1"), std::nullopt, nullptr,
                                                                      record, fail);
    // Makes sure the package request is the older one and is already held at the server.
    ASSERT_TRUE(waitFor([&] { return seenAt("course/detailList").size() == 1; }));
    client_->requestCourseListWithSketchIdDateTimeStartSuccessFailure(std::nullopt, pf::Date::dateWithTimeIntervalSince1970(1700000000),
                                                                      nullptr, record, fail);
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 1; }));
    // Let go only after the day's lessons were delivered, which fixes the order expected below.
    release->set_value();
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 2; }));
    EXPECT_EQ(delivered, (std::vector<std::string>{"DAY", "PKG"}));
    EXPECT_EQ(failures, 0);
}

// Follows the package table through a series of pages. Each step starts from the rows the one
// before it left, so the steps cannot be reordered.
TEST_F(CourseClient, PackageListPageOneReplacesTheTableLaterPagesOnlyAdd) {
    answer("course/all", {{"items", json::array({{{"sketchId", "SK1"}, {"title", "first"}},
                                                 {{"sketchId", "SK2"}, {"status", 3}, {"courseCount", 10},
                                                  {"pastCourseCount", 6}},
                                                 {{"sketchId", "SK3"}, {"status", 2}, {"courseCount", 10},
                                                  {"pastCourseCount", 6}}})}});
    // SK2 and SK3 have the same counts, 6 of 10, and differ in status, so any difference in
    // courseCount comes from the status alone.
    auto first = all(page(1, 20));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[1]->courseCount(), 6);  // closed: progress reads complete
    // Status 2 keeps the planned 10, while SK2 with status 3 reads its 6 past lessons as the
    // total.
    EXPECT_EQ(first[2]->courseCount(), 10);
    EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 3u);

    // Page 2 repeats SK1 with a new title: the caller sees it, the table keeps the old one.
    answer("course/all", {{"items", json::array({{{"sketchId", "SK1"}, {"title", "renamed"}}, {{"sketchId", "SK4"}}})}});
    auto second = all(page(2, 20));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->title(), "renamed");
    auto stored = TAVScheduleModuleData::loadSketchListFromDb();
    // SK1 to SK3 from page 1 and SK4 from page 2; the repeated SK1 adds no second row.
    EXPECT_EQ(stored.size(), 4u);
    for (auto& s : stored) {
        if (s->sketchId() == "SK1") {
            EXPECT_EQ(s->title(), "first");
        }
    }

    // The page that was sent decides, even when the caller resets its parameter meanwhile.
    auto params = page(3, 20);
    answer("course/all", {{"items", json::array()}});
    bool done = false;
    client_->requestAllSketchListWithParamStartSuccessFailure(params, nullptr, [&](const auto&) { done = true; },
                                                              nullptr);
    // Changed after the call but before the reply. If the reply handler read the page from this
    // object, the empty answer would count as page 1 and clear the table.
    params->setPageNo(1);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 4u);

    // An empty page 1 empties the table, also when the caller passed no success block.
    done = false;
    client_->requestAllSketchListWithParamStartSuccessFailure(page(1, 20), nullptr, nullptr,
                                                              [&](const std::string&) { done = true; });
    // No success block was passed, so the table itself is watched. Here done stands for a failure
    // and has to stay false.
    ASSERT_TRUE(waitFor([] { return TAVScheduleModuleData::loadSketchListFromDb().empty(); }));
    EXPECT_FALSE(done);
}

// Page 1 normally replaces the rows, so a refused page 1 must not clear them before its reply is
// known to be good.
TEST_F(CourseClient, FailedPackageListLeavesTheTable) {
    answer("course/all", {{"items", json::array({{{"sketchId", "SK1"}}})}});
    // Fills the table with the one row that has to survive.
    all(page(1));
    route("course/all", replyJson("2000001", nullptr, "拒绝"));
    auto failure = await([&](auto done, auto fail) {
        client_->requestAllSketchListWithParamStartSuccessFailure(page(1), nullptr, [done](const auto&) { done(); },
                                                                  fail);
    });
    EXPECT_TRUE(failure);
    EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 1u);
}

// The staff search returns packages as the normal list does, but must leave the user's own package
// table alone.
TEST_F(CourseClient, StaffSearchSendsDefaultsAndStoresNothing) {
    answer("course/adminAll", {{"items", json::array({{{"sketchId", "SK7"}, {"status", 4}, {"courseCount", 8},
                                                       {"pastCourseCount", 8}}})}});
    auto params = AdminQueryCourseParam::create();
    params->setPageNo(1);
    params->setPageSize(20);
    std::vector<std::shared_ptr<SketchTAVModel>> got;
    auto failure = awaitValue(got, [&](auto deliver, auto fail) {
        client_->requestAdminAllSketchListWithParamStartSuccessFailure(params, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure);
    ASSERT_EQ(got.size(), 1u);
    json fields = seenAt("course/adminAll").back().fields;
    // Subject, grade and type were not set. They are sent as "0", "0" and -1, whereas an unset
    // keyword is left out.
    EXPECT_EQ(fields["subjectId"], "0");
    EXPECT_EQ(fields["gradeId"], "0");
    EXPECT_EQ(fields["sketchType"], -1);
    EXPECT_FALSE(fields.contains("keyword"));
    // One package was delivered above, so an empty table shows that it was not stored.
    EXPECT_TRUE(TAVScheduleModuleData::loadSketchListFromDb().empty());
}

// The reply has no sketchId, so the id that was asked for is put into the model.
TEST_F(CourseClient, PackageDetailKeepsTheAskedIdAndAppliesTheClosingRule) {
    answer("course/detail", {{"title", "数学"}, {"status", 4}, {"courseCount", 10}, {"pastCourseCount", 7}});
    std::shared_ptr<SketchTAVModel> sketch;
    auto failure = awaitValue(sketch, [&](auto deliver, auto fail) {
        client_->requestSketchDetailWithSketchIdStartSuccessFailure("SK1001", nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure);
    EXPECT_EQ(sketch->sketchId(), "SK1001");
    // Status 4 follows the same rule as status 3 in the list: 7 past lessons of 10 read as a total
    // of 7.
    EXPECT_EQ(sketch->courseCount(), 7);
    EXPECT_EQ(seenAt("course/detail").back().fields["sketchId"], "SK1001");
}

// Three requests that each deliver the value of a single reply key. They share one set of checks
// through a function that starts the request.
TEST_F(CourseClient, OneKeyRepliesFailOnlyWhenTheKeyIsMissing) {
    struct Case {
        const char* endpoint;
        const char* key;
        // The lambdas below take the callbacks as auto, so each fits this one type although they
        // call different methods.
        std::function<void(TAVScheduleModuleData&, TAVScheduleModuleData::ValueBlock, FailureBlock)> run;
    };
    const Case cases[] = {
        {"course/viewChangeStatus", "changeStatusText",
         [](auto& c, auto ok, auto fail) {
             c.requestChangeSketchStatusWithSketchIdStartSuccessFailure("SK1", nullptr, ok, fail);
         }},
        {"course/remind", "alert",
         [](auto& c, auto ok, auto fail) {
             c.requestRemindAssSchedulingWithSketchIdStartSuccessFailure("SK1", nullptr, ok, fail);
         }},
        {"course/postEvaluate", "alert",
         [](auto& c, auto ok, auto fail) { c.commitEvaluateWithContentStartSuccessFailure(nullptr, nullptr, ok, fail); }},
    };
    for (const auto& c : cases) {
        // A null value is a valid answer and is passed on as null; only a missing key counts as an
        // error.
        for (const json& value : {json("文本"), json(nullptr)}) {
            answer(c.endpoint, {{c.key, value}});
            // Starts with a text that neither case delivers, so a delivered null can be told from
            // no delivery.
            json got = "unset";
            auto failure = awaitValue(got, [&](auto deliver, auto fail) { c.run(*client_, deliver, fail); });
            EXPECT_FALSE(failure) << c.endpoint;
            EXPECT_EQ(got, value) << c.endpoint;
        }
        // The reply is an object with data in it, just not the key this request needs.
        answer(c.endpoint, {{"other", 1}});
        auto failure = await([&](auto done, auto fail) { c.run(*client_, [done](const json&) { done(); }, fail); });
        EXPECT_EQ(failure, std::optional<std::string>(kCourseParseFailed)) << c.endpoint;
    }
}

// All three reply keys are required. The first answer lacks assistantWX and fails, though the
// other two are there.
TEST_F(CourseClient, BookingNeedsEveryReplyKey) {
    auto param = AppointmentParam::create();
    param->setStudentName("张小明");
    param->setPhone("13800000004");
    answer("course/appointment", {{"tips", "t"}, {"notice", "n"}});
    auto failure = await([&](auto done, auto fail) {
        client_->requestAppointmentCourseWithParamStartSuccessFailure(param, nullptr, [done](const auto&) { done(); },
                                                                      fail);
    });
    EXPECT_EQ(failure, std::optional<std::string>(kCourseParseFailed));
    json fields = seenAt("course/appointment").back().fields;
    // The request was sent in full even though its reply could not be used; the unset grade is
    // left out of it.
    EXPECT_EQ(fields["studentName"], "张小明");
    EXPECT_FALSE(fields.contains("gradeId"));

    answer("course/appointment", {{"tips", "t"}, {"notice", "n"}, {"assistantWX", "wx"}});
    std::shared_ptr<AppointmentSucModel> reply;
    failure = awaitValue(reply, [&](auto deliver, auto fail) {
        client_->requestAppointmentCourseWithParamStartSuccessFailure(param, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure);
    EXPECT_EQ(reply->assistantWX(), "wx");
}

// For a user signed in with 1 nothing happens at all: no request and none of the three callbacks.
// Callers must not wait for an answer in that case.
TEST_F(CourseClient, BookingTestIsOnlyForStudents) {
    answer("course/isAppointment", {{"isAppointment", 1}});
    signIn("10001", 1);
    // One counter for start, success and failure, since none of them may be called.
    int calls = 0;
    client_->requestUserIsAppointmentStartSuccessFailure([&] { ++calls; }, [&](const json&) { ++calls; },
                                                         [&](const std::string&) { ++calls; });
    // Waits a moment so that a request or callback that comes late would still be noticed.
    pf::testing::runFor(0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(seenAt("course/isAppointment").empty());

    // With 4 the same call goes through and hands over the bare value of the key, 1.
    signIn("40001", 4);
    json got;
    auto failure = awaitValue(got, [&](auto deliver, auto fail) {
        client_->requestUserIsAppointmentStartSuccessFailure(nullptr, deliver, fail);
    });
    EXPECT_FALSE(failure);
    EXPECT_EQ(got, 1);
}

TEST_F(CourseClient, EntryRuleRefusesOnlyCancelledAndFinishedLessons) {
    // Only 3 and 4 are refused. A status beyond the listed ones, such as 5, lets the user in.
    const std::pair<std::int64_t, bool> cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, true}};
    for (auto [status, admitted] : cases)
        EXPECT_EQ(TAVScheduleModuleData::isCanComeCourseWithTAVCourseStatus(status), admitted) << status;
}

// The id only has to be present and is handed over as it came, be it text, null or a number. The
// state falls back to 0.
TEST_F(CourseClient, ClassroomQueryReadsIdAndState) {
    struct Case {
        json bizData;
        bool succeeds;
        std::int64_t status;
    };
    const Case cases[] = {
        {{{"classroomId", "room_1"}}, true, 0},
        {{{"classroomId", nullptr}, {"status", 4}}, true, 4},
        {{{"classroomId", 77}, {"status", "2"}}, true, 2},
        {{{"status", 2}}, false, 0},
    };
    for (const auto& c : cases) {
        answer("course/queryClassroom", c.bizData);
        std::optional<std::int64_t> status;
        json roomId;
        auto failure = await([&](auto done, auto fail) {
            client_->requestTAVRoomIDWithWithCourseIdStartSuccessFailure(
                "CR1004", nullptr,
                [&, done](const json& id, std::int64_t s) {
                    roomId = id;
                    status = s;
                    // Called last, after both values are stored, because it ends the wait.
                    done();
                },
                fail);
        });
        if (c.succeeds) {
            EXPECT_EQ(status, c.status) << c.bizData.dump();
            // Compared with the raw JSON value, so a conversion of the id to text would fail.
            // Reading the key is valid here because each succeeding case contains it.
            EXPECT_EQ(roomId, c.bizData["classroomId"]);
        } else {
            EXPECT_EQ(failure, std::optional<std::string>(kCourseParseFailed));
        }
        // Holds for the failing case as well, since the signature belongs to the request.
        EXPECT_EQ(seenAt("course/queryClassroom").back().fields["sign"], BaseModuleData::getSingKeyValue());
    }
}

// The keys are secrets of a session. Besides the parse rule, this guards the rule that they must
// not be written to the log.
TEST_F(CourseClient, DynamicKeysNeedAllThreeAndNeverReachTheLog) {
    auto param = DynamicKeyParam::create();
    param->setAgoraUId(640001);
    param->setAccount("40001_4_640001");

    // Two of the three keys are not enough; without recordingKey the whole reply fails.
    answer("course/getdynamickey", {{"signalingKey", "sig-secret"}, {"channelKey", "chan-secret"}});
    auto failure = await([&](auto done, auto fail) {
        client_->requestAgoraDynamicKeyStartSuccessFailure(param, nullptr, [done](const auto&) { done(); }, fail);
    });
    EXPECT_EQ(failure, std::optional<std::string>(kCourseParseFailed));

    answer("course/getdynamickey",
           {{"signalingKey", "sig-secret"}, {"channelKey", "chan-secret"}, {"recordingKey", "rec-secret"}});
    std::shared_ptr<DynamicKeyModel> keys;
    failure = awaitValue(keys, [&](auto deliver, auto fail) {
        client_->requestAgoraDynamicKeyStartSuccessFailure(param, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure);
    EXPECT_EQ(keys->recordingKey(), "rec-secret");

    json fields = seenAt("course/getdynamickey").back().fields;
    EXPECT_EQ(fields["agoraUId"], 640001);
    EXPECT_EQ(fields["account"], "40001_4_640001");
    // No course was set on the parameter, so its field is left out.
    EXPECT_FALSE(fields.contains("courseId"));
    EXPECT_EQ(fields["sign"], BaseModuleData::getSingKeyValue());
    // Runs after both replies, so it covers the log rows of the failed request as well as those of
    // the good one. A row that breaks the rule is printed with the failure.
    for (auto& row : logs())
        for (const char* secret : {"sig-secret", "chan-secret", "rec-secret"})
            EXPECT_EQ(row.text.find(secret), std::string::npos) << row.text;
}

// One reply feeds three things: the sorted list in the model, the values derived from it, and the
// stored file records.
TEST_F(CourseClient, PlayInfoSortsByPageStoresRecordsAndDerivesAddresses) {
    answer("course/getPlayInfo",
           {{"courseName", "一元一次方程"},
            {"courseDataUrl", json::array({{{"type", 1}, {"url", ""}, {"pageId", 3}, {"size", 10}},
                                           {{"type", 1}, {"url", "http://cdn.test/p/1.png"}, {"pageId", 1}, {"size", 20}},
                                           {{"type", 3}, {"url", "http://cdn.test/p/doodle2"}, {"pageId", 2},
                                            {"size", 30}}})}});
    std::shared_ptr<AgoraPlayInfoModel> info;
    auto failure = awaitValue(info, [&](auto deliver, auto fail) {
        client_->requestAgoraPlayinfoWithCourseIdStartSuccessFailure("CR1001", nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure);
    // Taken from the request; the reply does not name the course.
    EXPECT_EQ(info->courseId(), "CR1001");
    ASSERT_EQ(info->courseDataUrlList().size(), 3u);
    // The pages arrive as 3, 1, 2 and are delivered in ascending order.
    EXPECT_EQ(info->courseDataUrlList()[0]->pageId(), 1);
    EXPECT_EQ(info->courseDataUrlList()[1]->pageId(), 2);
    EXPECT_EQ(info->courseDataUrlList()[2]->pageId(), 3);
    // Page 3 has the same type but an empty address; the cover is the picture of page 1.
    EXPECT_EQ(info->getCoverUrl(), "http://cdn.test/p/1.png");
    EXPECT_FALSE(info->getAudioWebUrl());
    // 10 + 20 + 30: the item without an address counts towards the size although it gets no
    // record.
    EXPECT_EQ(info->playbackFilesTotalSize(), 60);

    // Items with an address became records; the empty one did not.
    auto records = PlaybackFileModule::getModelListWithCourseId("CR1001");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->fileName(), "1.png");
    // The picture keeps the last part of its address, 1.png, but the type 3 file is named after
    // its page and not after "doodle2" in the address.
    EXPECT_EQ(records[1]->fileName(), "doodle_body_2");

    answer("course/getPlayInfo", nullptr);
    failure = await([&](auto done, auto fail) {
        client_->requestAgoraPlayinfoWithCourseIdStartSuccessFailure("CR1001", nullptr, [done](const auto&) { done(); },
                                                                     fail);
    });
    EXPECT_EQ(failure, std::optional<std::string>(kCourseParseFailed));
}

// Asks the same endpoint as the play info but only answers yes or no, and an unreadable reply
// means no instead of a failure.
TEST_F(CourseClient, UploadTestLooksForRecordingFilesOnly) {
    struct Case {
        json bizData;
        bool uploaded;
    };
    // Of the types tried here only 8 counts as a recording; 1 and 7 do not. A list that is a text
    // and a null data object both give false.
    const Case cases[] = {
        {{{"courseDataUrl", json::array({{{"type", 8}, {"url", "v"}}})}}, true},
        {{{"courseDataUrl", json::array({{{"type", 1}, {"url", "a"}}, {{"type", 7}, {"url", "b"}}})}}, false},
        {{{"courseDataUrl", "broken"}}, false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        answer("course/getPlayInfo", c.bizData);
        // Optional, so that a delivered false differs from no answer.
        std::optional<bool> got;
        auto failure = awaitValue(got, [&](auto deliver, auto fail) {
            client_->isUploadedPlaybackFilesWithCourseIdSuccessFailure("CR1002", deliver, fail);
        });
        EXPECT_FALSE(failure);
        EXPECT_EQ(got, c.uploaded) << c.bizData.dump();
    }
    // The replies did contain files with addresses, yet this request must not create records for
    // them.
    EXPECT_TRUE(PlaybackFileModule::getModelListWithCourseId("CR1002").empty());
}

TEST_F(CourseClient, BoardPhotoGetsItsPageAndARecord) {
    struct Case {
        json picCount;
        std::uint64_t courseWare;
        std::uint64_t page;
    };
    // The page counts from 0 and follows the courseware: 2 photos and 5 courseware pages give 2 +
    // 5 - 1 = 6, and 1 with 0 gives 0. For 0 and 0 the result stays 0 and does not go below it.
    const Case cases[] = {{1, 0, 0}, {2, 5, 6}, {0, 0, 0}};
    for (const auto& c : cases) {
        answer("course/sync", {{"picCount", c.picCount}});
        std::optional<std::uint64_t> page;
        auto failure = awaitValue(page, [&](auto deliver, auto fail) {
            client_->requestSyncPicToServerPicUrlCourseWareCountStartSuccessFailure(
                "CR1004", "photos/board/a1.png", c.courseWare, nullptr, deliver, fail);
        });
        EXPECT_FALSE(failure);
        EXPECT_EQ(page, c.page) << c.picCount << "+" << c.courseWare;
    }
    // Reads the request of the last case; course and picture were the same in all three.
    json fields = seenAt("course/sync").back().fields;
    EXPECT_EQ(fields["courseId"], "CR1004");
    EXPECT_EQ(fields["picUrl"], "photos/board/a1.png");
    // The loop above made several calls for this course, so the record of the second case is
    // searched for. Its name comes from page 6 and not from a1.png in the address.
    bool named = false;
    for (auto& r : PlaybackFileModule::getModelListWithCourseId("CR1004"))
        if (r->fileName() == "6.png" && r->type() == 2 && r->pageId() == 6) named = true;
    EXPECT_TRUE(named);

    // No count, or one whose page would pass the 64-bit limits, is a broken reply.
    const std::pair<json, std::uint64_t> broken[] = {
        {nullptr, 0},
        {json(9223372036854775807LL), 5},
        {json(-9223372036854775807LL - 1), 0},
        {json("9223372036854775807"), 2},
        {json(1), 18446744073709551615ULL},
    };
    // With count + courseware - 1 the largest signed value and 5 end 4 above the limit, the same
    // value as text and 2 end one above it, and the smallest with 0 ends one below the lower
    // limit. In the last pair 1 + 18446744073709551615 already exceeds 64 bits.
    for (const auto& c : broken) {
        // Null in the table stands for a reply without the key, not for a key holding null.
        answer("course/sync", c.first.is_null() ? json::object() : json{{"picCount", c.first}});
        auto failure = await([&](auto done, auto fail) {
            client_->requestSyncPicToServerPicUrlCourseWareCountStartSuccessFailure(
                "CR1004", "p.png", c.second, nullptr, [done](std::uint64_t) { done(); }, fail);
        });
        EXPECT_EQ(failure, std::optional<std::string>(kCourseParseFailed)) << c.first << "+" << c.second;
    }
}

// The caller only learns that the report was accepted, so a null data object, an error for most
// requests here, is a success.
TEST_F(CourseClient, UploadReportSendsItsFilesAndIgnoresTheReply) {
    auto param = SyncPlayBackParam::create();
    param->setCourseId("CR1002");
    auto item = AgoraPlayInfoItemModel::create();
    item->setType(8);
    item->setUrl("http://files.test/ver");
    // The page of this item is left unset on purpose of the last check: it must be sent as 0 and
    // not be left out.
    param->setCourseDataUrl({item});
    answer("course/syncPlaybackUrl", nullptr);
    std::optional<std::string> got;
    auto failure = awaitValue(got, [&](auto deliver, auto fail) {
        client_->syncAgoraPlayBackUrlWithParamStartSuccessFailure(param, nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure);
    // The delivered text is empty; the optional would hold nothing if success had not been called.
    EXPECT_EQ(got, "");
    json fields = seenAt("course/syncPlaybackUrl").back().fields;
    EXPECT_EQ(fields["courseId"], "CR1002");
    EXPECT_EQ(fields["courseDataUrl"][0]["type"], 8);
    EXPECT_EQ(fields["courseDataUrl"][0]["pageId"], 0);
}

}  // namespace
}  // namespace kvr::testing
