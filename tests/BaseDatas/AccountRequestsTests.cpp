/*
 * Sends the account requests through the service to the loopback server and checks both
 * directions: the fields that arrive there, and the text, models and user changes that come back.
 * A test signs in, sets the replies with route, starts a request and waits for its callback before
 * it looks at anything. Replies with the outer code "0000000" can still end in failure when their
 * data does not fit, and several tests turn on that difference.
 */
#include "AccountFixture.h"
#include "BaseDatas/Model/BindAccountParam.h"
#include "BaseDatas/Model/CoinsRecordModel.h"
#include "BaseDatas/Model/CompleteUserInfoParam.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Model/PayRecordModel.h"
#include "BaseDatas/Model/SuggestParam.h"
#include "BaseDatas/Model/SysServiceModel.h"
#include "BaseDatas/Model/TeacherFollowedModel.h"

namespace kvr::testing {
namespace {

using AccountRequests = AccountFixture;

// Upload replies nest everything under file; fileUrl is the part that differs between tests and is
// looked for later.
json uploadReply(const std::string& url) {
    return json{{"file", json{{"fileName", "a.jpg"}, {"fileSize", 3}, {"fileType", "jpg"}, {"fileUrl", url},
                              {"userId", "1001"}}}};
}

// done is set by either callback and ok by success alone, so a wait ends on failure too and the
// test can then tell which it was.
struct TextOutcome {
    bool done = false, ok = false;
    std::string text;
};
// Makes a success and failure pair that write into one outcome. Both share ownership of it, so a
// callback arriving after the caller has returned still has somewhere to write.
std::pair<UserModuleData::TextBlock, FailureBlock> textInto(const std::shared_ptr<TextOutcome>& o) {
    return {[o](const std::string& t) { o->done = o->ok = true, o->text = t; },
            [o](const std::string& m) { o->done = true, o->text = m; }};
}

TEST_F(AccountRequests, PasswordChangeSendsOldAndNewUnderTheirFields) {
    signIn("1001", 4);
    route("user/changePwd", replyJson("0000000", json{{"alert", "修改成功"}}));
    auto o = std::make_shared<TextOutcome>();
    auto [ok, fail] = textInto(o);
    // The second argument travels as oldPassword and the third as password; the checks below would
    // catch the two being swapped.
    service_->requestEditPasswordWithPhonePasswordVerifyCodeStartSuccessFailure("138", "old-pw", "new-pw", nullptr,
                                                                                ok, fail);
    ASSERT_TRUE(waitFor([&] { return o->done; }));
    // The success text is the server's own alert, passed through unchanged.
    EXPECT_EQ(o->text, "修改成功");
    auto fields = seenAt("user/changePwd").at(0).fields;
    EXPECT_EQ(fields["oldPassword"], "old-pw");
    EXPECT_EQ(fields["password"], "new-pw");
}

TEST_F(AccountRequests, ProfileSaveUpdatesTheUserByKind) {
    route("user/changeProfile", replyJson("0000000", json{{"alert", "保存成功"}}));
    observe({UserModuleData::kEditUserInfoSuccessNotification});
    auto user = signIn("1001", 4);
    user->setSchoolCode(std::string("S9"));
    user->setNickname(std::string("old"));
    // The user is also put in the list of known users, which is read again at the end of the test.
    VNTGlobal::sharedVNTGlobal()->setUsers({user});

    // One row per kind of edit: fill sets the fields that kind sends, and check looks at the user
    // after the save.
    struct Case {
        std::int64_t type;
        std::function<void(EditUserParams&)> fill;
        std::function<void(const UserModel&)> check;
    } cases[] = {
        {2, [](EditUserParams& p) { p.setNickname(std::string("Xiao")); },
         [](const UserModel& u) { EXPECT_EQ(u.nickname().value_or(""), "Xiao"); }},
        {3,
         [](EditUserParams& p) {
             // The city ends up in the user's areaCode and areaName, not in fields named after a
             // city.
             p.setProvinceCode(std::string("11"));
             p.setCityCode(std::string("1101"));
             p.setCityName(std::string("东城"));
         },
         [](const UserModel& u) {
             EXPECT_EQ(u.areaCode().value_or(""), "1101");
             EXPECT_EQ(u.areaName().value_or(""), "东城");
             EXPECT_EQ(u.provinceCode().value_or(""), "11");
         }},
        {5, [](EditUserParams& p) { p.setPhone(std::string("13911112222")); },
         [](const UserModel& u) { EXPECT_EQ(u.mobile().value_or(""), "13911112222"); }},
        {8,
         [](EditUserParams& p) {
             p.setGradeCode(std::string("g7"));
             p.setSectionId(2);
         },
         [](const UserModel& u) {
             EXPECT_EQ(u.gradeCode().value_or(""), "g7");
             EXPECT_EQ(u.sectionId(), 2);
         }},
        {9, [](EditUserParams&) {}, [](const UserModel& u) { EXPECT_EQ(u.nickname().value_or(""), "Xiao"); }},
    };
    // The rows share one user, so their order counts. Type 9 fills in nothing and expects the
    // nickname Xiao left by type 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Cleared for each row, so the count of one below belongs to this save.
        notes_.clear();
        auto params = EditUserParams::create();
        params->setType(c.type);
        c.fill(*params);
        auto o = std::make_shared<TextOutcome>();
        auto [ok, fail] = textInto(o);
        // The number of requests so far is the index of the next one: with two already seen, this
        // row's request is at(2).
        std::size_t before = seenAt("user/changeProfile").size();
        service_->requestSaveUserInfoStartSuccessFailure(params, nullptr, ok, fail);
        ASSERT_TRUE(waitFor([&] { return o->done; }));
        ASSERT_TRUE(o->ok) << o->text;
        c.check(*user);
        ASSERT_EQ(notes_.size(), 1u);
        // The notification carries the edit type as exactly std::int64_t; any_cast throws for any
        // other type, even another integer.
        EXPECT_EQ(std::any_cast<std::int64_t>(lastObjects_[UserModuleData::kEditUserInfoSuccessNotification]),
                  c.type);
        auto fields = seenAt("user/changeProfile").at(before).fields;
        EXPECT_EQ(fields["type"], c.type);
        // sex is not set in any row and is sent as 0, while a missing picture leaves its key out
        // altogether.
        EXPECT_EQ(fields["sex"], 0);
        EXPECT_FALSE(fields.contains("headImg"));
        EXPECT_FALSE(fields.contains("headImage"));
    }
    // None of the rows had a picture, so the upload address must not have been called.
    EXPECT_TRUE(seenAt("rest/v1/uploadFile").empty());
    // Type 5 set this number, and it must also be visible through the shared list of users.
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->users()[0]->mobile().value_or(""), "13911112222");
}

