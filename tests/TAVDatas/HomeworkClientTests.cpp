// The homework client against a loopback app server: list, detail, the answer upload
// with its pictures, the teacher's confirmations and the state menu.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "BaseDatas/Awaiting.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "BaseDatas/NetworkFixture.h"
#include "Platform/UI/Image.h"
#include "TAVDatas/Model/AnswerItemModel.h"
#include "TAVDatas/Model/CheckAnswerParam.h"
#include "TAVDatas/Model/HomeWorkDetailModel.h"
#include "TAVDatas/Model/HomeWorkModel.h"
#include "TAVDatas/Model/HomeWorkParam.h"
#include "TAVDatas/Model/UploadAnswerParam.h"
#include "TAVDatas/Model/UploadPicRemarkParam.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"

namespace kvr::testing {
namespace {

// Each test sets the server's reply for a path, calls the client and then checks two sides: what
// the callbacks delivered and which fields the server recorded. Setting a path again replaces its
// reply, which lets one test run through several answers.
class HomeworkClient : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        // A skip or fatal failure in the base setup returns only from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        client_ = TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData();
    }

    // Without the optional out-parameter a failure goes unreported and shows only as an empty
    // list, so tests that care about the difference pass it.
    std::vector<std::shared_ptr<HomeWorkModel>> list(const std::shared_ptr<HomeWorkParam>& param,
                                                     std::optional<std::string>* failure = nullptr) {
        std::vector<std::shared_ptr<HomeWorkModel>> got;
        auto failed = awaitValue(got, [&](auto deliver, auto fail) {
            client_->requestMyHomeWorkListStartSuccessFailure(param, nullptr, deliver, fail);
        });
        // Written on success too, so a text left from an earlier call is cleared.
        if (failure) *failure = failed;
        return got;
    }

    // Builds the upload reply for one stored picture. Only the address varies, since that is the
    // part the answer upload carries on.
    static std::string storedFile(const std::string& url) {
        return replyJson("0000000", json{{"file", {{"fileName", "a.jpg"},
                                                   {"fileSize", 3},
                                                   {"fileType", "jpg"},
                                                   {"fileUrl", url},
                                                   {"userId", "u1"}}}});
    }

    std::shared_ptr<TAVHomeWorkModuleData> client_;
};

// The first half checks which items survive mapping, the second what the filters look like on the
// wire. The list is lenient: a broken item costs only itself, and a reply without data counts as
// an empty page.
TEST_F(HomeworkClient, ListSendsFiltersAndKeepsTheItemsThatMap) {
    signIn("40001", 4);
    struct Case {
        const char* name;
        json bizData;
        std::vector<std::string> ids;
    };
    const json good1 = {{"homeworkId", "H1"}, {"title", "方程"}, {"homeworkType", 2}, {"dt", 1797328800000}};
    // This item has no title, type or date and must still be kept, because only the id is
    // required.
    const json good2 = {{"homeworkId", "H2"}, {"teaName", "王建国"}};
    std::vector<Case> cases = {
        {"no items key", json::object(), {}},
        {"empty items", {{"items", json::array()}}, {}},
        {"item without id is left out", {{"items", {good1, {{"title", "x"}}, good2}}}, {"H1", "H2"}},
        {"null id is left out", {{"items", {{{"homeworkId", nullptr}}, good2}}}, {"H2"}},
        {"no data object", nullptr, {}},
    };
    // Of the three items in the third case the middle one has no id, so H1 and H2 remain in their
    // order. No case may report a failure, which is checked apart from the ids because an empty
    // list alone would not prove success.
    for (const auto& c : cases) {
        route("homework/list", replyJson("0000000", c.bizData.is_null() ? json() : c.bizData));
        std::optional<std::string> failure;
        auto got = list(HomeWorkParam::create(), &failure);
        EXPECT_FALSE(failure) << c.name;
        std::vector<std::string> ids;
        for (auto& h : got) ids.push_back(h->homeworkId().value_or(""));
        EXPECT_EQ(ids, c.ids) << c.name;
    }

    // The fields of an unfiltered first page, then of a filtered one.
    auto sent = seenAt("homework/list").front().fields;
    // The first recorded request came from an untouched parameter object, so these are the
    // defaults. The two ids go out as the string "0" and the type as the number 0, and the
    // comparison tells strings from numbers.
    EXPECT_EQ(sent["subjectId"], "0");
    EXPECT_EQ(sent["gradeId"], "0");
    EXPECT_EQ(sent["homeworkType"], 0);

    auto param = HomeWorkParam::create();
    param->setPageNo(2);
    param->setPageSize(20);
    // Two spaces count as blank, just like a filter that was never set.
    param->setSubjectId(std::string("  "));
    param->setGradeId(std::string("G7"));
    param->setHomeworkType(3);
    list(param);
    sent = seenAt("homework/list").back().fields;
    EXPECT_EQ(sent["pageNo"], 2);
    EXPECT_EQ(sent["pageSize"], 20);
    EXPECT_EQ(sent["subjectId"], "0") << "a blank filter is all subjects";
    EXPECT_EQ(sent["gradeId"], "G7");
    EXPECT_EQ(sent["homeworkType"], 3);
    // The replacement also shows in the caller's parameter object, not only in the request.
    EXPECT_EQ(param->subjectId(), "0");
}

