// The profile screen's rows by role and its editors against the sandbox: each editor's
// limits with its messages, saves the server takes or refuses, the password change.

#include <gtest/gtest.h>

#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Model/GradeModel.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/TableViewCell.h"
#include "TAVUCenter/UCenterFixture.h"
#include "UserInformation/Account/ChangePasswordViewController.h"
#include "UserInformation/Cells/DetailedInformationCell.h"
#include "UserInformation/Cells/TextfieldCell.h"
#include "UserInformation/Editors/ChangeNickNameViewController.h"
#include "UserInformation/Editors/ChangePhoneViewController.h"
#include "UserInformation/Editors/ChangeQQViewController.h"
#include "UserInformation/MyDetailedInformationViewController.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"

namespace kvr::testing {
namespace {

// Checks the profile screen, its editors and the user service behind them, from the rows each role
// sees to what a save leaves behind. An accepted save is followed to the places it must reach: the
// current user, the profile's row and, for the nickname, the server's own copy. A refused one is
// known by its toast, and in places by a request log that did not grow. Editors are driven by
// setting a field's text and then calling its change handler by hand, so both steps are needed
// before a counter or button is read. The helper here reduces the rows to their titles, so that
// whole layouts compare in one step.
std::vector<std::vector<std::string>> titlesOfRows(const MyDetailedInformationViewController::Sections& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& section : rows) {
        out.emplace_back();
        for (const auto& row : section) out.back().push_back(row->title);
    }
    return out;
}

// Sign in before openProfile, as the rows are built for the current user. `profile_` is empty
// until openProfile has run; tests compare it with top() to see whether an editor has closed
// itself after a save.
class ProfileEditing : public UCenterFixture {
protected:
    // The profile screen with the editor pushed over it, as a tap on the row does.
    std::shared_ptr<MyDetailedInformationViewController> openProfile() {
        profile_ = show(MyDetailedInformationViewController::create());
        settle(1);
        return profile_;
    }
    std::shared_ptr<ui::ViewController> top() const { return nav_->topViewController(); }
    std::shared_ptr<MyDetailedInformationViewController> profile_;
};

// Asks for the rows without building a screen. The nested lists are compared whole, so a row that
// is extra, moved or in another section fails as well as one left out.
TEST_F(ProfileEditing, RowsFollowTheRole) {
    using Titles = std::vector<std::vector<std::string>>;
    struct Case {
        const char* account;
        Titles titles;
    };
    const Case cases[] = {
        {"13800000004", {{"头像", "昵称", "性别"}, {"年级", "学校", "地区"}, {"联系手机号", "QQ号"}}},
        {"13800000001",
         {{"头像", "昵称"}, {"学校", "地区", "真实姓名", "性别", "联系手机号"}, {"教授阶段", "科目", "教材版本"}}},
        {"13800000002", {{"头像", "昵称"}, {"学校", "地区"}, {"联系手机号", "QQ号"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        ASSERT_TRUE(signIn(c.account));
        EXPECT_EQ(titlesOfRows(MyDetailedInformationViewController::rowsForCurrentUser()), c.titles);
    }
    // The current user is now the last account of the loop.
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    // A mobile that is set but too short wins over the phone: seven digits give the placeholder
    // text, not 13912345678. Only the empty mobile set further down lets the phone through.
    user->setMobile(std::string("1380000"));
    user->setPhone(std::string("13912345678"));
    EXPECT_EQ(MyDetailedInformationViewController::contactPhoneText(), "未填写") << "a short mobile is not a number";
    user->setMobile(std::string(""));
    EXPECT_EQ(MyDetailedInformationViewController::contactPhoneText(), "13912345678");
}

TEST_F(ProfileEditing, NicknameLimitsAndSave) {
    ASSERT_TRUE(signIn("13800000004"));
    openProfile();
    // Section 0, row 1 is the nickname in the student's layout, so the editor is reached the way a
    // tap reaches it.
    profile_->tableViewDidSelectRowAtIndexPath(*profile_->tableView(), {0, 1});
    pf::testing::runFor(1);
    auto editor = std::dynamic_pointer_cast<ChangeNickNameViewController>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nickNameField()->text(), "小明");
    struct Case {
        std::string text;
        const char* counter;
        bool enabled;
    };
    // The counter works in UTF-16 units: a Chinese character counts 1, so four times five of them
    // make 20/20, while one emoji counts 2. The emoji leaves the button enabled, since that rule
    // is applied only at submit. Zero and 21 are the first values outside the range on either
    // side.
    const Case cases[] = {
        {"", "0/20", false},
        {std::string(20, 'a'), "20/20", true},
        {std::string(21, 'a'), "21/20", false},
        {"二十个汉字二十个汉字二十个汉字二十个汉字", "20/20", true},
        {"😀", "2/20", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor->nickNameField()->setText(c.text);
        editor->textFielDidChange(*editor->nickNameField());
        EXPECT_EQ(editor->limitLabel()->text(), c.counter);
        ASSERT_TRUE(editor->itemBtn());
        EXPECT_EQ(editor->itemBtn()->isEnabled(), c.enabled);
    }
    server_->clearRequestLog();
    // Four units long, well within the limit, so it is the emoji rule that refuses it.
    editor->nickNameField()->setText("小明😀");
    editor->requestSaveUserInfo();
    EXPECT_EQ(toast(), "昵称不能包含表情");
    // Submit is called directly, past a button that would be disabled at 21, to show that it
    // checks the length itself.
    editor->nickNameField()->setText(std::string(21, 'b'));
    editor->requestSaveUserInfo();
    EXPECT_EQ(toast(), "昵称不能超过20个字符");
    // Gives a request time to reach the server; only then does the empty log show that both
    // refusals were local.
    settle(1);
    EXPECT_TRUE(server_->requestsTo("user/changeProfile").empty());

    // A refused save keeps what was typed and the screen.
    server_->setFault("user/changeProfile", {0, 500, false, false, 1});
    // The blanks around the name matter twice: the refused save must leave them in the field, and
    // the later accepted one must store the name without them.
    editor->nickNameField()->setText(" 小雨 ");
    editor->requestSaveUserInfo();
    settle(1);
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(editor->nickNameField()->text(), " 小雨 ");
    // The current user changes only after the server has accepted, so a failed save leaves the old
    // name.
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->nickname().value_or(""), "小明");
    clearOverlays();
    // Blanks only are refused at submit, whatever the counter allows.
    const auto savesBefore = server_->requestsTo("user/changeProfile").size();
    // Tabs and line breaks count as blank too. The change handler runs as well, so the refusal is
    // seen after the screen has reacted to the text.
    for (const char* blanks : {"   ", "\t \n"}) {
        editor->nickNameField()->setText(blanks);
        editor->textFielDidChange(*editor->nickNameField());
        editor->requestSaveUserInfo();
        EXPECT_EQ(toast(), "昵称不能为空") << blanks;
        clearOverlays();
    }
    settle(1);
    // Compared with the count taken before the loop, as the log may already hold the save that
    // failed.
    EXPECT_EQ(server_->requestsTo("user/changeProfile").size(), savesBefore);
    // Saved trimmed, and the row shows what was saved.
    editor->nickNameField()->setText(" 小雨 ");
    // The same text as in the refused try; the fault was good for one request, so this one goes
    // through.
    editor->requestSaveUserInfo();
    settle(1);
    EXPECT_EQ(top(), profile_);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->nickname().value_or(""), "小雨");
    EXPECT_EQ(profile_->cellModelWithIndexPath({0, 1})->detailText, "小雨");
    // The server has it too.
    std::shared_ptr<UserDetailInfoModel> detail;
    // The detail reply is merged into the current user. Had the server kept 小明, the check below
    // would find it there again, so the name is read from the user and not from `detail`.
    ASSERT_FALSE(awaitValue(detail, [&](auto deliver, auto fail) {
        UserModuleData::sharedUserModuleData()->requestUserDetailInfoStartSuccessFailure(nullptr, deliver, fail);
    }));
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->nickname().value_or(""), "小雨");
}

TEST_F(ProfileEditing, ContactPhoneGroupsDigitsAndSavesThemBare) {
    ASSERT_TRUE(signIn("13800000004"));
    openProfile();
    auto editor = ChangePhoneViewController::create();
    // The profile row's placeholder must not end up in the field as if it were a number.
    editor->setPhone("未填写");
    EXPECT_EQ(editor->phoneField()->text(), "");
    editor->setPhone("13912345678");
    EXPECT_EQ(editor->phoneField()->text(), "139 1234 5678");
    editor->setPhone("");
    std::string finished;
    editor->setFinishBlock([&](const std::string& t) { finished = t; });
    nav_->pushViewControllerAnimated(editor, false);
    pf::testing::runFor(1);
    EXPECT_FALSE(editor->submitBtn()->isEnabled());
    // Typing digit by digit inserts the spaces at 3 and 8; a 12th digit is refused.
    auto& field = *editor->phoneField();
    // The digit is appended only if the delegate agrees, then the change handler regroups the
    // text. Eleven digits and two spaces make the 13 characters of \"139 1234 5678\"; the final 9
    // is refused, so the text still ends in 8.
    for (char d : std::string("139123456789")) {
        if (editor->textFieldShouldChangeCharactersInRangeReplacementString(field, {0, 0}, std::string(1, d)))
            field.setText(field.text() + d);
        editor->textFielDidChange(field);
    }
    EXPECT_EQ(field.text(), "139 1234 5678");
    EXPECT_TRUE(editor->submitBtn()->isEnabled());
    // Same length and grouping as before; only the first digit differs, and that alone disables
    // the button.
    field.setText("239 1234 5678");
    editor->textFielDidChange(field);
    EXPECT_FALSE(editor->submitBtn()->isEnabled());
    field.setText("139 1234 5678");
    editor->textFielDidChange(field);
    // Sent through the button and not by calling the save, so the button's wiring is covered too.
    editor->submitBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    settle(1);
    // The spaces are for display only: the finish block and the current user both get the eleven
    // bare digits.
    EXPECT_EQ(finished, "13912345678");
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->mobile().value_or(""), "13912345678");
    EXPECT_EQ(top(), profile_);
}