// The picture goes to the upload address first, and the address it returns is what the profile
// request carries. Without one there is nothing to send, so the profile must stay as it was.
TEST_F(AccountRequests, AvatarIsUploadedFirstAndAFailedUploadSendsNothing) {
    auto user = signIn("1001", 4);
    user->setHeadImg(std::string("http://old"));
    route("user/changeProfile", replyJson("0000000", json{{"alert", "ok"}}));
    route("rest/v1/uploadFile", replyJson("3000000", nullptr, "full"));
    auto params = EditUserParams::create();
    params->setType(1);
    params->setHeadImg(smallPicture());
    auto o = std::make_shared<TextOutcome>();
    auto [ok, fail] = textInto(o);
    service_->requestSaveUserInfoStartSuccessFailure(params, nullptr, ok, fail);
    ASSERT_TRUE(waitFor([&] { return o->done; }));
    EXPECT_FALSE(o->ok);
    // The user sees the client's own text, not the "full" from the server's reply.
    EXPECT_EQ(o->text, "上传图片失败");
    EXPECT_TRUE(seenAt("user/changeProfile").empty());
    EXPECT_EQ(user->headImg().value_or(""), "http://old");

    // The same params object is sent again, so the failed attempt must have left the picture in
    // it.
    route("rest/v1/uploadFile", replyJson("0000000", uploadReply("http://cdn/new.jpg")));
    auto again = std::make_shared<TextOutcome>();
    auto [ok2, fail2] = textInto(again);
    service_->requestSaveUserInfoStartSuccessFailure(params, nullptr, ok2, fail2);
    ASSERT_TRUE(waitFor([&] { return again->done; }));
    ASSERT_TRUE(again->ok) << again->text;
    // at(0) is the first profile request of the whole test, since the failed round sent none. The
    // address goes out as headImage, although the parameter is called headImg.
    EXPECT_EQ(seenAt("user/changeProfile").at(0).fields["headImage"], "http://cdn/new.jpg");
    EXPECT_EQ(user->headImg().value_or(""), "http://cdn/new.jpg");
}

