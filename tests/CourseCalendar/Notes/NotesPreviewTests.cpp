// The lecture-notes preview over pictures of a loopback server: the page counter and
// paging, the bars, the counsellor's switch, closing and the turn to landscape, and the
// page cell's zoom, loading and failure pictures.

#include <gtest/gtest.h>

#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "CourseCalendar/Notes/KVRPicUIScrollView.h"
#include "CourseCalendar/Notes/LectureNotesHelper.h"
#include "CourseCalendar/Notes/NotesTestSupport.h"
#include "CourseCalendar/Notes/PreviewViewCollectionViewCell.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/PictureServer.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {
namespace {

using namespace notestest;

// Opens the lecture notes through LectureNotesHelper as a phone or a tablet would, and follows the
// preview from its first page to its closing. A test chooses device and role, calls open() for a
// key window, and then hands over the lists from notes(), whose pictures come from a server inside
// the test. Swipes, menu choices and the logout notification drive the preview; its labels, the
// global orientation and the status bar show the result. Device, role, orientation and overlays
// are shared state, which SetUp sets and TearDown puts back.
class NotesPreview : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        usePhone();
        ASSERT_TRUE(pictures_.start());
        lesson_ = CourseTAVModel::create();
        lesson_->setCourseId("CR1004");
        lesson_->setTitle("二元一次方程组");
        actAs(4);
        // A known starting mask: the phone preview has to change it to 24 and bring it back, and
        // the tablet preview has to leave it alone.
        SupportedInterfaceOrientations::sharedInstance().setOrientationMask(2);
    }
    void TearDown() override {
        // The preview goes first and then gets two seconds, so its delayed work ends while window
        // and picture server still exist.
        if (auto p = shownPreview()) p->removeFromSuperview();
        pf::testing::runFor(2);
        clearOverlays();
        if (window_) window_->setHidden(true);
        window_.reset();
        pictures_.stop();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        resetScreens();
    }
    // Called by the tests themselves, because a tablet test has to switch the device before the
    // window is made.
    void open() { window_ = showWhiteKeyWindow(); }

    // The letters keep the two lists apart on the server. A count of 0 stands for notes that were
    // not uploaded.
    std::shared_ptr<CoursewareModels> notes(int teacherPages, int assistantPages) {
        auto models = CoursewareModels::create();
        models->setTeacher(pageList(pictures_.baseUrl(), "t", teacherPages));
        models->setAssistant(pageList(pictures_.baseUrl(), "a", assistantPages));
        return models;
    }
    // A swipe of one page to the left (next) or the right, come to rest.
    static void swipePage(CoursewarePreviewView& preview, bool next) {
        auto pager = preview.previewViewCollection();
        const ui::Rect b = pager->bounds();
        // Points are in the pager's scrolled coordinates, so they start at the current offset: on
        // the third page of a 667 point wide pager x0 is 1334. A swipe covers 0.7 of the width,
        // about 467 points there, which is more than half a page.
        const ui::Float y = b.size.height / 2, x0 = b.origin.x;
        if (next)
            pf::testing::drag(pager, {x0 + b.size.width * 0.8, y}, {x0 + b.size.width * 0.1, y}, 10, 0.2);
        else
            pf::testing::drag(pager, {x0 + b.size.width * 0.1, y}, {x0 + b.size.width * 0.8, y}, 10, 0.2);
        pf::testing::runFor(1.5);
    }

    pf::testing::PictureServer pictures_;
    // Timers and animations on the virtual clock; pauses still wait for the page pictures.
    pf::testing::VirtualClockScope clock_;
    // Declared after pictures_ and so destroyed before it, which matters because both functions
    // read that server.
    pf::testing::BackgroundWorkScope pictureWork_{[this] { return pictures_.requestsInFlight() > 0; },
                                                  [this] { return pictures_.requestsServed(); }};
    std::shared_ptr<CourseTAVModel> lesson_;
    std::shared_ptr<ui::Window> window_;
};

