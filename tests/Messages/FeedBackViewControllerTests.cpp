// Customer service and feedback against the sandbox: the service hours, the QQ and phone
// tiles through the URL opener, the form's rules, a send with two photos through the file
// server, failed uploads and sends that keep the form, the leave check, the tablet's reset.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Model/SysServiceModel.h"
#include "Messages/Feedback/FeedBackViewController.h"
#include "Messages/MessagesFixture.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/TextInput/PWTextView.h"

namespace kvr::testing {
namespace {

// A solid 64 by 48 picture. The pixel vector must hold exactly width times height values, and
// scale 1 makes its size in points equal its size in pixels.
std::shared_ptr<ui::Image> feedbackPhoto(std::uint32_t argb) {
    ui::Bitmap bitmap{64, 48, std::vector<std::uint32_t>(64 * 48, argb)};
    return ui::Image::imageWithBitmap(std::move(bitmap), 1);
}

// Drives the feedback screen through its real controls. The typing, photo and row height helpers
// dereference feedback_, so a test has to call open(), or assign feedback_ itself as the tablet
// send test does, before using them.
class FeedbackScreen : public MessagesFixture {
protected:
    // The tablet send test registers this fixture as an observer with a lambda that captures a
    // local counter by reference, so the registration must not outlive the test. The keyboard is
    // shared by the whole process and is reset here too, or the next test would start with it up.
    void TearDown() override {
        pf::testing::resetTextInput();
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        MessagesFixture::TearDown();
    }
    // The screen pushed over a root, as the user centre's row opens it.
    std::shared_ptr<FeedBackViewController> open() {
        // The plain root beneath gives the screen something to go back to. Tests tell that the
        // form has left by comparing topViewController() with feedback_.
        show(BaseViewController::create());
        feedback_ = FeedBackViewController::create();
        nav_->pushViewControllerAnimated(feedback_, false);
        // The service info is fetched while this runs: the first test reads the hours directly
        // after open() without any wait of its own.
        settle(1);
        return feedback_;
    }
    // Typed text goes to the first responder, so focus comes first. Going through the keyboard
    // instead of setting the text makes the length limit, the counter and the submit button react
    // as they do for a user. The same holds for typeContact().
    void typeIntoTextBox(const std::string& text) {
        feedback_->limitTextView()->textView()->becomeFirstResponder();
        pf::testing::typeText(text);
        pf::testing::runFor(0.5);
    }
    void typeContact(const std::string& text) {
        feedback_->contactTextField()->becomeFirstResponder();
        pf::testing::typeText(text);
        pf::testing::runFor(0.5);
    }
    void choosePhotos(int count) {
        std::vector<PhotosCollectionView::Photo> photos;
        // Shifts 0x30 by one colour channel per photo, so the pictures differ: photo 0 is
        // 0xff000030 and photo 1 is 0xff003000. Keep count at 4 or below, as a fifth photo would
        // shift a 32-bit value by 32 bits, which is undefined.
        for (int i = 0; i < count; ++i) photos.emplace_back(feedbackPhoto(0xff000000u | (0x30u << (8 * i))));
        // Replaces the whole selection and then refreshes the form, so choosePhotos(0) takes the
        // chosen photos away again.
        feedback_->collectionView()->setResultPhotos(photos);
        feedback_->collectionView()->completeUpdateUI();
        pf::testing::runFor(0.5);
    }
    // Where the input shows on the screen, the form's lift included.
    static ui::Rect onScreen(ui::View& input) {
        // Converting to a null view gives window coordinates. Adding the window's own vertical
        // origin turns them into screen coordinates, which is what the keyboard's frame is
        // compared in. Only y is adjusted, as the tests that use this look at vertical positions.
        ui::Rect r = input.convertRectToView(input.bounds(), nullptr);
        if (auto w = input.window()) r.origin.y += w->frame().origin.y;
        return r;
    }
    // Asks the table delegate directly for section 1, row 0, the row whose height depends on the
    // photos. A missing answer becomes 0, which fails the comparison instead of throwing.
    ui::Float textRowHeight() {
        return feedback_->tableViewHeightForRowAtIndexPath(*feedback_->tableView(), {1, 0}).value_or(0);
    }
    std::shared_ptr<FeedBackViewController> feedback_;
};

TEST_F(FeedbackScreen, SendWithTwoPhotosGoesThroughTheFileServer) {
    ASSERT_TRUE(signIn("13800000004"));
    open();
    EXPECT_EQ(feedback_->title(), "客服与反馈");
    // These hours come from the sandbox's service info. The built-in text shown without it is
    // different, as the test with the failed fetch checks.
    EXPECT_EQ(feedback_->feedBackServerView()->phoneServerTime()->text(), "服务时间: 周一至周日 9:00-21:00");
    EXPECT_EQ(feedback_->feedBackServerView()->onlinServerTime()->text(), "服务时间: 周一至周五 9:00-18:00");
    EXPECT_FALSE(feedback_->submitBtn()->isEnabled());

    choosePhotos(2);
    EXPECT_FALSE(feedback_->submitBtn()->isEnabled()) << "photos alone do not enable the button";
    EXPECT_TRUE(feedback_->addPhotoBtn()->isHidden());
    EXPECT_FALSE(feedback_->collectionView()->isHidden());
    // The row's height with photos on a phone. The tablet has its own values: 334 with photos and
    // 250 without.
    EXPECT_EQ(textRowHeight(), 210);
    typeIntoTextBox("画板偶尔卡顿");
    EXPECT_TRUE(feedback_->submitBtn()->isEnabled());
    // The counter counts characters, not bytes: these six characters take 18 bytes in UTF-8 and
    // still show as 6.
    EXPECT_EQ(feedback_->limitTextView()->limitLabel()->text(), "6/400");
    typeContact("13800000004");
    EXPECT_TRUE(feedback_->isContactFieldEdited());
    EXPECT_LE(onScreen(*feedback_->contactTextField()).maxY(), ui::Keyboard::shared().frame().minY())
        << "the contact field stays above the keyboard";
    feedback_->view()->endEditing(true);
    // Lets the form's way back down finish. Read earlier, the transform could still be part way to
    // identity.
    pf::testing::runFor(1);
    EXPECT_FALSE(feedback_->isContactFieldEdited());
    EXPECT_EQ(feedback_->view()->transform(), ui::AffineTransform::identity());
    picture("feedback-phone-filled");

    feedback_->submitBtnAction();
    // The photos go up on a background queue: wait for the send's outcome.
    pf::testing::runUntil([] { return toast() == "我们将尽快给您答复"; }, 20);
    settle(1);
    EXPECT_EQ(server_->requestsTo("rest/v1/uploadFile").size(), 2u);
    auto sends = server_->requestsTo("user/suggest");
    // Stops the test here if nothing was sent, since sends[0] is read next.
    ASSERT_EQ(sends.size(), 1u);
    const auto sent = nlohmann::json::parse(sends[0].fieldsJson);
    EXPECT_EQ(sent.value("content", ""), "画板偶尔卡顿");
    EXPECT_EQ(sent.value("contact", ""), "13800000004");
    ASSERT_EQ(sent["images"].size(), 2u);
    // Different addresses show that each image entry carries the result of its own upload. This
    // relies on the two photos having different colours.
    EXPECT_NE(sent["images"][0].value("original", ""), sent["images"][1].value("original", ""));
    EXPECT_EQ(sends[0].rtnCode, "0000000");
    EXPECT_EQ(toast(), "我们将尽快给您答复");
    EXPECT_NE(nav_->topViewController(), feedback_) << "the phone screen leaves after a send";
}

// The form rises by what the keyboard covers of the input being edited and of 提交, only
// while it covers them: a form that moves when nothing is covered puts another control
// under the next tap. The input itself never rises past the top of the screen.
TEST_F(FeedbackScreen, TheFormRisesOnlyByWhatTheKeyboardCoversOfTheInputAndSubmit) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        if (pad) usePad();
        ASSERT_TRUE(signIn("13800000004"));
        open();
        auto& box = *feedback_->limitTextView()->textView();
        auto& contact = *feedback_->contactTextField();
        auto& submit = *feedback_->submitBtn();
        // The resting places are measured before any keyboard shows. Once the form has risen,
        // onScreen() includes the lift and can no longer serve as the base of the calculation.
        const ui::Rect boxAtRest = onScreen(box);
        const ui::Rect contactAtRest = onScreen(contact);
        const ui::Rect submitAtRest = onScreen(submit);
        const ui::Float viewTop = onScreen(*feedback_->view()).minY();
        auto check = [&](ui::View& input, const ui::Rect& atRest, const char* what) {
            SCOPED_TRACE(what);
            const ui::Float keyboardTop = ui::Keyboard::shared().frame().minY();
            // Without this the lift could rightly be 0 and the checks below would prove nothing. A
            // failed ASSERT inside the lambda leaves only the lambda, not the test.
            ASSERT_GT(submitAtRest.maxY(), keyboardTop) << "the keyboard covers 提交 at rest";
            // Ten points of air are kept above the keyboard. With the keyboard's top at 400, an
            // input from 380 to 420 needs 30 and a submit button ending at 450 needs 60. If the
            // view starts at 64, the input has 316 of room, so the lift is max(30, min(60, 316)) =
            // 60. Were the input just 40 below the view's top, the button's share would be cut to
            // 40.
            const ui::Float covered = std::max<ui::Float>(0, atRest.maxY() + 10 - keyboardTop);
            const ui::Float submitCovered = std::max<ui::Float>(0, submitAtRest.maxY() + 10 - keyboardTop);
            const ui::Float lift = std::max(covered, std::min(submitCovered, atRest.minY() - viewTop));
            EXPECT_GT(lift, 0);
            // Moving up is a negative ty, hence the sign. Half a point is allowed for rounding.
            EXPECT_NEAR(-feedback_->view()->transform().ty, lift, 0.5);
            EXPECT_LE(onScreen(input).maxY(), keyboardTop);
            EXPECT_GE(onScreen(input).minY(), viewTop - 0.5);
            EXPECT_LE(onScreen(submit).maxY(), keyboardTop) << "提交 shows above the keyboard";
        };
        typeIntoTextBox("画板偶尔卡顿");
        check(box, boxAtRest, "text box");
        // Focus passes from one field to the other with the form already risen. The expected lift
        // is still worked out from the resting place, so a lift added on top of the previous one
        // would fail here.
        typeContact("1");
        check(contact, contactAtRest, "contact");
        // Back to the text box with the keyboard still up.
        box.becomeFirstResponder();
        pf::testing::runFor(1);
        check(box, boxAtRest, "text box again");
        feedback_->view()->endEditing(true);
        pf::testing::runFor(1);
        EXPECT_EQ(feedback_->view()->transform(), ui::AffineTransform::identity());
        // The keyboard goes while the form is still rising: the form comes back to rest.
        contact.becomeFirstResponder();
        pf::testing::runFor(0.1);
        feedback_->view()->endEditing(true);
        pf::testing::runFor(1);
        EXPECT_EQ(feedback_->view()->transform(), ui::AffineTransform::identity());
        // Compares the whole rectangle, so the field has to be back exactly where it was measured
        // before the first keyboard.
        EXPECT_EQ(onScreen(contact), contactAtRest);
        pf::testing::resetTextInput();
    }
}