TEST_F(AccountRequests, BindPhoneStoresTheNewTokensOnlyOnSuccess) {
    auto user = signIn("1001", 4);
    VNTGlobal::sharedVNTGlobal()->setUsers({user});
    auto param = BindAccountParam::create();
    param->setOpenId(std::string("open-1"));
    param->setPhone(std::string("13911112222"));
    param->setPassword(std::string("pw"));
    param->setType(1);

    // The outer code reports success but the inner success is 0. That counts as a refusal, and the
    // token "x" beside it must not be taken over.
    route("user/bindPhone", replyJson("0000000", json{{"success", 0}, {"access_token", "x"}}));
    auto refused = std::make_shared<TextOutcome>();
    auto [ok, fail] = textInto(refused);
    service_->requestBindUserAccountStartSuccessFailure(param, nullptr, ok, fail);
    ASSERT_TRUE(waitFor([&] { return refused->done; }));
    EXPECT_EQ(refused->text, "数据解析失败");
    // Still the token the user had from signIn.
    EXPECT_EQ(user->access_token().value_or(""), "tok/en+1");

    route("user/bindPhone", replyJson("0000000", json{{"success", 1}, {"access_token", "bound-access"},
                                                      {"validToken", "bound-valid"}}));
    auto bound = std::make_shared<TextOutcome>();
    auto [ok2, fail2] = textInto(bound);
    service_->requestBindUserAccountStartSuccessFailure(param, nullptr, ok2, fail2);
    ASSERT_TRUE(waitFor([&] { return bound->done; }));
    // This text is not in the reply, so the client supplies it.
    EXPECT_EQ(bound->text, "绑定成功");
    // The phone comes from the request parameter; the reply holds tokens only.
    EXPECT_EQ(user->phone().value_or(""), "13911112222");
    EXPECT_EQ(user->access_token().value_or(""), "bound-access");
    // Both rounds send the same param, so the first request seen serves for checking the fields.
    auto sent = seenAt("user/bindPhone").at(0).fields;
    EXPECT_EQ(sent["openId"], "open-1");
    EXPECT_EQ(sent["type"], 1);
    // The new access token must not stand in readable form in the user-defaults file.
    EXPECT_EQ(defaultsFileText().find("bound-access"), std::string::npos);
    // The list in memory is emptied, so the token found next has to come from what was stored.
    VNTGlobal::sharedVNTGlobal()->setUsers({});
    auto list = service_->getLoginUserFromDisk();
    ASSERT_TRUE(list && list->size() == 1);
    EXPECT_EQ((*list)[0]->validToken().value_or(""), "bound-valid");
}