// The assistant's two pages play no part on a phone, so the counter reads 1/5. The size is
// landscape, 667 by 375.
TEST_F(NotesPreview, PhoneShowsTheTeachersPagesInLandscapeAndCountsThem) {
    open();
    auto preview = LectureNotesHelper::openForPhone(lesson_, notes(5, 2));
    ASSERT_TRUE(preview);
    EXPECT_EQ(shownPreview(), preview);
    EXPECT_EQ(preview->frame().size, ui::Size(667, 375));
    EXPECT_EQ(SupportedInterfaceOrientations::sharedInstance().orientationMask(), 24u);
    EXPECT_EQ(ui::Device::currentDevice().orientationValue(), 3);
    EXPECT_TRUE(ui::Application::shared().isStatusBarHidden());
    EXPECT_EQ(preview->titleLabel()->text(), "二元一次方程组");
    EXPECT_EQ(preview->pageLabel()->text(), "1/5");
    EXPECT_TRUE(preview->noNoteLabel()->isHidden());
    EXPECT_FALSE(preview->rightAssiantView()) << "no switch on a phone";
    pf::testing::runFor(0.5);
    EXPECT_GE(preview->pageLabel()->frame().size.width, 60);
    // Starts at 2 because page 1 is already showing: four swipes reach 5/5.
    for (int page = 2; page <= 5; ++page) swipePage(*preview, true);
    EXPECT_EQ(preview->pageLabel()->text(), "5/5");
    swipePage(*preview, true);
    EXPECT_EQ(preview->pageLabel()->text(), "5/5") << "no page past the last";
    swipePage(*preview, false);
    EXPECT_EQ(preview->pageLabel()->text(), "4/5");
}

TEST_F(NotesPreview, BarsHideAfterASecondAndTapsToggleThem) {
    open();
    auto preview = LectureNotesHelper::openForPhone(lesson_, notes(3, 0));
    ASSERT_TRUE(preview);
    pf::testing::runFor(0.5);
    EXPECT_FALSE(preview->topNavigationView()->isHidden());
    // A tap inside the first second hides the bars; the automatic hide keeps them hidden.
    preview->scrollViewTap();
    // The flag is false right after a tap that hides the bars, so it does not mean that they are
    // hidden now.
    EXPECT_FALSE(preview->isHideBar());
    // Two seconds after opening, past the automatic hide. If that hide toggled the bars, they
    // would be back by now.
    pf::testing::runFor(1.5);
    EXPECT_TRUE(preview->topNavigationView()->isHidden());
    EXPECT_TRUE(preview->pageLabel()->isHidden());
    // A swipe with the bars hidden shows the counter at full alpha, not the bar.
    swipePage(*preview, true);
    EXPECT_FALSE(preview->pageLabel()->isHidden());
    EXPECT_DOUBLE_EQ(preview->pageLabel()->alpha(), 1);
    EXPECT_TRUE(preview->topNavigationView()->isHidden());
    // A tap shows the bars; a swipe then dims the counter.
    preview->scrollViewTap();
    pf::testing::runFor(0.5);
    EXPECT_FALSE(preview->topNavigationView()->isHidden());
    swipePage(*preview, true);
    EXPECT_EQ(preview->pageLabel()->text(), "3/3");
    // With the bars showing, the counter is dimmed to 0.6 after a swipe; with them hidden it was
    // at 1.
    EXPECT_DOUBLE_EQ(preview->pageLabel()->alpha(), 0.6);
}

TEST_F(NotesPreview, ClosingThePhonePreviewTurnsBackToPortraitOnly) {
    open();
    auto preview = LectureNotesHelper::openForPhone(lesson_, notes(2, 0));
    ASSERT_TRUE(preview);
    pf::testing::runFor(0.5);
    // Sends the button's action directly, so the result depends neither on a touch position nor on
    // whether the bars are showing.
    preview->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(1);
    EXPECT_FALSE(shownPreview());
    EXPECT_EQ(SupportedInterfaceOrientations::sharedInstance().orientationMask(), 2u);
    EXPECT_EQ(ui::Device::currentDevice().orientationValue(), 1);
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
}