// Page 1 is held back on the server until page 2 has been delivered. When its answer finally
// arrives it is out of date, and neither of its callbacks may run.
TEST_F(HomeworkClient, ALatePageOfAnOlderListRequestIsDropped) {
    signIn("40001", 4);
    // The handler has to block while the test carries on, so the release flag is shared between
    // threads and needs this lock.
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    route("homework/list", [&](const SeenRequest& r) {
        // A request without a page number reads as 0 and is not held back.
        const std::int64_t page = r.fields.value("pageNo", std::int64_t(0));
        if (page == 1) {
            std::unique_lock<std::mutex> lock(mutex);
            // The condition is checked before sleeping and after each wake-up, so neither an early
            // notification nor a spurious wake-up can upset the order.
            released.wait(lock, [&] { return release; });
        }
        return Reply{200, replyJson("0000000", {{"items", {{{"homeworkId", "H-page" + std::to_string(page)}}}}})};
    });
    // Successes and failures both land here, so a dropped request that reported a failure would be
    // noticed as well.
    std::vector<std::string> delivered;
    auto ask = [&](std::int64_t page) {
        auto param = HomeWorkParam::create();
        param->setPageNo(page);
        // The request handle is returned so that the test can later tell when the older request
        // has really finished.
        return client_->requestMyHomeWorkListStartSuccessFailure(
            param, nullptr,
            [&](const std::vector<std::shared_ptr<HomeWorkModel>>& l) {
                for (auto& h : l) delivered.push_back(h->homeworkId().value_or(""));
            },
            [&](const std::string& m) { delivered.push_back("failed: " + m); });
    };
    auto older = ask(1);
    // Page 1 must have reached the server before page 2 is asked for; otherwise the order of the
    // two requests would not be certain.
    ASSERT_TRUE(waitFor([&] { return seenAt("homework/list").size() == 1; }));
    ask(2);
    ASSERT_TRUE(waitFor([&] { return !delivered.empty(); }));
    {
        // The flag changes under the lock, so the handler cannot check it, miss the change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    released.notify_all();
    ASSERT_TRUE(waitFor([&] { return older->isFinished(); }));
    // The older request has finished, but a callback might still be queued. Running the main queue
    // empty shows that the page was dropped and is not merely late.
    pf::testing::drainMain();
    EXPECT_EQ(delivered, std::vector<std::string>{"H-page2"});
}

TEST_F(HomeworkClient, ListMapsTheFieldsOfAnItem) {
    signIn("40001", 4);
    // The brace depth matters: a list made up of name and value pairs becomes a JSON object, and
    // the extra pair of braces around it makes the array with one item.
    route("homework/list",
          replyJson("0000000", {{"items",
                                 {{{"homeworkId", "H1"},
                                   {"teaName", "王建国"},
                                   {"stuName", "张小明"},
                                   {"gradeName", "七年级"},
                                   {"subjectName", "数学"},
                                   {"title", "一元一次方程"},
                                   {"subTitle", "练习一"},
                                   {"homeworkType", 3},
                                   {"dt", 1797328800000}}}}}));
    auto got = list(HomeWorkParam::create());
    ASSERT_EQ(got.size(), 1u);
    const auto& h = *got[0];
    EXPECT_EQ(h.teaName(), "王建国");
    EXPECT_EQ(h.stuName(), "张小明");
    EXPECT_EQ(h.gradeName(), "七年级");
    EXPECT_EQ(h.subjectName(), "数学");
    EXPECT_EQ(h.title(), "一元一次方程");
    EXPECT_EQ(h.subTitle(), "练习一");
    EXPECT_EQ(h.homeworkType(), 3);
    ASSERT_TRUE(h.dt());
    // The server sends milliseconds and the date holds seconds: 1797328800000 / 1000 = 1797328800.
    EXPECT_DOUBLE_EQ(h.dt()->timeIntervalSince1970, 1797328800.0);
}

// The three answers cover the choice of the picture to show: A1 has a remark, A2 a blank one, and
// A3 has none but sends its own showPicUrl. The second half shows that a detail is strict where
// the list is lenient.
TEST_F(HomeworkClient, DetailMapsAnswersAndPicturesOrFailsAsAWhole) {
    signIn("40001", 4);
    const json detail = {
        {"title", "方程"},
        {"homeworks", {{{"picId", "P1"}, {"picUrl", "http://img/p1.jpg"}, {"picDesc", "第一题"}}}},
        {"answers",
         {{{"id", "A1"}, {"picUrl", "http://img/a1.jpg"}, {"remarkPicUrl", "http://img/r1.jpg"}, {"checked", 1}},
          {{"id", "A2"}, {"picUrl", "http://img/a2.jpg"}, {"remarkPicUrl", " \n "}, {"checked", 2}},
          {{"id", "A3"}, {"picUrl", "http://img/a3.jpg"}, {"showPicUrl", "http://elsewhere"}}}}};
    route("homework/detail", replyJson("0000000", detail));
    std::shared_ptr<HomeWorkDetailModel> got;
    auto failure = awaitValue(got, [&](auto deliver, auto fail) {
        client_->requestHomeWorkDetailWithIdStartSuccessFailure("H1", nullptr, deliver, fail);
    });
    ASSERT_FALSE(failure) << *failure;
    ASSERT_TRUE(got);
    // The whole object is compared, so an additional field of the request's own would fail as
    // well.
    EXPECT_EQ(ownFields(seenAt("homework/detail").at(0).fields), json({{"homeworkId", "H1"}}));
    EXPECT_FALSE(got->homeworkId()) << "the detail's id is optional";
    ASSERT_EQ(got->homeworks().size(), 1u);
    EXPECT_EQ(got->homeworks()[0]->picDesc(), "第一题");
    ASSERT_EQ(got->answers().size(), 3u);
    EXPECT_EQ(got->answers()[0]->answerId(), "A1");
    EXPECT_EQ(got->answers()[0]->checked(), 1);
    EXPECT_EQ(got->answers()[0]->showPicUrl(), "http://img/r1.jpg");
    EXPECT_EQ(got->answers()[1]->showPicUrl(), "http://img/a2.jpg") << "a blank remark shows the answer";
    EXPECT_EQ(got->answers()[2]->showPicUrl(), "http://img/a3.jpg") << "a sent showPicUrl is never returned";
    // Setting the value by hand has no effect either: what is returned follows from the remark and
    // the answer picture.
    got->answers()[2]->setShowPicUrl(std::string("http://set"));
    EXPECT_EQ(got->answers()[2]->showPicUrl(), "http://img/a3.jpg");

    // One answer without its id fails the whole detail; so does a missing data object.
    json broken = detail;
    // The other three answers are still good, but a detail with one of them missing would mislead,
    // so nothing is delivered.
    broken["answers"].push_back({{"picUrl", "http://img/a4.jpg"}});
    // The second reply has a success code and no data. For the list that is an empty page; here
    // there is no detail to hand over, so it counts as a parse failure.
    for (const auto& reply : {replyJson("0000000", broken), replyJson("0000000")}) {
        route("homework/detail", reply);
        // The flag is kept apart from the returned failure, so a success callback that ran before
        // the failure would also be caught.
        bool succeeded = false;
        failure = await([&](auto ok, auto fail) {
            client_->requestHomeWorkDetailWithIdStartSuccessFailure(
                "H1", nullptr,
                [&succeeded, ok](const std::shared_ptr<HomeWorkDetailModel>&) {
                    succeeded = true;
                    ok();
                },
                fail);
        });
        EXPECT_FALSE(succeeded);
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, "数据解析失败");
    }
}