// A tap anywhere outside the fields ends editing, on both devices and after the screen
// came back from another one; a tap on the other field moves the editing there.
TEST_F(FeedbackScreen, TapOutsideTheFieldsEndsEditing) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        if (pad) usePad();
        ASSERT_TRUE(signIn("13800000004"));
        open();
        auto& box = *feedback_->limitTextView()->textView();
        auto& contact = *feedback_->contactTextField();
        // The right end of the "我要反馈" header, below the tiles: no control there.
        auto& table = *feedback_->tableView();
        // Eight points into the header, in the table's own coordinates: 20 + 78 + 8 = 106 on the
        // tablet and 15 + 70 + 8 = 93 on the phone. A change of the tile card's margins or height
        // has to be followed here, or the tap lands on a tile.
        const ui::Float headerY = (pad ? 20 + 78 : 15 + 70) + 8;
        // Once the form has come to rest above the keyboard.
        auto tapOutside = [&] {
            pf::testing::runFor(1);
            // The point belongs to the table, which rises with the form, so the same numbers hit
            // the header whether or not the form has risen.
            pf::testing::tap(table, ui::Point{table.bounds().size.width - 10, headerY});
            pf::testing::runFor(1);
        };
        // The second round repeats everything after the screen was covered and shown again, which
        // catches tap handling that is lost when the view disappears.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first showing" : "after another screen");
            typeIntoTextBox("卡顿");
            ASSERT_TRUE(ui::Keyboard::shared().isVisible());
            tapOutside();
            EXPECT_FALSE(box.isFirstResponder());
            EXPECT_FALSE(ui::Keyboard::shared().isVisible());
            EXPECT_EQ(feedback_->view()->transform(), ui::AffineTransform::identity());

            typeContact("1");
            tapOutside();
            EXPECT_FALSE(contact.isFirstResponder());
            EXPECT_FALSE(ui::Keyboard::shared().isVisible());
            EXPECT_FALSE(feedback_->isContactFieldEdited());

            box.becomeFirstResponder();
            pf::testing::runFor(1);
            // The tap that ends editing must not swallow this one: the contact field has to take
            // the focus from the text box.
            pf::testing::tap(contact);
            pf::testing::runFor(1);
            EXPECT_TRUE(contact.isFirstResponder()) << "a tap on a field edits that field";
            feedback_->view()->endEditing(true);
            pf::testing::runFor(1);

            // Away and back, as when a photo picker covered the form.
            nav_->pushViewControllerAnimated(BaseViewController::create(), false);
            settle(0.5);
            nav_->popViewControllerAnimated(false);
            settle(0.5);
        }
        pf::testing::resetTextInput();
    }
}