// A tablet never turns for the notes, so closing them (by the button or by the signalling
// logout) leaves its landscape as it was, not a portrait-only interface.
TEST_F(NotesPreview, ClosingOnATabletKeepsItsOrientation) {
    usePad();
    for (bool byLogout : {false, true}) {
        SCOPED_TRACE(byLogout);
        // Replaces the mask from SetUp by landscape values, so that a close which forced portrait
        // would show up as 2 and 1.
        SupportedInterfaceOrientations::sharedInstance().setOrientationMask(24);
        ui::Device::currentDevice().setOrientationValue(3);
        // Opened anew in each round, as the round's end drops the window.
        open();
        auto preview = LectureNotesHelper::openForPad(lesson_, notes(2, 0));
        ASSERT_TRUE(preview);
        pf::testing::runFor(0.5);
        if (byLogout)
            pf::NotificationCenter::defaultCenter().postNotificationName(UserModuleData::kLogoutJusTalkSuccessNotification);
        else
            preview->closeButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        pf::testing::runFor(1);
        EXPECT_FALSE(shownPreview());
        EXPECT_EQ(SupportedInterfaceOrientations::sharedInstance().orientationMask(), 24u);
        EXPECT_EQ(ui::Device::currentDevice().orientationValue(), 3);
        window_->setHidden(true);
        window_.reset();
    }
}

// The assistant's three pages do not fill in for the teacher's missing ones on a phone.
TEST_F(NotesPreview, EmptyTeacherNotesShowTheEmptyText) {
    open();
    auto preview = LectureNotesHelper::openForPhone(lesson_, notes(0, 3));
    ASSERT_TRUE(preview);
    EXPECT_FALSE(preview->noNoteLabel()->isHidden());
    EXPECT_EQ(preview->noNoteLabel()->text(), "老师暂未上传讲义");
    EXPECT_EQ(preview->pageLabel()->text(), "0/0");
    pf::testing::runFor(1.5);
    EXPECT_FALSE(preview->topNavigationView()->isHidden()) << "no pages, no automatic hiding";
}

// Roles 4 and 1 get the teacher's notes without a switch, role 3 gets the switch as well, and role
// 2 gets a null result with nothing on screen.
TEST_F(NotesPreview, WhoGetsWhichNotesOnATablet) {
    usePad();
    struct Case {
        int role;
        bool opens, hasSwitch;
    } cases[] = {{4, true, false}, {1, true, false}, {3, true, true}, {2, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        open();
        actAs(c.role);
        auto preview = LectureNotesHelper::openForPad(lesson_, notes(4, 1));
        EXPECT_EQ(static_cast<bool>(preview), c.opens);
        EXPECT_EQ(static_cast<bool>(shownPreview()), c.opens);
        if (preview) {
            EXPECT_EQ(preview->frame().size, ui::Size(1024, 768));
            EXPECT_EQ(preview->pageLabel()->text(), "1/4") << "the teacher's notes first";
            EXPECT_EQ(static_cast<bool>(preview->rightAssiantView()), c.hasSwitch);
            EXPECT_EQ(SupportedInterfaceOrientations::sharedInstance().orientationMask(), 2u) << "a tablet does not turn";
            preview->removeFromSuperview();
            // Clears the menu that role 3 brings along, so it cannot be found by tag in the next
            // round. For the other roles there is none and the call changes nothing.
            MenuView::clearMenu();
        }
        window_->setHidden(true);
        window_.reset();
    }
}

TEST_F(NotesPreview, CounsellorSwitchesBetweenTheTwoNotes) {
    usePad();
    actAs(3);
    open();
    auto preview = LectureNotesHelper::openForPad(lesson_, notes(0, 3));
    ASSERT_TRUE(preview);
    pf::testing::runFor(0.5);
    // An empty list is not stored under its key at all; the empty text and the missing entry go
    // together.
    EXPECT_EQ(preview->lectureNotesDict().count(CoursewarePreviewView::kTeacherNotesKey), 0u);
    EXPECT_EQ(preview->noNoteLabel()->text(), "老师暂未上传讲义");
    EXPECT_FALSE(preview->noNoteLabel()->isHidden());
    EXPECT_EQ(preview->assiantLabel()->text(), "老师讲义");

    // The menu is in the window from the opening on, collapsed, before the arrow is touched.
    auto menu = std::dynamic_pointer_cast<MenuView>(window_->viewWithTag(MenuView::kMenuTag));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->bounds().size, ui::Size(118, 92));
    EXPECT_EQ(menu->layer()->position(), ui::Point(1024 - 16, 48)) << "hanging from its top-right corner";
    pf::testing::tap(preview->pullButton());
    pf::testing::runFor(0.5);
    // The flag is true while the menu is closed and false while it is open.
    EXPECT_FALSE(preview->menuFlag());
    EXPECT_TRUE(menu->transform().isIdentity()) << "the menu opened";
    // Row 1 reports number 2, which becomes the current type: the label changes to the
    // counsellor's notes, the empty text goes and the counter starts at 1/3. The owner closes the
    // menu as well, so the flag is true again.
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), {0, 1});
    pf::testing::runFor(0.5);
    EXPECT_TRUE(preview->menuFlag());
    EXPECT_EQ(preview->currentType(), 2);
    EXPECT_EQ(preview->assiantLabel()->text(), "辅导员讲义");
    EXPECT_TRUE(preview->noNoteLabel()->isHidden());
    EXPECT_EQ(preview->pageLabel()->text(), "1/3");

    // Back to the teacher's notes, which are missing.
    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), {0, 0});
    EXPECT_EQ(preview->noNoteLabel()->text(), "老师暂未上传讲义");
    EXPECT_EQ(preview->pageLabel()->text(), "0/0");
    // An empty counsellor's list names the counsellor.
    preview->showCoursewarePreviewViewWithData({});
    // With both lists gone, the text depends on the type chosen, so type 2 names the counsellor
    // and not the teacher.
    preview->changeNotesWithNameNoteTag("辅导员讲义", 2);
    EXPECT_EQ(preview->noNoteLabel()->text(), "辅导员暂未上传讲义");
}