TEST_F(ProfileEditing, QQNumberLengthsAndNumberTest) {
    // Both ends of the allowed length, 5 and 12, pass. The rest would slip through a lenient
    // number parser: signs, a blank at either end and full-width digits are all refused.
    const std::pair<const char*, bool> numbers[] = {
        {"12345", true},   {"123456789012", true}, {"12a45", false}, {"", false},       {"-12345", false},
        {"+123456", false}, {" 12345", false},     {"12345 ", false}, {"+", false},     {"１２３４５", false}};
    for (const auto& [text, ok] : numbers) EXPECT_EQ(ChangeQQViewController::isValidQQNumber(text), ok) << text;
    ASSERT_TRUE(signIn("13800000004"));
    openProfile();
    auto editor = ChangeQQViewController::create();
    editor->setQQNumber("");
    nav_->pushViewControllerAnimated(editor, false);
    pf::testing::runFor(1);
    EXPECT_EQ(editor->limitLabel()->text(), "0/12");
    EXPECT_FALSE(editor->itemBtn()->isEnabled());
    auto& field = *editor->QQField();
    // Four digits, one short of the least allowed.
    field.setText("1234");
    editor->textFielDidChange(field);
    EXPECT_FALSE(editor->itemBtn()->isEnabled());
    // The button is judged after the blank is removed: six characters become five digits, which
    // are enough.
    field.setText("12 345");
    editor->textFielDidChange(field);
    EXPECT_EQ(field.text(), "12345") << "spaces vanish at once";
    EXPECT_TRUE(editor->itemBtn()->isEnabled());
    field.setText("123456789012");
    // At the full twelve digits one more is refused, yet the next call, which replaces the last
    // digit with nothing, is allowed. Without that exception a full field could not be shortened.
    EXPECT_FALSE(editor->textFieldShouldChangeCharactersInRangeReplacementString(field, {12, 0}, "3"));
    EXPECT_TRUE(editor->textFieldShouldChangeCharactersInRangeReplacementString(field, {11, 1}, ""));
    field.setText("12a45");
    editor->textFielDidChange(field);
    // Submit repeats the digit check, so a text put in past the typing rules is still stopped with
    // a message.
    editor->requestSaveUserInfo();
    EXPECT_EQ(toast(), "QQ号码不能包含字符!");
    field.setText("800061688");
    editor->textFielDidChange(field);
    editor->requestSaveUserInfo();
    settle(1);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->qq().value_or(""), "800061688");
    EXPECT_EQ(top(), profile_);
}