TEST_F(FeedbackScreen, FailuresKeepTheForm) {
    ASSERT_TRUE(signIn("13800000004"));
    open();
    // The form's own checks.
    feedback_->submitBtnAction();
    EXPECT_EQ(toast(), "提交内容不能为空");
    typeIntoTextBox("很好😀");
    feedback_->submitBtnAction();
    EXPECT_EQ(toast(), "提交内容不能包含表情");
    EXPECT_TRUE(server_->requestsTo("user/suggest").empty());
    while (!feedback_->limitTextView()->textView()->text().empty()) pf::testing::deleteBackward();
    EXPECT_FALSE(feedback_->submitBtn()->isEnabled()) << "deleting the text disables the button";
    // Photos with no text, or blanks, are checked here and never reach the service.
    choosePhotos(1);
    // The same message is expected twice in a row. The earlier toast has to be gone first, which
    // the assertion below confirms, or the old one would satisfy the next check.
    pf::testing::runFor(3);
    ASSERT_EQ(toast(), "");
    feedback_->submitBtnAction();
    EXPECT_EQ(toast(), "提交内容不能为空");
    typeIntoTextBox("   ");
    pf::testing::runFor(3);
    ASSERT_EQ(toast(), "");
    feedback_->submitBtnAction();
    EXPECT_EQ(toast(), "提交内容不能为空");
    settle(1);
    EXPECT_TRUE(server_->requestsTo("user/suggest").empty());
    EXPECT_TRUE(server_->requestsTo("rest/v1/uploadFile").empty());
    while (!feedback_->limitTextView()->textView()->text().empty()) pf::testing::deleteBackward();
    choosePhotos(0);

    // A failing upload sends nothing at all.
    typeIntoTextBox("声音断断续续");
    choosePhotos(2);
    kvr::sandbox::Fault fault;
    // The fault stays in force until clearFaults(), so an upload made before then fails.
    fault.httpStatus = 500;
    server_->setFault("rest/v1/uploadFile", fault);
    feedback_->submitBtnAction();
    pf::testing::runUntil([] { return toast() == "上传图片失败"; }, 20);
    EXPECT_EQ(toast(), "上传图片失败");
    EXPECT_TRUE(server_->requestsTo("user/suggest").empty());
    // Photos go up one after the other, and the first failure stops the rest: two were chosen, one
    // request was made.
    EXPECT_EQ(server_->requestsTo("rest/v1/uploadFile").size(), 1u) << "the later photo is not tried";
    EXPECT_EQ(feedback_->limitTextView()->textView()->text(), "声音断断续续");
    // Text and photos are both still there, so the user can send again without filling in the form
    // anew.
    EXPECT_EQ(feedback_->collectionView()->resultPhotos().size(), 2u);
    EXPECT_TRUE(feedback_->submitBtn()->isEnabled());
    server_->clearFaults();

    // A send the service refuses: its text, the form kept.
    typeContact(std::string(70, '1'));
    feedback_->submitBtnAction();
    pf::testing::runUntil([] { return toast() == "联系方式过长"; }, 20);
    EXPECT_EQ(toast(), "联系方式过长");
    EXPECT_EQ(feedback_->contactTextField()->text(), std::string(70, '1'));
    EXPECT_EQ(nav_->topViewController(), feedback_);
}