TEST_F(NotesPreview, ChoosingTheTeachersNotesAgainStartsAtTheFirstPage) {
    usePad();
    actAs(3);
    open();
    auto preview = LectureNotesHelper::openForPad(lesson_, notes(4, 2));
    ASSERT_TRUE(preview);
    pf::testing::runFor(0.5);
    swipePage(*preview, true);
    swipePage(*preview, true);
    EXPECT_EQ(preview->pageLabel()->text(), "3/4");
    // Type 1 is already current. Choosing it again must still reload and scroll back, or the
    // counter would stay at 3/4.
    preview->changeNotesWithNameNoteTag("老师讲义", 1);
    pf::testing::runFor(0.5);
    EXPECT_EQ(preview->pageLabel()->text(), "1/4");
    EXPECT_EQ(preview->previewViewCollection()->contentOffset().x, 0);
    preview->changeNotesWithNameNoteTag("其他", 7);
    EXPECT_EQ(preview->currentType(), 1) << "an unknown entry changes no list";
}

TEST_F(NotesPreview, BackdropTapClosesTheMenuAndResetsTheArrow) {
    usePad();
    actAs(3);
    open();
    auto preview = LectureNotesHelper::openForPad(lesson_, notes(2, 2));
    ASSERT_TRUE(preview);
    pf::testing::runFor(0.5);
    // The switch's words open it as the arrow does, once.
    pf::testing::tap(preview->assiantLabel());
    pf::testing::runFor(0.5);
    EXPECT_FALSE(preview->menuFlag());
    auto back = window_->viewWithTag(MenuView::kBackViewTag);
    ASSERT_TRUE(back);
    // Left of the menu, so the backdrop takes the touch. The preview learns of it through the
    // menu's backdrop callback and sets its flag back.
    pf::testing::tap(back, ui::Point(100, 500));
    pf::testing::runFor(0.5);
    EXPECT_TRUE(preview->menuFlag());
    EXPECT_TRUE(back->isHidden());
}

TEST_F(NotesPreview, SignallingLogoutClosesAtOnceAlsoWithTheMenuOpen) {
    usePad();
    actAs(3);
    open();
    auto preview = LectureNotesHelper::openForPad(lesson_, notes(2, 2));
    ASSERT_TRUE(preview);
    // Opens the menu directly, so that the logout arrives while it is showing.
    preview->didSelectAissantNotes();
    std::weak_ptr<CoursewarePreviewView> weak = preview;
    // Drops the test's own reference; otherwise the weak pointer could not expire.
    preview.reset();
    pf::NotificationCenter::defaultCenter().postNotificationName(UserModuleData::kLogoutJusTalkSuccessNotification);
    // Checked without running the clock, so the preview has to leave during the notification
    // itself and not after an animation.
    EXPECT_FALSE(shownPreview());
    EXPECT_FALSE(ui::Application::shared().isStatusBarHidden());
    // Longer than the second after which the bars hide, so a timer holding on to the preview would
    // have fired and let go.
    pf::testing::runFor(1.5);
    EXPECT_TRUE(weak.expired()) << "nothing keeps the closed preview, the delayed hide neither";
}