// Four methods share one contract: start runs at once, the reply must contain an alert, and its
// text reaches the success callback. The table holds a call and the expected fields for each, and
// every entry runs against the same three replies.
TEST_F(HomeworkClient, ConfirmationsSendTheirFieldsAndNeedAnAlert) {
    signIn("10001", 1);
    using Send = std::function<void(TAVHomeWorkModuleData&, StartBlock, TAVHomeWorkModuleData::AlertBlock,
                                    FailureBlock)>;
    struct Case {
        const char* endpoint;
        // Wrapping each call in a function hides the different parameter types, so one loop can
        // drive all four methods.
        Send send;
        json fields;
    };
    auto check = CheckAnswerParam::create();
    check->setHomeworkId(std::string("H1"));
    check->setAnswerId(std::string("A1"));
    check->setCheck(3);
    auto remark = UploadPicRemarkParam::create();
    remark->setHomeworkId(std::string("H1"));
    remark->setAnswerId(std::string("A2"));
    remark->setRemarkUrl(std::string("http://img/r2.jpg"));
    auto answer = UploadAnswerParam::create();
    answer->setHomeworkId(std::string("H2"));
    // An item of the plain type has an address and no picture. Its answer id is set on purpose:
    // the expected fields further down contain only the address and the description, so the id
    // must not be sent.
    auto addressOnly = AnswerItemModel::create();
    addressOnly->setAnswerId(std::string("kept-out"));
    addressOnly->setPicUrl(std::string("http://img/a.jpg"));
    addressOnly->setPicDesc(std::string("第一题"));
    answer->setItems({addressOnly});
    // The lambdas capture the parameter objects by value, so each table entry shares ownership of
    // what it sends.
    std::vector<Case> cases = {
        {"homework/check",
         [check](auto& c, auto s, auto ok, auto f) { c.teacherCheckedAnswerStartSuccessFailure(check, s, ok, f); },
         {{"homeworkId", "H1"}, {"answerId", "A1"}, {"check", 3}}},
        {"homework/remark",
         [remark](auto& c, auto s, auto ok, auto f) { c.teacherUploadPicRemarkStartSuccessFailure(remark, s, ok, f); },
         {{"homeworkId", "H1"}, {"answerId", "A2"}, {"remarkUrl", "http://img/r2.jpg"}}},
        {"homework/done",
         [](auto& c, auto s, auto ok, auto f) { c.teacherUpdateHomeworkCheckedStartSuccessFailure("H1", s, ok, f); },
         {{"homeworkId", "H1"}}},
        {"homework/uploadAnswer",
         [answer](auto& c, auto s, auto ok, auto f) {
             c.uploadAnswerToServerWithStartSuccessFailure(answer, s, ok, f);
         },
         {{"homeworkId", "H2"}, {"items", {{{"picUrl", "http://img/a.jpg"}, {"picDesc", "第一题"}}}}}},
    };
    for (const auto& c : cases) {
        const std::string endpoint = c.endpoint;
        // An empty alert is still an alert and counts as success. Only a reply without the key
        // fails, with the parse error.
        for (const auto& [reply, expected] : std::vector<std::pair<json, std::optional<std::string>>>{
                 {json{{"alert", "操作成功"}}, std::nullopt},
                 {json{{"alert", ""}}, std::nullopt},
                 {json::object(), std::string("数据解析失败")}}) {
            route(endpoint, replyJson("0000000", reply));
            bool started = false;
            // The starting text differs from an empty alert, so the second reply shows that the
            // callback really ran with "".
            std::string alert = "unset";
            auto failure = await([&](auto ok, auto fail) {
                c.send(*client_, [&] { started = true; },
                       [&alert, ok](const std::string& a) {
                           alert = a;
                           ok();
                       },
                       fail);
                // Checked inside the starting lambda, right after the call returns. A start
                // callback that was merely queued would not have run yet and would fail here.
                EXPECT_TRUE(started) << endpoint << ": start runs at once";
            });
            EXPECT_EQ(failure, expected) << endpoint << " " << reply.dump();
            if (!expected) {
                EXPECT_EQ(alert, reply["alert"].get<std::string>()) << endpoint;
            }
        }
        // All three rounds send the same request, so looking at the last one is enough.
        EXPECT_EQ(ownFields(seenAt(endpoint).back().fields), c.fields) << endpoint;
    }
    EXPECT_TRUE(seenAt("rest/v1/uploadFile").empty()) << "addresses alone need no picture upload";

    // No callbacks at all is allowed.
    client_->teacherUpdateHomeworkCheckedStartSuccessFailure("H9", nullptr, nullptr, nullptr);
    // The table sent three requests to this path, one for each reply, and the call without
    // callbacks makes the fourth.
    EXPECT_TRUE(waitFor([&] { return seenAt("homework/done").size() == 4; }));
}