// These two rows have no save button: the choice itself sends the request, so each check needs
// only a settle after it.
TEST_F(ProfileEditing, SexAndGradeChoicesSaveAtOnce) {
    ASSERT_TRUE(signIn("13800000004"));
    openProfile();
    profile_->tableViewDidSelectRowAtIndexPath(*profile_->tableView(), {0, 2});
    ASSERT_TRUE(profile_->sexSheet());
    // The button's index is the stored value: index 2 saves sex 2, which the row shows as 女.
    profile_->actionSheetClickedButtonAtIndex(*profile_->sexSheet(), 2);
    settle(1);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->sex(), 2);
    EXPECT_EQ(profile_->cellModelWithIndexPath({0, 2})->detailText, "女");
    profile_->tableViewDidSelectRowAtIndexPath(*profile_->tableView(), {1, 0});
    auto grade = GradeModel::create();
    grade->setGradeId(9);
    grade->setSectionId(2);
    grade->setName(std::string("九年级"));
    // Makes the chooser's delegate call by hand with a ready grade, so no chooser screen has to be
    // operated.
    profile_->selectedLearnStagesWithGradeModelSelectedInfoType(grade, 1);
    settle(2);
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->gradeName().value_or(""), "九年级");
    EXPECT_EQ(profile_->cellModelWithIndexPath({1, 0})->detailText, "九年级");
}