TEST_F(NotesPreview, PageCellLoadsPlaceholderPictureOrFailure) {
    open();
    auto cell = PreviewViewCollectionViewCell::create(ui::Rect(0, 0, 300, 200));
    window_->addSubview(cell);
    auto page = CoursewareItemModel::create();
    cell->setCoursewareItemModel(page);
    auto placeholder = cell->previewImageView()->image();
    ASSERT_TRUE(placeholder) << "an empty address shows the loading picture";
    // The size that the loading and the failure picture share. A picture of another size must be
    // the loaded page.
    const ui::Size canvas = placeholder->size();
    pf::testing::runFor(1);
    EXPECT_EQ(cell->previewImageView()->image(), placeholder) << "and nothing else";

    page->setOriginal(pictures_.baseUrl() + "/page.png");
    cell->setCoursewareItemModel(page);
    EXPECT_EQ(pictures_.hitsAfter(1).count("/page.png"), 1u);
    // Waits for both a new image and a new size, since the failure picture is a new image too but
    // has the canvas size.
    pf::testing::runUntil([&] { return cell->previewImageView()->image() != placeholder &&
                                       cell->previewImageView()->image()->size() != canvas; }, 10);
    EXPECT_NE(cell->previewImageView()->image()->size(), canvas) << "the page itself";

    auto failing = CoursewareItemModel::create();
    failing->setOriginal("http://127.0.0.1:1/missing.png");
    cell->setCoursewareItemModel(failing);
    // Taken right after the model is set, before the request can have failed, so the first picture
    // that differs from it is the failure picture.
    auto loading = cell->previewImageView()->image();
    pf::testing::runUntil([&] { return cell->previewImageView()->image() != loading; }, 10);
    auto failure = cell->previewImageView()->image();
    ASSERT_TRUE(failure);
    EXPECT_NE(failure, loading);
    EXPECT_EQ(failure->size(), canvas) << "the failure picture on the page's canvas";
    const std::string path = pf::testing::outputDirectory() + "/notes-page-failure.png";
    // Also writes the cell at double scale into the test output, where the failure picture can be
    // looked at.
    EXPECT_TRUE(ui::render(cell, path, 2)) << path;
}

TEST_F(NotesPreview, PageCellZoomsBetweenOneAndTwoAndComesBackAtOne) {
    open();
    auto preview = LectureNotesHelper::openForPhone(lesson_, notes(3, 0));
    ASSERT_TRUE(preview);
    pf::testing::runFor(0.5);
    auto pager = preview->previewViewCollection();
    auto first = std::dynamic_pointer_cast<PreviewViewCollectionViewCell>(pager->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    // The preview is its cells' delegate, which is how a tap on a page can reach it.
    EXPECT_EQ(first->delegate().get(), preview.get());
    auto& zoom = *first->scrollView();
    // Stays valid after the cell has left the screen, because first keeps the cell alive until the
    // end of the test.
    zoom.setZoomScale(3);
    // Values outside the range are clamped, not refused: 3 becomes 2 and 0.5 becomes 1.
    EXPECT_DOUBLE_EQ(zoom.zoomScale(), 2);
    zoom.setZoomScale(0.5);
    EXPECT_DOUBLE_EQ(zoom.zoomScale(), 1);
    pf::testing::pinch(first->scrollView(), 4);
    pf::testing::runFor(0.5);
    // A pinch by 4 is far beyond the limit. Once it has settled, the scale must be within 2 but
    // still enlarged, or the return to 1 below would prove nothing.
    EXPECT_LE(zoom.zoomScale(), 2);
    EXPECT_GT(zoom.zoomScale(), 1);
    // Scrolled two pages on, the first page leaves the screen.
    pager->setContentOffset({2 * pager->bounds().size.width, 0});
    pf::testing::runFor(0.5);
    // The pager no longer has a cell for page 0, so the zoom is read through the cell held from
    // before.
    EXPECT_EQ(pager->cellForItemAtIndexPath({0, 0}), nullptr);
    EXPECT_DOUBLE_EQ(zoom.zoomScale(), 1) << "a page scrolled out of sight is back at zoom 1";

    // A tap without a delegate does nothing.
    auto lone = PreviewViewCollectionViewCell::create(ui::Rect(0, 0, 100, 100));
    // There is nothing to compare afterwards: the call just has to return without a delegate to
    // forward to.
    lone->scrollViewTap();
}

}  // namespace
}  // namespace kvr