// The first half breaks the upload at the second of three pictures; the second half retries with
// the same parameter object, so whatever the first attempt left in the items matters.
TEST_F(HomeworkClient, AnswerUploadSendsPicturesFirstAndStopsAtTheFirstThatFails) {
    signIn("40001", 4);
    // The server's handler changes the counter while the test reads it, so both values are atomic.
    std::atomic<int> uploads{0};
    std::atomic<int> failAt{2};
    route("rest/v1/uploadFile", [&](const SeenRequest&) {
        // The count starts at 1, so with failAt at 2 the first picture is stored as p1 and the
        // second gets an error code. That reply still has HTTP status 200: the failure is in the
        // body.
        int n = ++uploads;
        if (n == failAt) return Reply{200, replyJson("3000000", nullptr, "full")};
        return Reply{200, storedFile("http://files/p" + std::to_string(n) + ".jpg")};
    });
    auto param = UploadAnswerParam::create();
    param->setHomeworkId(std::string("H1"));
    std::vector<std::shared_ptr<AnswerImageModel>> items;
    for (int i = 0; i < 3; ++i) {
        auto item = AnswerImageModel::create();
        item->setImage(smallPicture());
        item->setPicDesc("题" + std::to_string(i + 1));
        items.push_back(item);
    }
    param->setItems(items);

    int failures = 0;
    std::string message;
    client_->uploadAnswerToServerWithStartSuccessFailure(
        param, nullptr, [](const std::string&) { ADD_FAILURE() << "no success after a failed picture"; },
        [&](const std::string& m) {
            ++failures;
            message = m;
        });
    ASSERT_TRUE(waitFor([&] { return failures > 0; }));
    // Waiting stops at the first failure. Running the queue empty afterwards gives a second
    // callback the chance to show up before the count is compared with 1.
    pf::testing::drainMain();
    EXPECT_EQ(failures, 1);
    // The caller gets the client's own text, not the message "full" from the server.
    EXPECT_EQ(message, "上传图片失败");
    EXPECT_EQ(uploads.load(), 2) << "the third picture is not tried";
    // With one picture missing the answer is not submitted at all, not even with the picture that
    // did get through.
    EXPECT_TRUE(seenAt("homework/uploadAnswer").empty());
    // The first address is kept in its item although the upload as a whole failed; the second item
    // has none.
    EXPECT_EQ(items[0]->picUrl(), "http://files/p1.jpg");
    EXPECT_FALSE(items[1]->picUrl());

    // The retry uploads every picture still set and then sends the addresses in order.
    failAt = -1;
    route("homework/uploadAnswer", replyJson("0000000", json{{"alert", "提交成功"}}));
    // This item now has an address and no picture, so the retry passes the address on without an
    // upload.
    items[2]->setImage(nullptr);
    items[2]->setPicUrl(std::string("http://files/kept.jpg"));
    std::string alert;
    client_->uploadAnswerToServerWithStartSuccessFailure(
        param, nullptr, [&](const std::string& a) { alert = a; }, nullptr);
    ASSERT_TRUE(waitFor([&] { return !alert.empty(); }));
    EXPECT_EQ(alert, "提交成功");
    // Two uploads came from the first attempt and two from the retry. The count was not reset, so
    // the new files are p3 and p4.
    EXPECT_EQ(uploads.load(), 4);
    auto sent = seenAt("homework/uploadAnswer").at(0).fields;
    // The first item is sent with p3, not with the p1 it already had: as long as a picture is set
    // it is uploaded again and the new address replaces the old one.
    EXPECT_EQ(sent["items"], json({{{"picUrl", "http://files/p3.jpg"}, {"picDesc", "题1"}},
                                   {{"picUrl", "http://files/p4.jpg"}, {"picDesc", "题2"}},
                                   {{"picUrl", "http://files/kept.jpg"}, {"picDesc", "题3"}}}));
}