TEST_F(ProfileEditing, PasswordChecksThenChangeAndSignInWithTheNewOne) {
    struct Case {
        const char *current, *fresh, *repeat, *message;
    };
    // The checks run in a fixed order and the first that fails gives the message; an empty message
    // means that all passed. With \"a\", \"123456\" and no repeat, the length is fine and the
    // repeat is asked for. With 123456 three times the pair matches, so the comparison with the
    // old password decides. The current password has no length rule: \"a\" passes. Lengths 6 and
    // 18 are accepted, 5 and 19 are not.
    const Case cases[] = {
        {"", "", "", "请输入原密码"},
        {"a", "", "", "请输入新密码"},
        {"a", "12345", "12345", "密码长度不能小于6位"},
        {"a", "123456", "", "请输入确认密码"},
        {"123456", "1234567", "123456", "两次输入的密码不一致"},
        {"123456", "123456", "123456", "新密码不能与旧密码一致"},
        {"a", "1234567890123456789", "1234567890123456789", "密码长度不能超过18位"},
        {"a", "123456789012345678", "123456789012345678", ""},
        {"a", "123456", "123456", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangePasswordViewController::checkPasswords(c.current, c.fresh, c.repeat), c.message)
            << c.current << "/" << c.fresh << "/" << c.repeat;

    ASSERT_TRUE(signIn("13800000004"));
    auto screen = show(ChangePasswordViewController::create());
    // The table creates its cells as it lays itself out, so this comes before the cells are asked
    // for.
    screen->tableView()->layoutIfNeeded();
    // Section 0 holds the current password, section 1 the new one and its repeat.
    auto current = screen->fieldCell(0, 0), fresh = screen->fieldCell(1, 0), repeat = screen->fieldCell(1, 1);
    ASSERT_TRUE(current && fresh && repeat);
    EXPECT_TRUE(current->textfield()->isSecureTextEntry());
    // The field is full at 18, so the next character is refused while typing, with the same
    // message that submit gives.
    fresh->textfield()->setText(std::string(18, 'x'));
    EXPECT_FALSE(screen->textFieldShouldChangeCharactersInRangeReplacementString(*fresh->textfield(), {18, 0}, "y"));
    EXPECT_EQ(toast(), "密码长度不能超过18位");

    // A wrong current password: the server refuses and every field keeps its text.
    current->textfield()->setText("wrong-pass");
    fresh->textfield()->setText("brand-new-7");
    repeat->textfield()->setText("brand-new-7");
    // The new password passes every local check (eleven characters, repeated, unlike the current
    // one), so the refusal can come only from the server.
    screen->submitPassword();
    settle(1);
    EXPECT_EQ(toast(), "原密码错误");
    EXPECT_EQ(current->textfield()->text(), "wrong-pass");
    clearOverlays();
    auto service = UserModuleData::sharedUserModuleData();
    // Stores what a real session would have on disk. Without these three saves the checks after
    // the sign-out would hold even if nothing were cleared.
    service->saveLoginUserToDisk(VNTGlobal::sharedVNTGlobal()->users());
    service->saveSelectedUserToDisk(VNTGlobal::sharedVNTGlobal()->userModel());
    service->saveAccountNoPassword(std::string("13800000004"), std::string(kPassword));
    // What the sign-in screen would read when the shell builds it on the notification.
    int loggedOut = 0;
    std::optional<std::string> rememberedAtSignIn;
    pf::NotificationCenter::defaultCenter().addObserver(this, UserModuleData::kLogoutSuccessNotification,
                                                        [&](const pf::Notification&) {
                                                            ++loggedOut;
                                                            // Read inside the handler because the order matters:
                                                            // the password has to be gone by the time the
                                                            // notification is posted. A look after the call
                                                            // could not tell whether it was cleared before or
                                                            // after.
                                                            rememberedAtSignIn = service->getPassword();
                                                        });
    // The other two fields still hold the new password from the refused try, so only this one is
    // corrected.
    current->textfield()->setText(kPassword);
    screen->submitPassword();
    settle(1);
    EXPECT_EQ(loggedOut, 1);
    // An absent and an empty password both count as none. The streamed value is read only when the
    // check fails, and then it is known to be present.
    EXPECT_FALSE(rememberedAtSignIn.has_value() && !rememberedAtSignIn->empty()) << *rememberedAtSignIn;
    EXPECT_FALSE(service->getPassword().has_value() && !service->getPassword()->empty());
    // Signed out as a sign-out does: no current user, nothing of the old session stored.
    EXPECT_FALSE(VNTGlobal::sharedVNTGlobal()->userModel());
    EXPECT_TRUE(VNTGlobal::sharedVNTGlobal()->users().empty());
    EXPECT_FALSE(service->getSelectedUserFromDisk());
    EXPECT_FALSE(service->getLoginUserFromDisk().has_value() && !service->getLoginUserFromDisk()->empty());
    // The user name stays, unlike the password and the session.
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey(UserModuleData::kUserNameKey), "13800000004");
    // No password reaches the sandbox's log in the clear.
    for (const auto& r : server_->requestsTo("user/changePwd")) {
        // Looks for the text anywhere in the logged fields, so a password inside a longer value is
        // found too.
        EXPECT_EQ(r.fieldsJson.find("brand-new-7"), std::string::npos);
        EXPECT_EQ(r.fieldsJson.find(kPassword), std::string::npos);
    }
    // The old password no longer signs in; the new one does.
    VNTGlobal::UserList users;
    // Here a failure is the expected result: awaitValue must return one for the old password and
    // none for the new one.
    EXPECT_TRUE(awaitValue(users, [&](auto deliver, auto fail) {
        UserModuleData::sharedUserModuleData()->requestLoginWithUsernamePasswordStartSuccessFailure(
            "13800000004", kPassword, nullptr, deliver, fail);
    }));
    EXPECT_FALSE(awaitValue(users, [&](auto deliver, auto fail) {
        UserModuleData::sharedUserModuleData()->requestLoginWithUsernamePasswordStartSuccessFailure(
            "13800000004", "brand-new-7", nullptr, deliver, fail);
    }));
}

}  // namespace
}  // namespace kvr::testing