// The character past the limit is dropped while the first 400 stay: 401 typed letters leave 400
// and the counter reads "400/400". Return closes the keyboard in both fields and adds nothing to
// their text.
TEST_F(FeedbackScreen, TextBoxLimitAndReturnKey) {
    ASSERT_TRUE(signIn("13800000004"));
    open();
    typeIntoTextBox(std::string(401, 'a'));
    EXPECT_EQ(feedback_->limitTextView()->textView()->text(), std::string(400, 'a'));
    EXPECT_EQ(feedback_->limitTextView()->limitLabel()->text(), "400/400");
    pf::testing::pressReturn();
    EXPECT_EQ(feedback_->limitTextView()->textView()->text().find('\n'), std::string::npos);
    EXPECT_FALSE(feedback_->limitTextView()->textView()->isFirstResponder()) << "return closes the keyboard";
    typeContact("qq");
    pf::testing::pressReturn();
    EXPECT_EQ(feedback_->contactTextField()->text(), "qq");
    EXPECT_FALSE(feedback_->contactTextField()->isFirstResponder());
}

TEST_F(FeedbackScreen, TilesAskThenOpenThroughThePlatform) {
    ASSERT_TRUE(signIn("13800000004"));
    open();
    ASSERT_TRUE(feedback_->serverModel());
    feedback_->makePhoneServerCall();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(tapAlertButton("呼叫"));
    feedback_->makeOnlineServerCall();
    ASSERT_TRUE(tapAlertButton("发起"));
    // A reference to the application's own list, not a copy, so the size check at the end of the
    // test also sees anything opened in the loop.
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "tel://4008206688");
    EXPECT_EQ(opened[1], "mqq://im/chat?chat_type=wpa&uin=800061688&version=1&src_type=web");
    // Whatever else the server sends as its number is never dialled.
    for (const char* hostile : {"10086;reboot", "10086?body=x", "//evil.example/x"}) {
        SCOPED_TRACE(hostile);
        // Every pass expects the same toast, so the one from the pass before needs time to
        // disappear.
        pf::testing::runFor(3);
        // Changes the number on the model the screen already holds, so no new download is needed.
        // Two of the values begin with a plausible number: looking at the leading digits alone
        // would let them through.
        feedback_->serverModel()->setTel(std::string(hostile));
        feedback_->makePhoneServerCall();
        EXPECT_FALSE(shownAlert());
        EXPECT_EQ(toast(), "无效的电话号码");
    }
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(FeedbackScreen, TileBeforeTheServiceInfoOnlyFetches) {
    ASSERT_TRUE(signIn("13800000004"));
    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    // Has to be set before open(), whose own fetch is the one meant to fail.
    server_->setFault("user/sysService", fault);
    open();
    EXPECT_FALSE(feedback_->serverModel());
    // With no service info the labels show built-in hours. The comparison is exact, down to the
    // two spaces in the phone label.
    EXPECT_EQ(feedback_->feedBackServerView()->phoneServerTime()->text(), "服务时间:  8:00-22:00");
    EXPECT_EQ(feedback_->feedBackServerView()->onlinServerTime()->text(), "服务时间: 8:00-22:00");
    server_->clearFaults();
    feedback_->makePhoneServerCall();
    EXPECT_FALSE(shownAlert()) << "the first tap only fetches";
    settle(0.5);
    ASSERT_TRUE(feedback_->serverModel());
    feedback_->makePhoneServerCall();
    EXPECT_TRUE(shownAlert());
    // One request failed during open() and one was made by the first tap. The second tap found the
    // model in place and fetched nothing.
    EXPECT_EQ(server_->requestsTo("user/sysService").size(), 2u);
}