TEST_F(AccountRequests, ReplyValuesArePassedOnOrFailWithTheirTexts) {
    signIn("1001", 4);
    struct Case {
        const char* endpoint;
        json data;
        bool ok;
        // Expected values are compared as JSON text: the number 0 reads 0, while the string done
        // keeps its quotes. An isExist of 0 is an answer and succeeds; only a missing one is an
        // error.
        std::string expected;
    } cases[] = {
        {"user/getAccountByPhone", json{{"isExist", 0}}, true, "0"},
        {"user/getAccountByPhone", json::object(), false, "读取数据异常"},
        {"user/completeUserInfo", json{{"result", "done"}}, true, "\"done\""},
        {"user/completeUserInfo", json::object(), false, "数据解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.endpoint) + c.data.dump());
        route(c.endpoint, replyJson("0000000", c.data));
        bool done = false, ok = false;
        std::string got;
        // The callbacks refer to this round's local variables, so the round waits for done before
        // it ends.
        auto success = [&](const json& v) { done = ok = true, got = v.dump(); };
        auto failure = [&](const std::string& m) { done = true, got = m; };
        // Two different calls are tested with one table, and the endpoint chooses between them.
        if (std::string(c.endpoint) == "user/getAccountByPhone") {
            service_->requestIsExistPhoneVerifyCodeStartSuccessFailure("138", "1234", nullptr, success, failure);
        } else {
            auto param = CompleteUserInfoParam::create();
            // realname is filled in although this step does not use it, so the last check of the
            // test can show that it is ignored.
            param->setCompleteType(1);
            param->setGradeId(std::string("g3"));
            param->setRealname(std::string("Wang"));
            service_->requestCompleteUserInfoWithParamStartSuccessFailure(param, nullptr, success, failure);
        }
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(got, c.expected);
    }
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    EXPECT_EQ(user->gradeCode().value_or(""), "g3");
    EXPECT_FALSE(user->name());  // completion step 1 takes the grade only
}

// Photos are uploaded one after another before the feedback itself is sent. The numbered addresses
// show the order, and the count shows where it stopped.
TEST_F(AccountRequests, FeedbackUploadsPhotosInOrderAndStopsAtTheFirstFailure) {
    signIn("1001", 4);
    route("user/suggest", replyJson("0000000", json{{"alert", "谢谢"}}));
    // Atomic, so the reply handler and the test body can share them even on different threads. The
    // first upload is number 0, so a failAt of -1 matches none.
    std::atomic<int> uploads{0};
    std::atomic<int> failAt{-1};
    route("rest/v1/uploadFile", [&](const SeenRequest&) {
        int n = uploads++;
        if (n == failAt) return Reply{200, replyJson("3000000", nullptr, "full")};
        return Reply{200, replyJson("0000000", uploadReply("http://cdn/" + std::to_string(n)))};
    });
    auto send = [&](std::vector<std::shared_ptr<ui::Image>> images, std::optional<std::string> contact) {
        auto param = SuggestParam::create();
        param->setContent(std::string("很好"));
        param->setContact(contact);
        param->setImages(std::move(images));
        auto o = std::make_shared<TextOutcome>();
        auto [ok, fail] = textInto(o);
        service_->requestSaveSuggestStartSuccessFailure(param, nullptr, ok, fail);
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // lambda that returns one.
        EXPECT_TRUE(waitFor([&] { return o->done; }));
        return o;
    };

    // No photos and no contact: both keys are left out instead of being sent empty.
    auto plain = send({}, std::nullopt);
    EXPECT_EQ(plain->text, "谢谢");
    auto fields = seenAt("user/suggest").at(0).fields;
    EXPECT_FALSE(fields.contains("images"));
    EXPECT_FALSE(fields.contains("contact"));

    auto three = send({smallPicture(), smallPicture(), smallPicture()}, std::string());
    EXPECT_TRUE(three->ok);
    fields = seenAt("user/suggest").at(1).fields;
    // An empty contact is sent as it is; only an optional without a value drops the key.
    EXPECT_EQ(fields["contact"], "");
    ASSERT_EQ(fields["images"].size(), 3u);
    EXPECT_EQ(fields["images"][0]["original"], "http://cdn/0");
    EXPECT_EQ(fields["images"][2]["original"], "http://cdn/2");
    EXPECT_TRUE(fields["images"][1].contains("thumbnail"));

    // Counting starts again at 0, so failAt 1 hits the second of the three photos.
    uploads = 0;
    failAt = 1;
    auto broken = send({smallPicture(), smallPicture(), smallPicture()}, std::nullopt);
    EXPECT_FALSE(broken->ok);
    EXPECT_EQ(broken->text, "上传图片失败");
    // Photo 0 succeeded and photo 1 failed, which makes two uploads; photo 2 was not tried.
    EXPECT_EQ(uploads.load(), 2);
    // The two requests are those of the earlier rounds, so the failed upload kept this feedback
    // from being sent.
    EXPECT_EQ(seenAt("user/suggest").size(), 2u);
}

TEST_F(AccountRequests, RecordListsAndServiceInformation) {
    signIn("1001", 4);
    json good = {{"payId", "p1"}, {"price", "9.9"}, {"payType", 1}, {"payTime", 1797328800000}};
    // Lacks payTime. In the pay list one such record makes the whole request fail, good record
    // included.
    json noTime = {{"payId", "p2"}, {"price", "1"}, {"payType", 1}};
    route("user/payLogs", replyJson("0000000", json{{"items", json::array({good, noTime})}}));
    // The second record has no coins. This list drops it and keeps the first, unlike the pay list
    // above.
    route("user/coinsPayLogs", replyJson("0000000", json{{"items", json::array({
                                                              json{{"coins", "5"}, {"payType", 2}, {"payTime", 1797328800000}},
                                                              json{{"payType", 2}, {"payTime", 1797328800000}},
                                                          })}}));
    // A string where an object belongs is dropped in the same way, leaving Wang.
    route("user/teafollow", replyJson("0000000", json{{"items", json::array({json{{"teaName", "Wang"}, {"fans", 3}},
                                                                             json("broken")})}}));
    route("user/sysService", replyJson("0000000", json::object()));

    std::string payFailure;
    service_->requestStudentPayListStartSuccessFailure(nullptr, nullptr, nullptr,
                                                       [&](const std::string& m) { payFailure = m; });
    // 99 marks a list that has not arrived. Starting from 0 would look the same as an empty list
    // that had.
    std::size_t coins = 99, teachers = 99;
    service_->requestCoinsRecordsWithParamStartSuccessFailure(nullptr, nullptr,
                                                              [&](const auto& list) { coins = list.size(); }, nullptr);
    service_->requestMyFollowedTeacherListStartSuccessFailure(
        nullptr, nullptr, [&](const auto& list) { teachers = list.size(); }, nullptr);
    std::shared_ptr<SysServiceModel> serviceInfo;
    service_->requestSysServiceInfoStartSuccessFailure(nullptr, [&](const auto& m) { serviceInfo = m; }, nullptr);
    // The four requests are started without waiting in between, so the wait needs a sign from
    // each. A pay list that succeeded would leave payFailure empty and run into the time limit.
    ASSERT_TRUE(waitFor([&] { return !payFailure.empty() && coins != 99 && teachers != 99 && serviceInfo; }));
    EXPECT_EQ(payFailure, "数据解析失败");
    EXPECT_EQ(coins, 1u);
    EXPECT_EQ(teachers, 1u);
    // An empty reply still gives a model, with its tel unset.
    EXPECT_FALSE(serviceInfo->tel());
}

TEST(AccountModels, FieldsKeptOutOfTheDictionaryForm) {
    auto complete = CompleteUserInfoParam::create();
    complete->setProvince(std::string("11"));
    complete->setProvinceName(std::string("北京"));
    complete->setCityName(std::string("c"));
    complete->setSchoolName(std::string("s"));
    complete->setGradeName(std::string("g"));
    json dict = complete->toDictionary();
    // The province code is sent; the four display names below exist for the screens and must stay
    // out of the request.
    EXPECT_EQ(dict["province"], "11");
    for (const char* key : {"provinceName", "cityName", "schoolName", "gradeName"}) EXPECT_FALSE(dict.contains(key));

    auto edit = EditUserParams::create();
    edit->setHeadImg(smallPicture());
    // A picture cannot go into the dictionary; the avatar test shows it travelling as an uploaded
    // address.
    EXPECT_FALSE(edit->toDictionary().contains("headImg"));

    // payTime is accepted as a date text here and as a number of milliseconds in the list test.
    EXPECT_TRUE(BaseModel::modelWithJson<CoinsRecordModel>(
        json{{"coins", "5"}, {"payType", 2}, {"payTime", "2026-12-15 10:00:00.000"}}));
    // The missing coins makes the model fail, which is why the list test counts one record out of
    // two.
    EXPECT_FALSE(BaseModel::modelWithJson<CoinsRecordModel>(
        json{{"payInfo", "x"}, {"payType", 2}, {"payTime", "2026-12-15 10:00:00.000"}}));
}

}  // namespace
}  // namespace kvr::testing