namespace kvr::testing {
namespace {

// Covers a request sent for one user and answered when another is current. The caller still gets
// its answer, but the reply must not write into whoever is current by then.
TEST_F(ProfileEditing, RepliesThatLandAfterASwitchAreMergedIntoNoOtherUser) {
    auto student = signIn("13800000004");
    ASSERT_TRUE(student);
    int posted = 0;
    // Counts the announcements of an edit. It must stay at zero, because listeners would take one
    // as a change to the user now on screen.
    pf::NotificationCenter::defaultCenter().addObserver(this, UserModuleData::kEditUserInfoSuccessNotification,
                                                        [&](const pf::Notification&) { ++posted; });
    // Swaps the current user in memory, with no sign-in and no request of its own, and returns the
    // new one so that its fields can be checked for changes.
    auto switchTo = [] {
        auto other = UserModel::create();
        other->setUid(std::string("another-uid"));
        other->setRole(2);
        other->setNickname(std::string("家长"));
        other->setName(std::string("家长甲"));
        VNTGlobal::sharedVNTGlobal()->setUserModel(other);
        return other;
    };
    auto service = UserModuleData::sharedUserModuleData();
    // A profile save answered after the switch answers its caller and changes no one else.
    server_->setFault("user/changeProfile", {0.5, 0, false, false, 1});
    auto params = EditUserParams::create();
    params->setType(2);
    params->setNickname(std::string("新名字"));
    bool saved = false;
    service->requestSaveUserInfoStartSuccessFailure(params, nullptr, [&](const std::string&) { saved = true; },
                                                    nullptr);
    // The switch has to fall between sending and reply. Waiting for the request to be in flight
    // fixes the first end, and the fault's half-second delay holds off the second.
    ASSERT_TRUE(pf::testing::runUntil([&] { return server_->requestsInFlight() > 0; }, 5));
    auto other = switchTo();
    settle(1);
    EXPECT_TRUE(saved);
    EXPECT_EQ(other->nickname().value_or(""), "家长");
    EXPECT_EQ(posted, 0);
    // A detail reply likewise.
    VNTGlobal::sharedVNTGlobal()->setUserModel(student);
    server_->setFault("user/detail", {0.5, 0, false, false, 1});
    bool detailed = false;
    service->requestUserDetailInfoStartSuccessFailure(nullptr, [&](const auto&) { detailed = true; }, nullptr);
    ASSERT_TRUE(pf::testing::runUntil([&] { return server_->requestsInFlight() > 0; }, 5));
    // A new user object again, so nothing left by the first half can affect the checks below.
    other = switchTo();
    settle(1);
    EXPECT_TRUE(detailed);
    EXPECT_EQ(other->name().value_or(""), "家长甲");
    EXPECT_EQ(other->nickname().value_or(""), "家长");
}

// Goes straight to the service, with no editor in front, so the rules hold for any caller and not
// only for screens that check first.
TEST_F(ProfileEditing, TheServiceRefusesFieldsOutOfTheirRules) {
    ASSERT_TRUE(signIn("13800000004"));
    // `type` selects the field the service looks at, and `fill` sets just that one. In this table
    // 2 goes with the nickname, 4 with the sex, 5 with the phone and 6 with the QQ number.
    struct Case {
        std::int64_t type;
        std::function<void(EditUserParams&)> fill;
        const char* message;
    };
    // Most values miss by little: 21 characters against 20, sex 3 where 2 is accepted, and a QQ
    // text of a valid length whose only fault is its letters.
    const Case cases[] = {
        {2, [](EditUserParams& p) { p.setNickname(std::string(21, 'n')); }, "昵称不能超过20个字符"},
        {2, [](EditUserParams& p) { p.setNickname(std::string("小明😀")); }, "昵称不能包含表情"},
        {4, [](EditUserParams& p) { p.setSex(3); }, "性别不正确"},
        {5, [](EditUserParams& p) { p.setPhone(std::string("2391234567")); }, "手机号格式不正确"},
        {6, [](EditUserParams& p) { p.setQq(std::string("12ab5")); }, "QQ号码格式不正确"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto params = EditUserParams::create();
        params->setType(c.type);
        c.fill(*params);
        std::string alert;
        auto failure = awaitValue(alert, [&](auto deliver, auto fail) {
            UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(params, nullptr, deliver,
                                                                                         fail);
        });
        // Must hold before the next check, which reads the failure's text.
        ASSERT_TRUE(failure);
        EXPECT_EQ(*failure, c.message);
    }
}

// A suite of its own, so that only the gallery is repeated for each device and the tests of the
// base class are not.
class ProfileGallery : public ProfileEditing, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProfileGallery, ProfileAndEditors) {
    // Done before any screen is built. The window's frame is set after the switch, so that it
    // takes the tablet's bounds.
    if (std::string(GetParam()) == "pad") {
        usePad();
        window_->setFrame(ui::Screen::mainScreen().bounds());
    }
    // Two roles whose rows differ, as RowsFollowTheRole lists them. Account and device are both
    // part of the picture's name, so no picture replaces another.
    for (const char* account : {"13800000004", "13800000001"}) {
        ASSERT_TRUE(signIn(account));
        openProfile();
        picture(std::string("profile-") + account + "-" + GetParam());
    }
    // The editors get fixed values through their setters, so these pictures do not depend on the
    // data of the account signed in last.
    auto nick = ChangeNickNameViewController::create();
    nick->setNickName("小明");
    show(nick);
    picture(std::string("editor-nickname-") + GetParam());
    auto phone = ChangePhoneViewController::create();
    phone->setPhone("13912345678");
    show(phone);
    picture(std::string("editor-phone-") + GetParam());
    auto qq = ChangeQQViewController::create();
    qq->setQQNumber("800061688");
    show(qq);
    picture(std::string("editor-qq-") + GetParam());
    show(ChangePasswordViewController::create());
    picture(std::string("password-") + GetParam());
}

// These strings do double duty: \"pad\" is compared in the test to choose the tablet, and each one
// ends the names of its pictures.
INSTANTIATE_TEST_SUITE_P(Devices, ProfileGallery, ::testing::Values("phone", "pad"));

}  // namespace
}  // namespace kvr::testing