TEST_F(FeedbackScreen, LeaveCheck) {
    ASSERT_TRUE(signIn("13800000004"));
    open();
    feedback_->leaveCheck();
    pf::testing::runFor(1);
    EXPECT_NE(nav_->topViewController(), feedback_) << "an untouched form leaves at once";

    // The first form has already left, so a new one is opened. Text in the contact field alone is
    // enough to make leaving ask first.
    open();
    typeContact("12345");
    feedback_->leaveCheck();
    ASSERT_TRUE(shownAlert());
    ASSERT_TRUE(tapAlertButton("取消"));
    EXPECT_EQ(nav_->topViewController(), feedback_);
    EXPECT_EQ(feedback_->contactTextField()->text(), "12345");
    feedback_->leaveCheck();
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_NE(nav_->topViewController(), feedback_);
}

TEST_F(FeedbackScreen, PadSendEmptiesTheFormAndTellsTheUserCentre) {
    usePad();
    ASSERT_TRUE(signIn("13800000004"));
    // Shown as the root here instead of being pushed by open(). After a send the form stays and is
    // emptied, unlike on the phone, where it leaves.
    feedback_ = show(FeedBackViewController::create());
    settle(1);
    int posted = 0;
    pf::NotificationCenter::defaultCenter().addObserver(this, FeedBackViewController::kFeedbackSuccessNotification,
                                                        [&](const pf::Notification&) { ++posted; });
    feedback_->makePhoneServerCall();
    auto alerts = SystemAlertView::visibleAlertViews();
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->title(), "温馨提醒");
    EXPECT_EQ(alerts.back()->message(), "该设备不支持拨打电话，您可以使用手机拨打400-820-6688");
    // Taken away by hand so that the alert does not lie over the form for the rest of the test.
    alerts.back()->removeFromSuperview();
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty()) << "the tablet never dials";

    choosePhotos(1);
    EXPECT_EQ(textRowHeight(), 334);
    typeIntoTextBox("平板上课很流畅");
    feedback_->view()->endEditing(true);
    picture("feedback-pad-filled");
    feedback_->submitBtnAction();
    // Waits for the notification itself. runUntil returns at the first post, so the short settle
    // and the second look at the counter are there to catch a send that posts twice.
    pf::testing::runUntil([&] { return posted == 1; }, 20);
    settle(0.5);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(nav_->topViewController(), feedback_);
    // An emptied form means all of its parts: counter at 0, photos hidden, the add button back,
    // submit disabled and the row down from 334 to 250.
    EXPECT_EQ(feedback_->limitTextView()->limitLabel()->text(), "0/400");
    EXPECT_TRUE(feedback_->collectionView()->isHidden());
    EXPECT_FALSE(feedback_->addPhotoBtn()->isHidden());
    EXPECT_FALSE(feedback_->submitBtn()->isEnabled());
    EXPECT_EQ(textRowHeight(), 250);
    picture("feedback-pad-after-send");
}