// The uploads run one after another in the background while the caller may be using the items. So
// the addresses must be collected on the side and written into the items later, on the main queue.
TEST_F(HomeworkClient, AnswerAddressesReachTheCallersParameterOnlyOnTheMainQueue) {
    signIn("40001", 4);
    auto param = UploadAnswerParam::create();
    std::vector<std::shared_ptr<AnswerImageModel>> items;
    for (int i = 0; i < 2; ++i) {
        auto item = AnswerImageModel::create();
        item->setImage(smallPicture());
        items.push_back(item);
    }
    param->setItems(items);
    std::atomic<int> uploads{0};
    // The second upload is the telling moment: the client already knows the first address, q1, but
    // must not have put it into the first item yet. The handler only notes what it sees, and the
    // test checks it at the end.
    std::atomic<bool> writtenDuringUploads{false};
    route("rest/v1/uploadFile", [&](const SeenRequest&) {
        int n = ++uploads;
        // The main queue is busy waiting: nothing may have written the first address yet.
        if (n == 2 && items[0]->picUrl()) writtenDuringUploads = true;
        return Reply{200, storedFile("http://files/q" + std::to_string(n) + ".jpg")};
    });
    route("homework/uploadAnswer", replyJson("0000000", json{{"alert", "ok"}}));
    std::string alert;
    client_->uploadAnswerToServerWithStartSuccessFailure(param, nullptr, [&](const std::string& a) { alert = a; },
                                                         nullptr);
    // The alert arrives last, after both uploads and the submission, so by then the items must
    // hold their addresses.
    ASSERT_TRUE(waitFor([&] { return !alert.empty(); }));
    EXPECT_FALSE(writtenDuringUploads);
    EXPECT_EQ(items[0]->picUrl(), "http://files/q1.jpg");
    EXPECT_EQ(items[1]->picUrl(), "http://files/q2.jpg");
    // The second item is checked in the request as well, which shows that the collected addresses
    // reached the submission in the right order.
    EXPECT_EQ(seenAt("homework/uploadAnswer").at(0).fields["items"][1]["picUrl"], "http://files/q2.jpg");
}

// Role 4 has its own wording for the states; roles 1 to 3 and a signed-out user share the other
// one. The numbers 0 to 3 are the same in both menus, so only the labels depend on the role.
TEST_F(HomeworkClient, StateMenuFollowsTheRole) {
    // The menu is fetched anew on each call, so a change of user shows at once.
    auto names = [&] {
        std::vector<std::pair<std::string, std::int64_t>> out;
        for (auto& item : client_->getAllHomeworkStatusList()) out.emplace_back(item->name(), item->modelId());
        return out;
    };
    using Menu = std::vector<std::pair<std::string, std::int64_t>>;
    const Menu teacher = {{"全部类型", 0}, {"学生未提交", 1}, {"待批改", 2}, {"已批改", 3}};
    // This has to come before the first sign-in, as it checks the menu without a user.
    EXPECT_EQ(names(), teacher) << "signed out";
    signIn("40001", 4);
    EXPECT_EQ(names(), (Menu{{"全部类型", 0}, {"未提交", 1}, {"已提交", 2}, {"已完成", 3}}));
    for (std::uint64_t role : {1, 2, 3}) {
        signIn("x", role);
        EXPECT_EQ(names(), teacher) << "role " << role;
    }
}

}  // namespace
}  // namespace kvr::testing
