// The member list and grid, both announcement editors and the chat bubbles at their sizes,
// written to PNG for a person to look at; the pixels that matter are checked here.

#include "DataTransfer/CourseChat.h"
#include "MemberFixture.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "TAVCourse/Members/CourseMemberViewController.h"
#include "TAVCourse/Members/CourseMemberViewController_iPhone.h"
#include "TAVCourse/Chat/SendAnnouncementViewController_iPhone.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Chat/SendAnnouncementView.h"
#include "TAVCourse/Chat/ZNTextView.h"

namespace membertest {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Compares red, green and blue each within the slack and ignores alpha. With the default of 14, a
// wanted 221 accepts 207 to 235.
bool memberNear(const Pixel& p, int r, int g, int b, int slack = 14) {
    return std::abs(p[0] - r) <= slack && std::abs(p[1] - g) <= slack && std::abs(p[2] - b) <= slack;
}

// Covers the looks a row can take: a teacher, a level-3 assistant, a muted student and two plain
// students. There are five because the phone grid needs a fifth tile to start a second row.
CourseMemberLesson::Members memberGalleryMembers() {
    auto teacher = member("10002", 1, "王老师");
    auto manager = member("30001", 3, "李助教", 3);
    auto muted = member("40001", 4, "张小明");
    muted->setIsBlocked(true);
    return {teacher, manager, muted, member("40002", 4, "刘一鸣"), member("40003", 4, "陈可")};
}


class MemberGallery : public MemberTest {
protected:
    std::shared_ptr<ui::Image> shoot(ui::View& view, const std::string& name) {
        // Lets animations advance before the layout and the picture, so that the shot does not
        // catch a half-finished transition.
        pf::testing::runFor(0.6);
        view.layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/members-" + name + ".png";
        // A failed write is reported but does not end the test: the image for the pixel checks is
        // rendered separately and still returned.
        EXPECT_TRUE(ui::render(view, path, 1)) << path;
        return ui::renderToImage(view, 1, true);
    }
};

TEST_F(MemberGallery, TheTabletListAndThePhoneGrid) {
    auto list = kvr::CourseMemberViewController::create();
    list->setLesson(lesson_);
    list->setCourseId("CR1004");
    list->view()->setFrame({0, 0, 216, 400});
    window_->addSubview(list->view());
    list->reloadWithData(memberGalleryMembers());
    // Lays the rows out now, so that a cell exists for the lookup of the first row below.
    list->mainTableView()->layoutIfNeeded();
    auto pad = shoot(*window_, "tablet-list");
    ASSERT_TRUE(pad);
    // The header bar is dark grey over the window; the first row's badge stands at the right.
    EXPECT_TRUE(memberNear(pad->rgbaAtPixel(100, 4 + 8), 81, 82, 83, 20));
    auto teacherRow = std::dynamic_pointer_cast<kvr::CourseMemberCell>(list->mainTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(teacherRow);
    EXPECT_FALSE(teacherRow->identityFlagView()->isHidden());
    // The window is reused for the phone, so the tablet list has to leave it before the resize.
    list->view()->removeFromSuperview();

    useScreen(320, 568, false);
    auto grid = kvr::CourseMemberViewController_iPhone::create();
    grid->setLesson(lesson_);
    grid->setCourseId("CR1004");
    auto nav = ui::NavigationController::initWithRootViewController(grid);
    window_->setRootViewController(nav);
    grid->reloadWithData(memberGalleryMembers());
    auto phone = shoot(*window_, "phone-grid");
    ASSERT_TRUE(phone);
    // Four tiles of 72 pt to a row on white: the fifth member starts the second row.
    auto fifth = grid->mainCollectionView()->cellForItemAtIndexPath({0, 4});
    ASSERT_TRUE(fifth);
    // Four tiles take 288 of the 320 points and a fifth would need 360, so index 4 wraps. An x of
    // 1 is the start of a row, where a fifth column would lie at 288 or beyond.
    EXPECT_EQ(fifth->frame().origin.x, 1);
    // A cell's frame is relative to the collection view, while the picture is of the whole window,
    // so the rectangle is converted before it is used to pick a pixel.
    const ui::Rect first = grid->mainCollectionView()->convertRectToView(
        grid->mainCollectionView()->cellForItemAtIndexPath({0, 0})->frame(), window_.get());
    EXPECT_TRUE(memberNear(phone->rgbaAtPixel(int(first.origin.x + 2), int(first.origin.y + 2)), 255, 255, 255));
    window_->setRootViewController(nullptr);
}

TEST_F(MemberGallery, BothAnnouncementEditors) {
    useScreen(375, 667, false);
    auto editor = kvr::SendAnnouncementViewController_iPhone::create();
    auto nav = ui::NavigationController::initWithRootViewController(kvr::BaseViewController::create());
    window_->setRootViewController(nav);
    // Pushed without animation on a plain root screen, so the editor is in place for the first
    // shot.
    nav->pushViewControllerAnimated(editor, false);
    editor->loadViewIfNeeded();
    auto empty = shoot(*window_, "phone-editor-empty");
    ASSERT_TRUE(empty);
    // Taken once in window coordinates and used for both shots, which holds as long as the button
    // keeps its place when text is entered.
    const ui::Rect submit = editor->submitBtn()->convertRectToView(editor->submitBtn()->bounds(), window_.get());
    // With no text the button is grey, 221 in each channel. The orange expected later has 127 in
    // green, so neither colour can pass the other's check.
    EXPECT_TRUE(memberNear(empty->rgbaAtPixel(int(submit.origin.x + 4), int(submit.origin.y + 20)), 0xdd, 0xdd, 0xdd));
    ASSERT_TRUE(editor->announceTextView()->becomeFirstResponder());
    pf::testing::typeText("明天的课改到周五下午三点，请同学们带好课本和练习册，提前十分钟进教室");
    // Ends editing before the second shot, so the picture shows the 34 typed characters in a field
    // that no longer has the focus.
    editor->announceTextView()->resignFirstResponder();
    auto over = shoot(*window_, "phone-editor-over-limit");
    EXPECT_TRUE(memberNear(over->rgbaAtPixel(int(submit.origin.x + 4), int(submit.origin.y + 20)), 0xe4, 0x7f, 0x11));
    window_->setRootViewController(nullptr);

    useScreen(1024, 768, true);
    // The frame centres the panel on the 1024 by 768 screen: 242 points are left on each side of
    // its 540, and 84 above and below its 600.
    auto panel = kvr::SendAnnouncementView::initWithFrameWithCouresId({242, 84, 540, 600}, "CR1004");
    panel->show();
    auto shown = shoot(*window_, "pad-editor");
    ASSERT_TRUE(shown);
    // The backdrop dims the window; the panel's content area is white.
    EXPECT_LT(int(shown->rgbaAtPixel(5, 5)[0]), 30);
    EXPECT_TRUE(memberNear(shown->rgbaAtPixel(242 + 30, 84 + 45 + 20 + 200), 255, 255, 255));
    panel->dismiss();
}

TEST_F(MemberGallery, ChatBubblesAtPadAndPhoneSizes) {
    struct {
        const char* name;
        bool pad;
        ui::Size screen;
        // The layer's height is a share of the screen's: 768 * 0.4 is 307.2 on the pad and 320 *
        // 0.6 is 192 on the phone.
        ui::Size layer;
    } sizes[] = {{"pad", true, {1024, 768}, {222, 768 * 0.4}}, {"phone", false, {568, 320}, {174, 320 * 0.6}}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.name);
        // The device is switched before the chat view is created, so the view is built and laid
        // out for the size being tested.
        useScreen(s.screen.width, s.screen.height, s.pad);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user_);
        auto layer = kvr::KVRChatView::create();
        layer->setFrame({0, 0, s.layer.width, s.layer.height});
        // The layer sits at the stage's origin, so its coordinates can index the picture of the
        // stage directly. The extra 20 points leave a strip of plain background at the right.
        auto stage = ui::View::create({0, 0, s.layer.width + 20, s.layer.height});
        stage->setBackgroundColor(ui::Color::rgb255(235, 238, 240));
        stage->addSubview(layer);
        window_->addSubview(stage);
        const std::pair<int, const char*> lines[] = {{1, "同学们好，今天讲二元一次方程组"}, {4, "老师好"},
                                                     {3, "请把摄像头打开"}, {1, "[微笑]大家先看第一题"}};
        for (auto& [role, text] : lines) {
            auto chat = kvr::CourseChat::create();
            // Lines of role 1 carry the signed-in user's id and so are the user's own; those of
            // roles 4 and 3 both come from 40001. The mix puts own and other people's bubbles in
            // one picture.
            chat->setUserid(role == 1 ? "10001" : "40001");
            chat->setRole(role);
            chat->setContent(text);
            layer->setModel(chat);
        }
        auto image = shoot(*stage, std::string("bubbles-") + s.name);
        ASSERT_TRUE(image);
        // The newest bubble is dark over the light stage, near the bottom edge.
        const ui::Rect newest = layer->currentArr().back()->frame();
        // The stage has a red of 235 here, so a value under 160 shows that the bubble was really
        // drawn over it.
        EXPECT_LT(int(image->rgbaAtPixel(int(newest.origin.x + newest.size.width - 12), int(newest.origin.y + 3))[0]), 160);
        EXPECT_EQ(newest.origin.y + newest.size.height, s.layer.height);
        // Stopped before it leaves the window, so the pad's chat view is no longer running when
        // the phone pass builds its own.
        layer->stop();
        stage->removeFromSuperview();
    }
}

}  // namespace
}  // namespace membertest
