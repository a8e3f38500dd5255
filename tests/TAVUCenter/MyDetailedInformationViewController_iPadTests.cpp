// The tablet profile screen against the sandbox: rows by role with a student's progress,
// the footers, the progress buttons, the saves with the tablet's delays and overlay, the
// refresh of each row, and the tablet user centre that opens it.

#include <gtest/gtest.h>

#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Model/GradeModel.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/PopoverController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/TableView.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVUCenter/Cells/StudyProgressCell.h"
#include "TAVUCenter/Pad/MyDetailedInformationViewController_iPad.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "TAVUCenter/UCenterFixture.h"
#include "UserInformation/Avatar/ZNImageCropperViewController.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr::testing {
namespace {

// Gives one inner list for each section, in order, and an empty list for an empty section. A row
// that has moved to another section therefore makes the comparison fail even when the titles are
// the same.
std::vector<std::vector<std::string>> padProfileTitles(const MyDetailedInformationViewController::Sections& rows) {
    std::vector<std::vector<std::string>> out;
    for (const auto& section : rows) {
        out.emplace_back();
        for (const auto& row : section) out.back().push_back(row->title);
    }
    return out;
}

// Each test signs in before open(), because the rows depend on the role of the current user.
// tapRow() in turn needs the screen that open() leaves in profile_.
class PadProfile : public UCenterFixture {
protected:
    // The library picture is set through a static call and would otherwise still be there for the
    // next test.
    void TearDown() override {
        ui::ImagePickerController::resetDevice();
        UCenterFixture::TearDown();
    }
    // usePad() goes first so that the new window is built under the tablet's settings. The old
    // window is hidden before window_ lets go of it, which leaves a single visible window for
    // touches and pictures.
    void padWindow() {
        usePad();
        window_->setHidden(true);
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->makeKeyAndVisible();
    }
    // Makes a new window and a new screen at each call, which is what lets the tests below call it
    // in a loop, once per account. The settling gives the screen's requests time to be answered
    // before a test changes the user.
    std::shared_ptr<MyDetailedInformationViewController_iPad> open() {
        padWindow();
        profile_ = show(MyDetailedInformationViewController_iPad::create());
        settle();
        return profile_;
    }
    // Calls the delegate method directly, so it works for a row without a visible cell too; the
    // second after it lets a pop-over appear.
    void tapRow(long section, long row) {
        profile_->tableViewDidSelectRowAtIndexPath(*profile_->tableView(), {section, row});
        pf::testing::runFor(1);
    }
    std::shared_ptr<MyDetailedInformationViewController_iPad> profile_;
};

// The rows are built by a static method from the current user, so no screen is opened here:
// signing in with the next account is enough to change the role.
TEST_F(PadProfile, RowsFollowTheRoleWithTheStudentsProgressFirst) {
    using Titles = std::vector<std::vector<std::string>>;
    // Kept under a name because two accounts share it and because the check of the teaching rows
    // below picks those accounts out by comparing their titles with it.
    const Titles staff = {{"头像", "昵称"}, {"学校", "地区", "真实姓名", "性别", "联系手机号"}, {"教授阶段", "科目", "教材版本"}};
    // The learner alone has the progress section, which moves the sections after it down by one:
    // the nickname is at {1, 1} for the learner and at {0, 1} for the others. The index paths in
    // the tests below follow from this table.
    const std::pair<const char*, Titles> cases[] = {
        {"13800000004", {{"学习进度"}, {"头像", "昵称", "性别"}, {"年级", "学校", "地区"}, {"联系手机号", "QQ号"}}},
        {"13800000001", staff},
        {"13800000003", staff},
        {"13800000002", {{"头像", "昵称"}, {"学校", "地区"}, {"联系手机号", "QQ号"}}},
    };
    // The trace adds the account to each failure message. A failed sign-in ends the whole test, so
    // the accounts after it are not tried.
    for (const auto& [account, titles] : cases) {
        SCOPED_TRACE(account);
        ASSERT_TRUE(signIn(account));
        const auto rows = MyDetailedInformationViewController_iPad::rowsForCurrentUserWithProgress();
        EXPECT_EQ(padProfileTitles(rows), titles);
        // A teacher's and a counsellor's teaching rows say what they teach.
        if (titles == staff)
            for (const auto& row : rows[2]) EXPECT_FALSE(row->detailText.empty()) << row->title;
    }
}

TEST_F(PadProfile, StudentsProgressFooterAndButtons) {
    ASSERT_TRUE(signIn("13800000004"));
    open();
    auto& table = *profile_->tableView();
    EXPECT_EQ(profile_->tableViewHeightForRowAtIndexPath(table, {0, 0}), 150);
    // The learner has four sections, so 3 is the last one and carries the footer. Section 2 must
    // have next to no footer: a missing height is turned into 1 by value_or() and fails the check,
    // as a real height would.
    EXPECT_EQ(profile_->tableViewHeightForFooterInSection(table, 3), 50);
    EXPECT_LT(profile_->tableViewHeightForFooterInSection(table, 2).value_or(1), 0.001);
    // The cell for the progress row has to exist before the table is asked for it.
    table.layoutIfNeeded();
    auto progress = std::dynamic_pointer_cast<StudyProgressCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(progress);
    // rfind() with position 0 can match at the very start and nowhere else, so this checks the
    // beginning of the text whatever the numbers are. The next check then rules out the text with
    // 0/0.
    EXPECT_EQ(progress->progressLB()->text().rfind("已学习", 0), 0u);
    EXPECT_NE(progress->progressLB()->text(), "已学习0/0课时") << "the sandbox's progress arrived";
    picture("profile-pad-student");

    // "购买课时": the counsellor's number to dial from a phone; nothing is dialled.
    profile_->progressModel()->setAssistantPhone("13900001111");
    // The number was put into the model by hand, so the whole text of the alert is known. The
    // button's action is sent without a touch.
    progress->buyBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(showsText(*alert, "该设备不支持拨打电话，您可以使用手机拨打 13900001111"));
    // A call would be made by opening a URL, so an empty list shows that none was tried.
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    // The alert is closed before the next button is used, so that it does not lie over the rest of
    // the test.
    ASSERT_TRUE(tapAlertButton("确定"));

    // "预约课程" after the service said the student has booked.
    profile_->setCourseAppointmentStatusYes(true);
    // The flag was set directly in place of the service's answer, so the button has to go by what
    // the screen already knows.
    progress->appointBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(toast(), "你已预约，正在排课");
    // For the learner {0, 0} is the progress row. The avatar, whose tap opens the picture
    // pop-over, is at {1, 0}.
    tapRow(0, 0);
    EXPECT_FALSE(profile_->picPopover()) << "the progress row itself does nothing";
}

// Three saves follow each other on one screen: sex, grade and avatar. The messages are cleared
// after the first two, so that an old one cannot be taken for the next.
TEST_F(PadProfile, SavesUseTheTabletsDelaysAndOverlay) {
    ASSERT_TRUE(signIn("13800000004"));
    open();
    // Sex "女" through the pop-over: the row at once, the server's text a second later.
    tapRow(1, 2);
    // The first half guards the second: a pop-over that was never made is reported as a failure
    // and not dereferenced.
    ASSERT_TRUE(profile_->sexPopover() && profile_->sexPopover()->isPopoverVisible());
    EXPECT_EQ(profile_->sexPopover()->popoverContentSize(), (ui::Size{220, 149}));
    profile_->didSelectRowAtIndexPopViewController(1, *profile_->infoPopViewController());
    pf::testing::runUntil([this] { return profile_->cellModelWithIndexPath({1, 2})->detailText == "女"; }, 20);
    // The time is counted from the moment the row shows "女". After 0.6 seconds there must be no
    // message yet; after 1.2 the delay of one second is over and it must be there.
    pf::testing::runFor(0.6);
    EXPECT_EQ(toast(), "") << "not after half a second";
    pf::testing::runFor(0.6);
    EXPECT_EQ(toast(), "修改成功");
    clearOverlays();

    // The grade pop-over lists the grades; a choice sends its code, name and section.
    tapRow(2, 0);
    ASSERT_TRUE(profile_->gradePopover());
    // A reference to the screen's own list, which the pop-over shows in the same order, so choice
    // 1 is grades[1]. That is why at least two grades are required.
    const auto& grades = profile_->gradeDataList();
    ASSERT_GE(grades.size(), 2u);
    EXPECT_EQ(profile_->infoPopViewController()->dataSource()->size(), grades.size());
    profile_->didSelectRowAtIndexPopViewController(1, *profile_->infoPopViewController());
    pf::testing::runUntil(
        [&] { return VNTGlobal::sharedVNTGlobal()->userModel()->gradeName().value_or("") == grades[1]->name().value_or(""); },
        20);
    // Longer than the one-second delay, so the late message has come by the time the overlays are
    // cleared and cannot turn up during the avatar's save.
    settle(1.2);
    EXPECT_EQ(profile_->cellModelWithIndexPath({2, 0})->detailText, grades[1]->name().value_or(""));
    EXPECT_EQ(VNTGlobal::sharedVNTGlobal()->userModel()->gradeName().value_or(""), grades[1]->name().value_or(""));
    clearOverlays();

    // The avatar: album, crop screen, the overlay in the screen's view.
    ui::Bitmap bitmap{200, 120, std::vector<std::uint32_t>(200 * 120, 0xff20a0f0u)};
    ui::ImagePickerController::setLibraryPicture(ui::Image::imageWithBitmap(std::move(bitmap), 1));
    tapRow(1, 0);
    // The same call has now meant "女", the second grade and, here, the album. What index 1 means
    // depends on the pop-over that tapRow() opened last.
    profile_->didSelectRowAtIndexPopViewController(1, *profile_->infoPopViewController());
    pf::testing::runFor(1);
    ASSERT_TRUE(profile_->shownImagePicker());
    profile_->shownImagePicker()->pickPicture();
    // Gives the picker time to go and the crop screen time to be presented; asked earlier, nav_
    // might not yet present it.
    pf::testing::runFor(2);
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
    ASSERT_TRUE(nav);
    auto cropper = std::dynamic_pointer_cast<ZNImageCropperViewController>(nav->topViewController());
    ASSERT_TRUE(cropper);
    cropper->submitAction();
    // Looked for in the screen's own view, and before the test waits, while the upload cannot yet
    // have taken the overlay away.
    EXPECT_TRUE(ProgressHUD::HUDForView(profile_->view())) << "the overlay covers the screen's view";
    pf::testing::runUntil(
        [] { return VNTGlobal::sharedVNTGlobal()->userModel()->headImg().value_or("").find("/files/") != std::string::npos; },
        15);
    settle(0.5);
    // The overlay has to go again after the upload, or the screen would stay covered.
    EXPECT_FALSE(ProgressHUD::HUDForView(profile_->view()));
    const std::string avatar = VNTGlobal::sharedVNTGlobal()->userModel()->headImg().value_or("");
    EXPECT_NE(avatar.find("/files/"), std::string::npos);
    // The row is checked as well as the user, since a save could reach one without the other.
    EXPECT_EQ(profile_->cellModelWithIndexPath({1, 0})->iconURL, avatar);
}

// A refresh is given a type, not a row, and the screen has to find the row for the current role.
// Type 3, the region, is at {2, 2} for the learner and at {1, 1} for the others.
TEST_F(PadProfile, RefreshTouchesTheRowOfTheRole) {
    struct Case {
        const char* account;
        std::int64_t type;
        ui::IndexPath row;
    };
    // The rows agree with the titles by role: for 13800000001 the section {"学校", "地区", "真实姓名",
    // "性别", "联系手机号"} puts type 4, the sex, at {1, 3}. 13800000002 has no sex row and so no case
    // for type 4.
    const Case cases[] = {
        {"13800000004", 3, {2, 2}}, {"13800000004", 4, {1, 2}}, {"13800000004", 2, {1, 1}},
        {"13800000001", 3, {1, 1}}, {"13800000001", 4, {1, 3}}, {"13800000003", 10, {1, 2}},
        {"13800000002", 3, {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " type " + std::to_string(c.type));
        ASSERT_TRUE(signIn(c.account));
        // The user is changed after this call, not before: the screen fetches the details while it
        // opens, and the answer could overwrite the values set below.
        open();
        auto user = VNTGlobal::sharedVNTGlobal()->userModel();
        // These setters change the record in memory and save nothing. All the fields are set in
        // each case, though just the row of the case's type is then checked.
        user->setProvinceName(std::string("浙江省"));
        user->setAreaName(std::string("宁波市"));
        user->setSex(2);
        user->setNickname(std::string("新昵称"));
        user->setName(std::string("真名"));
        const std::map<std::int64_t, std::string> expected = {
            {2, "新昵称"}, {3, "浙江省 宁波市"}, {4, "女"}, {10, "真名"}};
        profile_->refrefshPerionInfo(c.type);
        // at() throws for a type that the table of expected texts does not have, so a new case
        // with another type needs an entry there too.
        EXPECT_EQ(profile_->cellModelWithIndexPath(c.row)->detailText, expected.at(c.type));
    }
}

TEST_F(PadProfile, TeacherFooterAndGreyPlaceholder) {
    ASSERT_TRUE(signIn("13800000001"));
    open();
    // After the tablet's own detail refresh, a record without an 11-digit number.
    VNTGlobal::sharedVNTGlobal()->userModel()->setMobile(std::string("123"));
    VNTGlobal::sharedVNTGlobal()->userModel()->setPhone(std::string(""));
    // Both numbers have been changed by now, so the row has no usable one to show, whichever it
    // reads. The refresh has to follow the change, because the rows keep their texts until then.
    profile_->refrefshPerionInfo(9);
    auto& table = *profile_->tableView();
    // Staff have three sections, so their last one is 2, where the learner's is 3.
    EXPECT_EQ(profile_->tableViewHeightForFooterInSection(table, 2), 50);
    auto footer = profile_->tableViewViewForFooterInSection(table, 2);
    ASSERT_TRUE(footer);
    EXPECT_TRUE(showsText(*footer, "如以上资料有误，请联系客服修改。"));
    table.layoutIfNeeded();
    // The cell is asked for from the data source method, not from the table, so the row need not
    // be on the screen. {1, 4} is "联系手机号", the fifth row of the second section.
    auto phone = std::dynamic_pointer_cast<DetailedInformationCell>(
        profile_->tableViewCellForRowAtIndexPath(table, {1, 4}));
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->detailLabel()->text(), "未填写");
    // The colour tells the placeholder from a real value, so it is checked along with the text.
    EXPECT_EQ(phone->detailLabel()->textColor(), ui::Color::fromHex("bbbbbb"));
    picture("profile-pad-teacher");
}

// Every card stands clear of what is above it: the first one as far below the navigation
// bar as the others are below each other, its rounded top corners whole.
TEST_F(PadProfile, TheFirstCardHasTheGapOfTheOthersBelowTheBar) {
    // Both accounts have the staff's rows, whose first section has two. The measurements below
    // rely on that.
    for (const char* account : {"13800000001", "13800000003"}) {
        SCOPED_TRACE(account);
        ASSERT_TRUE(signIn(account));
        open();
        auto& table = *profile_->tableView();
        table.layoutIfNeeded();
        const ui::Rect first = table.rectForRowAtIndexPath({0, 0});
        const ui::Rect secondCard = table.rectForRowAtIndexPath({1, 0});
        // The last row of the first card. With a single row in the first section, as the learner
        // has, {0, 1} would not exist.
        const ui::Rect firstCardEnd = table.rectForRowAtIndexPath({0, 1});
        // The gap is measured between the first two cards and then expected above the first. If
        // the first card ended at 130 and the second began at 160, the gap would be 30 and the
        // first card would have to begin between 29 and 31.
        const ui::Float gap = secondCard.minY() - firstCardEnd.maxY();
        EXPECT_GE(gap, 20);
        EXPECT_NEAR(first.minY(), gap, 1) << "the first card's gap is the others'";
        // On the picture: the backdrop just above the first card's middle, under the bar.
        const ui::Rect shown = table.convertRectToView(first, window_.get());
        // The gap above was measured within the table's content. In the window's coordinates the
        // check also notices content that has slid up under the bar.
        const ui::Rect bar = nav_->navigationBar()->convertRectToView(nav_->navigationBar()->bounds(), window_.get());
        EXPECT_GE(shown.minY() - bar.maxY(), 20);
        picture(std::string("profile-pad-first-card-") + account);
        auto image = ui::renderToImage(*window_, 1, true);
        ASSERT_TRUE(image);
        // Eight points above the card's edge is still inside the gap of at least 20, and eight
        // below is inside the card. The middle of the card keeps clear of its rounded corners. The
        // picture is drawn at scale 1, so window points serve as pixel positions.
        const auto above = image->rgbaAtPixel(int(shown.midX()), int(shown.minY()) - 8);
        const auto card = image->rgbaAtPixel(int(shown.midX()), int(shown.minY()) + 8);
        EXPECT_NE(above, card) << "the card begins below a strip of the backdrop";
        // The first account's screen is let go before the second one signs in, so it cannot react
        // to the change of user.
        nav_.reset();
        window_->setRootViewController(nullptr);
    }
}

TEST_F(PadProfile, TabletUserCentreOpensIt) {
    ASSERT_TRUE(signIn("13800000004"));
    padWindow();
    // The centre fills the window, so the window is given the tablet screen's full size before the
    // centre is put into it.
    window_->setFrame(ui::Screen::mainScreen().bounds());
    auto centre = UCenterMainViewControllerForPad::create();
    window_->setRootViewController(centre);
    settle();
    // The second controller is the detail side. The centre is the window's root itself and was not
    // shown through show(), so nav_ plays no part here.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(centre->viewControllers().at(1));
    ASSERT_TRUE(nav && !nav->viewControllers().empty());
    // The first screen of the stack is compared by its registered class name, which tells the
    // tablet's profile from the phone's.
    EXPECT_EQ(ScreenClassRegistry::classNameOf(*nav->viewControllers().front()), "MyDetailedInformationViewController_iPad");
    picture("pad-centre-profile");
}

}  // namespace
}  // namespace kvr::testing
