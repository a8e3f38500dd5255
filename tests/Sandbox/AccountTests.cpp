/*
 * Sends account requests to the sandbox and confirms their effect through a second call, such as
 * the user's detail, the role record or a new sign-in, instead of relying on the first reply. A
 * test usually signs in, hands the token to app and reads the result with biz, code or msg. Steps
 * inside a test build on one another: passwords change along the way, SMS codes must be requested
 * before they count, and uploaded files supply the addresses that profile and feedback calls
 * accept. The password hash test at the end works without requests, calling the hash functions
 * directly with a configuration.
 */
#include "SandboxFixture.h"

#include "../../sandbox/lib/SandboxEndpoints.h"

namespace sandboxtest {
namespace {

class AccountSandbox : public SandboxTest {
protected:
    // A file the user put on the file server; its address.
    std::string uploadedFileUrl(const std::string& userId, const std::string& name) {
        // The owner is whoever the userId field names and no token is passed, so a test can make
        // another user's file without signing that user in. Content and media type are the same
        // for every file; only the name varies.
        std::vector<pf::HttpFormPart> parts = {pf::HttpFormPart::field("userId", userId),
                                               pf::HttpFormPart::field("isRandomName", "1"),
                                               pf::HttpFormPart::fileData("file", "bytes", name, "image/png")};
        Reply r = send(pf::HttpRequest::multipart(url("/rest/v1/uploadFile"), std::move(parts)));
        // A reply without fileUrl gives an empty string, not an exception, which is why the
        // profile test asserts that its avatar address is not empty before using it.
        return r.biz()["file"].value("fileUrl", std::string());
    }
};

// Applies each kind of change to one user in turn, reading the value back after each, then tries
// values that must be refused and checks that the avatar set at the start is still there.
TEST_F(AccountSandbox, ProfileChangesLandInTheUsersDetail) {
    const std::string token = signIn("student01", "40001");
    const std::string avatar = uploadedFileUrl("40001", "a.png");
    ASSERT_FALSE(avatar.empty());
    struct Case {
        int type;
        json fields;
        // The name under which the value is read back, which may differ from the one sent:
        // headImage returns as headImg, phone as mobile, and cityCode 310100 as areaCode.
        const char* key;
        json expected;
    };
    const Case cases[] = {
        {1, {{"headImage", avatar}}, "headImg", avatar},
        {2, {{"nickname", "明明"}, {"sex", 0}, {"sectionId", 0}}, "nickname", "明明"},
        {3,
         {{"provinceCode", "310000"}, {"provinceName", "上海市"}, {"cityCode", "310100"}, {"cityName", "上海市"}},
         "areaCode",
         "310100"},
        {4, {{"sex", 2}}, "sex", 2},
        {5, {{"phone", "13911112222"}}, "mobile", "13911112222"},
        {6, {{"qq", "12345678"}}, "qq", "12345678"},
        {7, {{"schoolCode", "S3003"}, {"schoolName", "新华中学"}}, "schoolName", "新华中学"},
        {8, {{"gradeCode", "G8"}, {"gradeName", "八年级"}, {"sectionId", 2}}, "gradeName", "八年级"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The table is const, so the type is added to a copy.
        json fields = c.fields;
        fields["type"] = c.type;
        Reply r = app("user/changeProfile", plain(fields), token);
        ASSERT_EQ(r.code(), "0000000") << r.raw;
        EXPECT_FALSE(r.biz().value("alert", "").empty());
        json detail = app("user/detail", plain(json::object()), token).biz();
        if (c.type == 1) {
            // The avatar is part of the role record, not of the detail.
            EXPECT_EQ(roleOf("student01", "40001")[c.key], c.expected);
        } else {
            EXPECT_EQ(detail[c.key], c.expected);
        }
    }
    // A kind the server does not know changes nothing and still succeeds.
    EXPECT_EQ(app("user/changeProfile", plain({{"type", 9}}), token).code(), "0000000");
    // A known kind without its value is refused.
    EXPECT_EQ(app("user/changeProfile", plain({{"type", 2}}), token).code(), "1000002");

    // An avatar must be a picture this user uploaded; a region must exist.
    const std::string othersPicture = uploadedFileUrl("10001", "b.png");
    // Uploaded by the right user and with the same media type as the avatar, so only the .txt name
    // sets it apart from an acceptable picture.
    const std::string ownText = uploadedFileUrl("40001", "c.txt");
    struct Refusal {
        json fields;
        const char* msg;
    };
    // Each row breaks one rule. The pictures are an address that was not uploaded, another user's
    // file and a file that is no picture. The regions are an unknown province, the city code
    // 110100 given as a province, and the city 440100 under province 310000, where it does not
    // belong.
    const Refusal refusals[] = {
        {{{"type", 1}, {"headImage", "http://127.0.0.1/files/a.jpg"}}, "头像图片无效"},
        {{{"type", 1}, {"headImage", othersPicture}}, "头像图片无效"},
        {{{"type", 1}, {"headImage", ownText}}, "头像图片无效"},
        {{{"type", 3}, {"provinceCode", "999999"}, {"provinceName", "?"}, {"cityCode", ""}}, "省份不存在"},
        {{{"type", 3}, {"provinceCode", "110100"}, {"cityCode", ""}}, "省份不存在"},
        {{{"type", 3}, {"provinceCode", "310000"}, {"cityCode", "440100"}}, "城市不属于所选省份"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.fields.dump());
        // The message is compared because it tells which rule refused the call.
        EXPECT_EQ(app("user/changeProfile", plain(r.fields), token).msg(), r.msg);
    }
    EXPECT_EQ(roleOf("student01", "40001")["headImg"], avatar) << "a refused avatar changes nothing";
    // The empty cityCode is accepted with a real province, so the rows above that also leave it
    // empty were refused for their province alone.
    EXPECT_EQ(app("user/changeProfile", plain({{"type", 3}, {"provinceCode", "330000"}, {"cityCode", ""}}), token).code(),
              "0000000")
        << "a province alone is a region";
}

// Follows one teacher's password through two replacements, then a new phone number from unknown to
// registered. The order matters: each sign-in uses the password set just before it, and the phone
// check answers 0 before registration and 1 after.
TEST_F(SandboxTest, PasswordChangeRecoveryAndRegistration) {
    const std::string token = signIn("teacher01", "10001");
    json change = {{"phone", "13800000001"}, {"oldPassword", "wrong"}, {"password", "new-pass-2"}};
    EXPECT_EQ(app("user/changePwd", plain(change), token).msg(), "原密码错误");
    // The refused attempt must have left the password alone, or the original one would not be
    // accepted here.
    change["oldPassword"] = kPassword;
    ASSERT_EQ(app("user/changePwd", plain(change), token).code(), "0000000");
    // Both sides are needed: the old password has stopped working and the new one works.
    EXPECT_EQ(passwordLogin("teacher01").msg(), "账号/密码错误");
    EXPECT_EQ(passwordLogin("teacher01", "new-pass-2").code(), "0000000");

    // Recovery by SMS code.
    json recover = {{"phone", "13800000001"}, {"password", "third-pass-3"}, {"verifyCode", kSmsCode}};
    // The same code is accepted two lines further on, so this refusal is due to no code having
    // been requested yet, not to a wrong value.
    EXPECT_EQ(app("user/findPwd", plain(recover)).msg(), "验证码错误或已过期");
    requestSmsCode("13800000001");
    ASSERT_EQ(app("user/findPwd", plain(recover)).code(), "0000000");
    EXPECT_EQ(passwordLogin("13800000001", "third-pass-3").code(), "0000000");

    // Phone check and registration of a new student.
    const std::string phone = "13712345678";
    // One request serves both the phone check and the registration, so checking the code must not
    // use it up.
    requestSmsCode(phone, 2);
    json check = {{"phone", phone}, {"verifyCode", kSmsCode}};
    EXPECT_EQ(app("user/getAccountByPhone", plain(check)).biz()["isExist"], 0);
    json reg = {{"phone", phone},
                {"password", "reg-pass-4"},
                {"verifyCode", kSmsCode},
                {"nickName", "新生"},
                {"username", "王小新"},
                {"gradeId", "G1"}};
    ASSERT_EQ(app("user/register", plain(reg)).code(), "0000000");
    // Repeating the identical request must report the number as taken instead of creating a second
    // account.
    EXPECT_EQ(app("user/register", plain(reg)).msg(), "该手机号已注册");
    EXPECT_EQ(app("user/getAccountByPhone", plain(check)).biz()["isExist"], 1);
    Reply login = passwordLogin(phone, "reg-pass-4");
    ASSERT_EQ(login.code(), "0000000") << login.raw;
    EXPECT_EQ(login.biz()["items"][0]["role"], 4);
    // The two names must not be swapped: nickName is stored as nickname, while username becomes
    // name.
    EXPECT_EQ(login.biz()["items"][0]["nickname"], "新生");
    EXPECT_EQ(login.biz()["items"][0]["name"], "王小新") << "the edition's registration names the student";
}

// Takes an account with a social sign-in only through the binding of a phone, trying the refusals
// first: a number in use, someone else's openId, and a number whose code was not checked. The
// account then has to be reachable by phone and password.
TEST_F(SandboxTest, BindPhoneGivesTheSocialAccountAPasswordAndNewTokens) {
    // Sign the social account in through its social sign-in, then by uid.
    const auto& social = kvr::sandbox::sampleAccounts().back();
    // The sign is the MD5 of openId, the type in decimal and the secret, joined in that order
    // without separators.
    json fields = {{"openId", social.openId},
                   {"nickname", ""},
                   {"headImg", ""},
                   {"type", social.socialType},
                   {"sign", md5(social.openId + std::to_string(social.socialType) + kSecret)},
                   {"requestStyle", 3}};
    Reply signedIn = app("user/3rdLogin", aes(fields));
    ASSERT_EQ(signedIn.code(), "0000000") << signedIn.raw;
    const json role = signedIn.biz()["items"][0];
    // The social sign-in supplies a uid and a validToken, and loginByUid exchanges them for the
    // access token that the binding calls need.
    const std::string token = loginByUid(role["uid"], role["validToken"], 4).biz()["result"];

    json bind = {
        {"openId", social.openId}, {"phone", "13800000004"}, {"password", "bind-pass"}, {"type", social.socialType}};
    EXPECT_EQ(app("user/bindPhone", plain(bind), token).msg(), "该手机号已绑定其他账号");
    bind["openId"] = "someone-else";
    // The phone is still the one already in use, so this reply also shows that a foreign openId is
    // reported ahead of the taken number.
    EXPECT_EQ(app("user/bindPhone", plain(bind), token).code(), "2000001");

    bind["openId"] = social.openId;
    bind["phone"] = "13655556666";
    // Only a number whose SMS code was checked.
    EXPECT_EQ(app("user/bindPhone", plain(bind), token).msg(), "请先验证手机号");
    requestSmsCode("13655556666", 0);
    // The binding request has no field for the code. The number counts as verified through this
    // separate check, which therefore has to come between requesting the code and binding.
    json check = {{"phone", "13655556666"}, {"verifyCode", kSmsCode}};
    ASSERT_EQ(app("user/getAccountByPhone", plain(check)).biz()["isExist"], 0);
    Reply bound = app("user/bindPhone", plain(bind), token);
    ASSERT_EQ(bound.code(), "0000000") << bound.raw;
    EXPECT_EQ(bound.biz()["success"], 1);
    const std::string newToken = bound.biz()["access_token"];
    // The token returned by the binding must work at once, without another sign-in.
    EXPECT_EQ(app("user/detail", plain(json::object()), newToken).code(), "0000000");
    Reply byPhone = passwordLogin("13655556666", "bind-pass");
    ASSERT_EQ(byPhone.code(), "0000000") << byPhone.raw;
    // Equal tokens show that the phone sign-in reaches the same role record, and that the sign-in
    // did not replace the validToken the binding returned.
    EXPECT_EQ(byPhone.biz()["items"][0]["validToken"], bound.biz()["validToken"]);
}

// Covers feedback with its limits, the service information that needs no token, and the payment
// and follow records, including those of a user who has none.
TEST_F(AccountSandbox, FeedbackServiceInformationAndAccountRecords) {
    const std::string token = signIn("student01", "40001");
    // Two spaces count as empty, so the content is judged without its surrounding blanks.
    EXPECT_EQ(app("user/suggest", plain({{"content", "  "}}), token).msg(), "反馈内容不能为空");
    const std::string photo = uploadedFileUrl("40001", "1.jpg");
    // The outer braces make a list of one object holding both addresses, the shape the images
    // field takes.
    json images = json::array({{{"original", photo}, {"thumbnail", photo}}});
    Reply sent = app("user/suggest", plain({{"content", "画板有时卡顿"}, {"contact", ""}, {"images", images}}), token);
    ASSERT_EQ(sent.code(), "0000000") << sent.raw;
    json five = json::array();
    // Five copies of a picture that was just accepted, so only the number of pictures can be the
    // reason for the refusal.
    for (int i = 0; i < 5; ++i) five.push_back(images[0]);
    const std::string others = uploadedFileUrl("10001", "2.jpg");
    struct Refusal {
        json fields;
        const char* msg;
    };
    // The lengths sit just past the limit: 401 characters are refused here and 400 are accepted
    // below. A value that is no list gets the same message as too many pictures.
    const Refusal refusals[] = {
        {{{"content", std::string(401, 'a')}}, "反馈内容不能超过400个字"},
        {{{"content", "a"}, {"contact", std::string(65, '1')}}, "联系方式过长"},
        {{{"content", "a"}, {"images", five}}, "图片最多4张"},
        {{{"content", "a"}, {"images", json::array({{{"original", others}, {"thumbnail", others}}})}}, "反馈图片无效"},
        {{{"content", "a"}, {"images", json::array({{{"original", "http://x/1.jpg"}}})}}, "反馈图片无效"},
        {{{"content", "a"}, {"images", "not a list"}}, "图片最多4张"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.fields.dump());
        EXPECT_EQ(app("user/suggest", plain(r.fields), token).msg(), r.msg);
    }
    EXPECT_EQ(app("user/suggest", plain({{"content", std::string(400, 'a')}}), token).code(), "0000000");
    EXPECT_FALSE(sent.biz().value("alert", "").empty());
    // Valid content without a token: feedback needs a signed-in user, and the code differs from
    // the one for a caller who lacks the right.
    EXPECT_EQ(app("user/suggest", plain({{"content", "x"}})).code(), "1000000");

    // Reachable signed out: the about screen shows them before any sign-in.
    Reply service = app("user/sysService", plain(json::object()));
    for (const char* key : {"tel", "telServiceTime", "qq", "qqServiceTime"})
        EXPECT_TRUE(service.biz()[key].is_string()) << key;
    Reply intro = app("user/intro", plain(json::object()));
    // The address in the reply is fetched as well, since a well-formed link could still lead
    // nowhere.
    EXPECT_EQ(send(pf::HttpRequest::get(intro.biz()["url"])).status, 200);

    EXPECT_TRUE(app("user/balance", plain(json::object()), token).biz().contains("coins"));
    // With one record per page, page 1 must hold P20260001 and page 2 P20260002, which shows that
    // pages follow on without repeating or skipping a record.
    Reply pays = app("user/payLogs", plain({{"pageNo", 1}, {"pageSize", 1}}), token);
    ASSERT_EQ(pays.biz()["items"].size(), 1u);
    EXPECT_EQ(pays.biz()["items"][0]["payId"], "P20260001");
    EXPECT_EQ(app("user/payLogs", plain({{"pageNo", 2}, {"pageSize", 1}}), token).biz()["items"][0]["payId"],
              "P20260002");
    // Leaving out the page fields is allowed and gives both records at once.
    EXPECT_EQ(app("user/coinsPayLogs", plain(json::object()), token).biz()["items"].size(), 2u);
    EXPECT_EQ(app("user/teafollow", plain(json::object()), token).biz()["items"][0]["teaId"], "10001");
    // Another user has no records of their own.
    EXPECT_TRUE(app("user/payLogs", plain(json::object()), signIn("parent01", "20001")).biz()["items"].empty());
}

// A teacher's and a counsellor's record carry what the tablet profile lists under 教授阶段,
// 科目 and 教材版本; the other roles carry none of it.
TEST_F(AccountSandbox, TeachersCarryTheirStagesSubjectsAndTextbooks) {
    struct Case {
        const char* account;
        const char* uid;
        // Plain text for the roles that have these values, null for those that do not.
        json grades, subjects, textbooks;
    };
    const Case cases[] = {
        {"teacher01", "10001", "初中", "数学", "人教版"},
        {"multi01", "10002", "小学", "英语", "外研版"},
        {"assistant01", "30001", "初中", "数学", "人教版"},
        {"student01", "40001", nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        json role = roleOf(c.account, c.uid);
        // The null default makes a missing key and an explicit null equal, so the student's row
        // accepts either.
        EXPECT_EQ(role.value("teaGrades", json(nullptr)), c.grades);
        EXPECT_EQ(role.value("teaSubjects", json(nullptr)), c.subjects);
        EXPECT_EQ(role.value("teaTextbooks", json(nullptr)), c.textbooks);
    }
}

// New hashes take the set rounds (within bounds); a hash of any rounds still matches, so
// accounts stored before a change of the setting keep signing in.
TEST(SandboxPasswords, NewHashesTakeTheSetRoundsAndEveryStoredOneStillMatches) {
    struct Case {
        const char* settings;
        int rounds;
    };
    // A missing or unreadable value gives the default of 20000, and a readable one is kept between
    // 1 and 10000000: 0 and -5 become 1, 99999999999 becomes the maximum. Digits in a string count
    // as a number, and 64.75 loses its fraction.
    const Case cases[] = {{"{}", 20000}, {R"({"sandbox": {"passwordHashRounds": 64}})", 64},
                          {R"({"sandbox": {"passwordHashRounds": 0}})", 1},
                          {R"({"sandbox": {"passwordHashRounds": -5}})", 1},
                          {R"({"sandbox": {"passwordHashRounds": 99999999999}})", 10000000},
                          {R"({"sandbox": {"passwordHashRounds": "96"}})", 96},
                          {R"({"sandbox": {"passwordHashRounds": "many"}})", 20000},
                          {R"({"sandbox": {"passwordHashRounds": 64.75}})", 64},
                          // Beyond any integer: no value, not a wrapped or undefined one.
                          {R"({"sandbox": {"passwordHashRounds": 1e30}})", 20000},
                          {R"({"sandbox": {"passwordHashRounds": -1e30}})", 20000},
                          {R"({"sandbox": {"passwordHashRounds": 18446744073709551615}})", 20000}};
    for (const auto& c : cases) {
        pf::Config config;
        ASSERT_TRUE(config.loadText(c.settings));
        const int rounds = kvr::sandbox::passwordHashRounds(config);
        EXPECT_EQ(rounds, c.rounds) << c.settings;
        // A hash at the upper bound takes seconds (tens under the address sanitizer).
        if (rounds > 20000) continue;
        const std::string hash = kvr::sandbox::passwordHash("pa$$ word", config);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rounds are part of the stored text, which is how passwordMatches can work
        // below without being given the configuration.
        EXPECT_EQ(hash.rfind("pbkdf2-sha256$" + std::to_string(c.rounds) + "$", 0), 0u) << hash;
        EXPECT_TRUE(kvr::sandbox::passwordMatches(hash, "pa$$ word")) << c.settings;
        // One trailing space must make the password wrong, so input is compared without trimming.
        EXPECT_FALSE(kvr::sandbox::passwordMatches(hash, "pa$$ word ")) << c.settings;
    }
}

}  // namespace
}  // namespace sandboxtest