// The form risen for the contact field on the tablet: what rose behind the navigation bar
// does not show through it (the service card's texts behind the title).
TEST_F(FeedbackScreen, WhatTheRisenFormPutsBehindTheBarDoesNotShowThrough) {
    for (bool pad : {true, false}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        // The tablet goes first in this loop, so the phone pass has to switch the device back
        // explicitly.
        if (pad) usePad(); else usePhone();
        ASSERT_TRUE(signIn("13800000004"));
        open();
        typeContact("1");
        pf::testing::runFor(1);
        ASSERT_LT(feedback_->view()->transform().ty, 0) << "the form has risen";
        picture(std::string("feedback-risen-") + (pad ? "pad" : "phone"));
        // Scale 1 makes a pixel of the image equal a point of the window, so rectangles converted
        // to the window can be used directly as pixel positions.
        auto image = ui::renderToImage(*window_, 1, true);
        ASSERT_TRUE(image);
        auto& bar = *nav_->navigationBar();
        const ui::Rect barRect = bar.convertRectToView(bar.bounds(), window_.get());
        int checked = 0;
        for (auto* label : {feedback_->feedBackServerView()->onlineTitle().get(),
                            feedback_->feedBackServerView()->onlinServerTime().get(),
                            feedback_->feedBackServerView()->phoneServerTime().get()}) {
            // Only the part of a label that lies behind the bar matters. A label that stayed clear
            // of it gives an empty rectangle and is skipped.
            const ui::Rect text = label->convertRectToView(label->bounds(), window_.get()).intersection(barRect);
            if (text.isEmpty()) continue;
            for (int y = int(text.minY()) + 1; y < int(text.maxY()); y += 2)
                for (int x = int(text.minX()); x < int(text.maxX()); ++x) {
                    if (std::abs(x - barRect.midX()) < 80) continue;  // the bar's own title
                    // The bar's own fill on the same row, beside the card.
                    const auto fill = image->rgbaAtPixel(int(barRect.maxX()) - 2, y);
                    const auto at = image->rgbaAtPixel(x, y);
                    ++checked;
                    // Compares the red channel, with 3 steps out of 255 allowed. Text showing
                    // through the bar would move it further than that.
                    ASSERT_LE(std::abs(at[0] - fill[0]), 3) << x << "," << y;
                }
        }
        // If no label reached the bar, the loops above would compare nothing and pass. This makes
        // such a run fail.
        EXPECT_GT(checked, 0) << "some of the card rose behind the bar";
        feedback_->view()->endEditing(true);
        pf::testing::runFor(1);
        pf::testing::resetTextInput();
    }
}

}  // namespace
}  // namespace kvr::testing
