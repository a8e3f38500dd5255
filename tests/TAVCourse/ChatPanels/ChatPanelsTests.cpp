// The lesson emoji keyboard, the plus panel and the announcement banners on a key window
// and the virtual clock, and the chat panel with the keyboard and banner plugged in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/ImageView.h"
#include "../Members/MemberFixture.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/UI/Font.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/PageControl.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "TAVCourse/Chat/AddViewCell.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Chat/AddView.h"
#include "TAVCourse/Chat/AnnouncementView.h"
#include "TAVCourse/Chat/AnnouncementView_iPhone.h"
#include "TAVCourse/Chat/CourseExpressionView.h"

namespace chatpanelstest {
namespace {

using kvr::CourseExpressionView;

// One object listens to the keyboard, the plus panel and the banners and puts what it hears into
// one list. The order of events is thus kept even across views, and the word in front tells which
// callback it was.
struct ChatPanelsRecorder : kvr::CourseExpressionViewDelegate, kvr::AddViewDelegate, kvr::AnnouncementViewDelegate {
    void faceExpressionBtnClick(long index) override { events.push_back("face " + std::to_string(index)); }
    void faceExpressionDeleteBtnClick() override { events.push_back("delete"); }
    void addViewItemDidSelected(long index) override { events.push_back("item " + std::to_string(index)); }
    void announcementViewControlVisiable() override { events.push_back("close"); }
    std::vector<std::string> events;
};

// Shows single views without a lesson or a session: just a key window and the virtual clock.
// Screen and keyboard settings are shared by the whole process, so both SetUp and TearDown put
// them back and one test cannot colour the next.
class ChatPanels : public ::testing::Test {
protected:
    void SetUp() override {
        // The mode lives in settings shared by all keyboards and outlasts any one of them, so it
        // is reset before a test as well as after it.
        CourseExpressionView::settings().isLandspace = false;
        useScreen(375, 667, false);
        // Made after the screen is set, because it takes its frame from the screen's bounds. It
        // has to be the key window, as the views attach themselves to that one when shown.
        window_ = ui::Window::create();
        window_->setFrame(ui::Screen::mainScreen().bounds());
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // Lets running animations finish while their views are still in place.
        pf::testing::runFor(1);
        // Walks over a copy, since removing a view changes the list the window holds.
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews())) v->removeFromSuperview();
        CourseExpressionView::settings().isLandspace = false;
        ui::Screen::mainScreen().configureAsPhone();
    }
    static void useScreen(ui::Float width, ui::Float height, bool pad) {
        // The kind of device is set first and the bounds last, so the size asked for holds
        // whatever size the kind brings with it.
        auto& screen = ui::Screen::mainScreen();
        if (pad)
            screen.configureAsPad();
        else
            screen.configureAsPhone();
        screen.setBounds(ui::Rect(0, 0, width, height));
    }
    // Collects the page's direct child buttons in the order they were added. On a keyboard page
    // the faces come first and the delete key last, and the tests index the result on that basis.
    static std::vector<std::shared_ptr<ui::Button>> buttonsOf(const std::shared_ptr<ui::View>& page) {
        std::vector<std::shared_ptr<ui::Button>> out;
        for (auto& v : page->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) out.push_back(b);
        return out;
    }
    // Fires the button's action directly, without a touch having to find the button.
    static void press(const std::shared_ptr<ui::Button>& b) { b->sendActionsForControlEvents(ui::ControlEventTouchUpInside); }

    // Members are destroyed in reverse order, so the clock, declared first, outlives the window
    // and the recorder.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ChatPanelsRecorder> recorder_ = std::make_shared<ChatPanelsRecorder>();
};

// --- Lesson emoji keyboard ---

TEST_F(ChatPanels, KeyboardColumnsAndPagesFollowTheScreenWidthAndMode) {
    // Each case gives a device, a mode and a width with the grid, page count and height expected
    // for them.
    struct Case {
        bool pad, landscape;
        ui::Float width;
        int columns, rows, pages;
        double height;
    };
    // A page holds columns times rows cells less one for the delete key, and 83 faces have to fit.
    // At width 375 that is 7 x 3 - 1 = 20 faces and so 5 pages. At 736 it is 14 x 3 - 1 = 41; two
    // pages would take 82, one short, so there are 3. One more column gives 44 a page, and 2 are
    // enough.
    const Case cases[] = {
        {false, false, 320, 6, 3, 5, 190},  {false, false, 375, 7, 3, 5, 190},  {false, false, 414, 8, 3, 4, 190},
        {false, false, 568, 11, 3, 3, 190}, {false, false, 667, 13, 3, 3, 190}, {false, false, 736, 14, 3, 3, 190},
        {false, false, 812, 15, 3, 2, 190}, {false, true, 568, 12, 3, 3, 161},  {false, true, 667, 14, 3, 3, 161},
        {false, true, 896, 15, 3, 2, 161},  {true, false, 768, 11, 4, 2, 300},  {true, false, 834, 12, 4, 2, 300},
        {true, false, 1024, 15, 4, 2, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + (c.pad ? " pad" : " phone") + (c.landscape ? " landscape" : ""));
        // Comes before create(), as a new keyboard writes the device's values into the shared
        // settings. The screen is 400 high in all cases, since just the width decides the columns.
        useScreen(c.width, 400, c.pad);
        auto keyboard = CourseExpressionView::create();
        // Set in each case, to false too, because the mode left by the case before would otherwise
        // still apply.
        keyboard->setIsRealLandscape(c.landscape);
        EXPECT_EQ(keyboard->getHeight(), c.height);
        keyboard->show();
        // A reference to the shared settings, read after show() has worked out the grid for this
        // screen.
        const auto& s = CourseExpressionView::settings();
        EXPECT_EQ(s.HitemNumber, c.columns);
        EXPECT_EQ(s.VitemNumber, c.rows);
        ASSERT_EQ(keyboard->count(), c.pages);
        ASSERT_EQ(keyboard->pages().size(), static_cast<std::size_t>(c.pages));
        // Every face once, each page ending with the delete key.
        std::size_t faces = 0;
        for (const auto& page : keyboard->expressImages()) {
            ASSERT_FALSE(page.empty());
            EXPECT_TRUE(page.back().isDelete);
            // The delete key is left out of the count. Together with the check on the total, this
            // shows that no face is lost or repeated in number when the pages are cut.
            faces += page.size() - 1;
        }
        EXPECT_EQ(faces, 83u);
        pf::testing::runFor(0.3);
        // After the slide the keyboard rests on the bottom of the screen. With a height of 190 its
        // top is at 400 - 190 = 210.
        EXPECT_EQ(keyboard->frame(), (ui::Rect{0, 400 - static_cast<ui::Float>(c.height), c.width, static_cast<ui::Float>(c.height)}));
        // Taken out before the next case, which makes a keyboard of its own.
        keyboard->removeFromSuperview();
    }
}

// The index a face reports counts on across pages, while the delete key of each page reports the
// same thing. Dismissing and showing again has to start from the first page and must not add a
// second set of pages.
TEST_F(ChatPanels, KeyboardReportsFaceIndexesAndDeletesAndReopensOnItsFirstPage) {
    auto keyboard = CourseExpressionView::create();
    keyboard->setDelegate(recorder_);
    keyboard->show();
    pf::testing::runFor(0.3);
    EXPECT_EQ(keyboard->superview(), window_);
    auto pages = keyboard->pages();
    ASSERT_EQ(pages.size(), 5u);
    // The worked example: 7 x 3 at 375 points, rows at 20, 70 and 120.
    auto first = buttonsOf(pages[0]);
    // Seven columns by three rows: 20 faces and the delete key.
    ASSERT_EQ(first.size(), 21u);
    // The margin is 20 on each side and a face is 30 wide. Seven of them leave 375 - 40 - 210 =
    // 125 for six gaps, so the second face starts at 20 + 30 + 125 / 6, about 70.83.
    EXPECT_NEAR(first[1]->frame().origin.x, 20 + 30 + 125.0 / 6, 0.01);
    // Button 7 is the first of the second row, and button 20, the delete key, ends the third.
    EXPECT_EQ(first[7]->frame().origin.y, 70);
    EXPECT_EQ(first[20]->frame().origin.y, 120);
    // Centred across, (375 - 200) / 2 = 87.5. Its 10 points from 170 leave 10 free under it in a
    // keyboard of 190.
    EXPECT_EQ(keyboard->pageControl()->frame(), (ui::Rect{87.5, 170, 200, 10}));

    auto second = buttonsOf(pages[1]);
    // The first page holds faces 0 to 19, so the first button of the second page is face 20.
    // Button 20 of that page is its delete key, and button 19 of the first page its last face.
    press(second[0]);
    press(second[20]);
    press(first[19]);
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"face 20", "delete", "face 19"}));

    // The last page: faces 80..82, the delete key right after them.
    auto last = buttonsOf(pages[4]);
    // Four full pages take 80 of the 83 faces, which leaves three and the delete key.
    ASSERT_EQ(last.size(), 4u);
    // The gap is the distance between two faces less the width of 30. The delete key follows the
    // last face at that gap and does not move to the corner of the page.
    EXPECT_EQ(last[3]->frame().origin.x, last[2]->frame().origin.x + last[2]->frame().size.width +
                                             (last[1]->frame().origin.x - last[0]->frame().origin.x - 30));
    recorder_->events.clear();
    press(last[3]);
    press(last[2]);
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"delete", "face 82"}));

    // Paged on, dismissed, shown again: the first page and the first dot.
    keyboard->scrollView()->setContentOffset({375 * 2, 0});
    // Called by hand, as no real swipe takes place. An offset of 750 at a page width of 375 is
    // page 2, counted from 0.
    keyboard->scrollViewDidEndDecelerating(*keyboard->scrollView());
    EXPECT_EQ(keyboard->pageControl()->currentPage(), 2);
    keyboard->dismiss();
    pf::testing::runFor(0.3);
    // A dismissed keyboard is hidden and parked just below the screen, ready to be shown again.
    EXPECT_TRUE(keyboard->isHidden());
    EXPECT_EQ(keyboard->frame().origin.y, 667);
    keyboard->show();
    EXPECT_FALSE(keyboard->isHidden());
    EXPECT_EQ(keyboard->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(keyboard->pageControl()->currentPage(), 0);
    // Still five: showing again replaces the pages and does not stack new ones on the old.
    EXPECT_EQ(keyboard->pages().size(), 5u);
}

// A dismiss hides the keyboard when its slide ends. If show() comes in between, that late ending
// must not hide the keyboard that has just been brought back.
TEST_F(ChatPanels, KeyboardWithoutADelegateAndAShowDuringTheDismissStaysUp) {
    auto keyboard = CourseExpressionView::create();
    keyboard->show();
    press(buttonsOf(keyboard->pages()[0])[0]);  // nobody listens: nothing happens
    keyboard->dismiss();
    // Stops partway through the slide, so the dismiss is still running when show() is called.
    pf::testing::runFor(0.1);
    keyboard->show();
    // Well past the end of both slides, when a late hide would have taken effect.
    pf::testing::runFor(0.5);
    EXPECT_FALSE(keyboard->isHidden());
    EXPECT_EQ(keyboard->frame().origin.y, 667 - 190);
}

// Pages are laid out for one mode, so a change of mode throws them away at once and the next
// show() builds them with the other margins.
TEST_F(ChatPanels, LandscapeModeRemovesThePagesAndTheNextShowUsesItsMargins) {
    auto keyboard = CourseExpressionView::create();
    keyboard->show();
    ASSERT_FALSE(keyboard->subviews().empty());
    keyboard->setIsRealLandscape(true);
    EXPECT_TRUE(keyboard->subviews().empty());
    EXPECT_EQ(keyboard->getHeight(), 161);
    useScreen(667, 375, false);
    keyboard->show();
    // This stays bound to the shared settings, which is why a second keyboard made further down
    // changes the values read through it.
    const auto& s = CourseExpressionView::settings();
    EXPECT_EQ(s.Tpadding, 15);
    EXPECT_EQ(s.Bpadding, 20);
    EXPECT_EQ(s.PageControlPadding, 3);
    EXPECT_EQ(keyboard->frame().size.height, 161);
    // The page control is 10 high and keeps 3 points below it: 161 - 10 - 3 = 148.
    EXPECT_EQ(keyboard->pageControl()->frame().origin.y, 161 - 10 - 3);
    EXPECT_EQ(buttonsOf(keyboard->pages()[0])[0]->frame().origin.y, 15);
    // A new keyboard rewrites the device's values but keeps the mode.
    CourseExpressionView::create();
    // The new keyboard is dropped right away, yet it has put the portrait margin back into the
    // shared settings. The mode flag is still set, as it belongs to the mode and not to the
    // device.
    EXPECT_EQ(s.Tpadding, 20);
    EXPECT_TRUE(s.isLandspace);
}

// --- Plus-item panel ---

TEST_F(ChatPanels, PlusPanelReportsItemsHighlightsByPositionAndSlidesAgain) {
    // Starts just below the 667 high screen and slides up by its own height of 100, to 567.
    auto panel = kvr::AddView::initWithFrame({0, 667, 375, 100});
    panel->setDelegate(recorder_);
    panel->show();
    pf::testing::runFor(0.3);
    panel->layoutIfNeeded();
    EXPECT_EQ(panel->superview(), window_);
    EXPECT_EQ(panel->frame(), (ui::Rect{0, 567, 375, 100}));
    EXPECT_EQ(panel->collectionView()->numberOfItemsInSection(0), 0);  // an empty white strip

    panel->setImageNames({kvr::AddViewModel::create("announcement", "摄像头"),
                          kvr::AddViewModel::create("announcement", "公告")});
    // The collection view needs a layout pass before it has cells to hand out.
    panel->layoutIfNeeded();
    // Gives null when there is no cell at that index, so the test checks both cells before it uses
    // them.
    auto cellAt = [&](long i) {
        return std::dynamic_pointer_cast<kvr::AddViewCell>(
            panel->collectionView()->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(i, 0)));
    };
    ASSERT_TRUE(cellAt(0) && cellAt(1));
    EXPECT_EQ(cellAt(1)->titleLabel()->text(), "公告");
    EXPECT_EQ(cellAt(0)->frame(), (ui::Rect{10, 10, 40, 60}));
    // The first cell starts at 10 and is 40 wide, and a gap of 10 puts the second at 60.
    EXPECT_EQ(cellAt(1)->frame().origin.x, 60);
    EXPECT_TRUE(cellAt(0)->imageView()->image());
    pf::testing::tap(cellAt(0));
    pf::testing::tap(cellAt(1));
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"item 0", "item 1"}));

    // The status works the way round one may not expect: false paints the title in the theme
    // colour and true turns it back to black. Only the item at the given position changes.
    panel->reloadItemsAtIndexWithStatus(1, false);
    EXPECT_EQ(cellAt(1)->titleLabel()->textColor(), kvr::ThemeColorHelper::currentThemeColor());
    EXPECT_EQ(cellAt(0)->titleLabel()->textColor(), ui::Color::black());
    panel->reloadItemsAtIndexWithStatus(1, true);
    EXPECT_EQ(cellAt(1)->titleLabel()->textColor(), ui::Color::black());
    panel->reloadItemsAtIndexWithStatus(7, false);  // no such cell: nothing

    // The panel leaves its superview once it is down, where the emoji keyboard is merely hidden.
    // The next show() therefore has to attach it to the window again.
    panel->dismiss();
    pf::testing::runFor(0.3);
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(panel->frame().origin.y, 667);
    panel->show();
    EXPECT_EQ(panel->superview(), window_);
    pf::testing::runFor(0.3);
    EXPECT_EQ(panel->frame().origin.y, 567);
}

// --- Announcement banners ---

TEST_F(ChatPanels, TabletBannerHeightLayoutAndClose) {
    useScreen(1024, 768, true);
    auto banner = kvr::AnnouncementView::create();
    const std::string text = "明天带好课本";
    // Measures the text at a width of 196, without extra insets, to get the height the banner
    // should reckon with.
    const double line = kvr::Glyphet::sizeForLabelWidthWithEmojiTextTextFontLineSpacingTextInsets(
                            196, text, ui::Font::systemFontOfSize(15), 5, ui::EdgeInsets::zero())
                            .height;
    EXPECT_GT(line, 0);
    // The fixed part is 45: the text starts at 35, under the title, and 10 are left below it.
    EXPECT_EQ(banner->totalHeight(text), 45 + line);
    // Neither of the two long words fits on one line, so the text takes more than two lines and
    // the banner has to grow with it.
    EXPECT_GT(banner->totalHeight(std::string(120, 'w') + " " + std::string(120, 'w')), 45 + 2 * line);
    // The owner gives the banner its height; totalHeight only works it out.
    banner->setFrame({0, 0, 300, banner->totalHeight(text)});
    window_->addSubview(banner);
    banner->setContent(text);
    banner->setContent(text);  // remade, not stacked
    banner->layoutIfNeeded();
    EXPECT_EQ(banner->titleLb()->text(), "【公告】");
    EXPECT_EQ(banner->titleLb()->frame(), (ui::Rect{3, 10, 80, 15}));
    // A margin of 10 on both sides leaves 280 of the 300.
    EXPECT_EQ(banner->contentLb()->frame(), (ui::Rect{10, 35, 280, static_cast<ui::Float>(line)}));
    // The button is 44 in size and ends 10 short of the right edge, 246 + 44 = 290. It starts 5
    // above the banner's top.
    EXPECT_EQ(banner->closeBtn()->frame(), (ui::Rect{246, -5, 44, 44}));
    press(banner->closeBtn());  // without a delegate: nothing
    banner->setDelegate(recorder_);
    press(banner->closeBtn());
    EXPECT_EQ(recorder_->events, (std::vector<std::string>{"close"}));
}

// Gives the phone banner a host that pins its top, left and width. The banner opens and closes by
// changing the constant of the height constraint the host made, so the tests watch that
// constraint.
class ChatPanelsPhoneBanner : public ChatPanels {
protected:
    void SetUp() override {
        ChatPanels::SetUp();
        host_ = ui::View::create({0, 0, 375, 300});
        window_->addSubview(host_);
        banner_ = kvr::AnnouncementView_iPhone::create();
        banner_->setTranslatesAutoresizingMaskIntoConstraints(false);
        host_->addSubview(banner_);
        host_->addConstraints({banner_->topAnchor().constraintEqualToAnchor(host_->topAnchor()),
                               banner_->leftAnchor().constraintEqualToAnchor(host_->leftAnchor()),
                               banner_->widthAnchor().constraintEqualToAnchor(host_->widthAnchor())});
        // At most 0 high, which means closed. Opening raises the constant to the text's height
        // plus 12, and closing sets it back to 0.
        height_ = banner_->heightAnchor().constraintLessThanOrEqualToConstant(0);
        host_->addConstraint(height_);
        host_->layoutIfNeeded();
    }
    std::shared_ptr<ui::View> host_;
    std::shared_ptr<kvr::AnnouncementView_iPhone> banner_;
    std::shared_ptr<ui::LayoutConstraint> height_;
};

// Each mode has its own text size, one line in full screen and wrapped otherwise, and keeps it
// when the mode changes back. The scroll timer exists in full screen only, and its count starts
// again from 0 each time that mode is entered.
TEST_F(ChatPanelsPhoneBanner, LayoutsMeasureOnceAndTheFullScreenTimerFollowsTheMode) {
    const std::string text = "本节课请提前准备好草稿纸和铅笔，下课后提交作业[微笑]";
    banner_->setIsFullScreen(true);
    banner_->setContentWithAnimate(text, false);
    const ui::Size oneLine = banner_->sizeFullScreen();
    EXPECT_EQ(oneLine, kvr::AnnouncementView_iPhone::caculateSizeForFullScreen("【公告】" + text));
    // The line is wider than the banner, which is what makes it scroll at all.
    EXPECT_GT(oneLine.width, 375);
    EXPECT_EQ(height_->constant(), oneLine.height + 12);
    EXPECT_EQ(banner_->frame().size.height, oneLine.height + 12);
    EXPECT_TRUE(banner_->hasScrollTimer());
    // The second label is needed only for scrolling and stays hidden until that starts.
    EXPECT_EQ(banner_->contentLbBak()->isHidden(), true);

    banner_->setIsFullScreen(false);
    EXPECT_FALSE(banner_->hasScrollTimer());
    const ui::Size wrapped = banner_->sizeNormal();
    EXPECT_GT(wrapped.height, oneLine.height);
    EXPECT_EQ(height_->constant(), wrapped.height + 12);
    // Flush with the right edge, 375 - 44 = 331, and centred in the banner's height of text plus
    // 12.
    EXPECT_EQ(banner_->closeBtn()->frame(), (ui::Rect{331, static_cast<ui::Float>((wrapped.height + 12 - 44) / 2), 44, 44}));

    // Time passes with no timer running, so none of it may show up in the count checked below.
    pf::testing::runFor(3);
    banner_->setIsFullScreen(true);
    EXPECT_EQ(banner_->sizeFullScreen(), oneLine);
    EXPECT_EQ(banner_->nowTime(), 0);
    // The timer ticks once a second, so two and a half seconds give two ticks. By then the
    // scrolling has begun and the second label is visible.
    pf::testing::runFor(2.5);
    EXPECT_EQ(banner_->nowTime(), 2);
    EXPECT_TRUE(banner_->isScrolling());
    EXPECT_FALSE(banner_->contentLbBak()->isHidden());

    // Back to normal mid-scroll: stopped and cleared; in full screen again it scrolls and
    // still closes itself once a pass has ended after the 30th tick.
    banner_->setIsFullScreen(false);
    EXPECT_FALSE(banner_->isScrolling());
    banner_->setIsFullScreen(true);
    pf::testing::runFor(2.5);
    EXPECT_TRUE(banner_->isScrolling());
    // The exact moment depends on when the pass under way ends, so the loop waits in steps of a
    // second. The limit of 120 ends the test even if the banner does not close.
    for (int i = 0; i < 120 && banner_->isShow(); ++i) pf::testing::runFor(1);
    EXPECT_FALSE(banner_->isShow());
    // The count has to be past 30 before a long text may close, and the pass then running is
    // finished first.
    EXPECT_GT(banner_->nowTime(), 30);
    EXPECT_EQ(height_->constant(), 0);
    EXPECT_FALSE(banner_->hasScrollTimer());
    // Closing collapses the banner but keeps its text.
    EXPECT_EQ(banner_->content(), text);
}

// With no pass to wait for, a short text closes on tick 31 exactly.
TEST_F(ChatPanelsPhoneBanner, ShortTextNeverScrollsClosesOnTheThirtyFirstTickAndCloseNeverAnimates) {
    banner_->setIsFullScreen(true);
    banner_->setContentWithAnimate("休息五分钟", false);
    // After 30.5 seconds there have been 30 ticks and the banner is still up; the next second
    // brings the 31st.
    pf::testing::runFor(30.5);
    EXPECT_TRUE(banner_->isShow());
    EXPECT_FALSE(banner_->isScrolling());
    pf::testing::runFor(1);
    EXPECT_FALSE(banner_->isShow());
    EXPECT_EQ(banner_->frame().size.height, 0);
    banner_->close();  // already closed
    EXPECT_EQ(height_->constant(), 0);

    // A new text replaces both labels, measures again and opens; animated it grows in 0.25 s.
    banner_->setIsFullScreen(false);
    banner_->setContentWithAnimate("第二条公告", true);
    EXPECT_EQ(banner_->contentLb()->emojiText(), kvr::Glyphet::Text(std::string("【公告】第二条公告")));
    // The second label has to carry the same text as the first, or the wording would change in
    // mid-scroll.
    EXPECT_EQ(banner_->contentLbBak()->emojiText(), banner_->contentLb()->emojiText());
    const double open = banner_->sizeNormal().height + 12;
    // The constraint has its final value at once. What grows over time is the presentation layer,
    // so that is where the animation is checked.
    EXPECT_EQ(height_->constant(), open);
    pf::testing::runFor(0.1);
    EXPECT_LT(banner_->layer()->presentationState().bounds.size.height, open);
    // This makes 0.3 seconds in all, a little more than the 0.25 the growth takes.
    pf::testing::runFor(0.2);
    EXPECT_EQ(banner_->frame().size.height, open);
}

// Full screen starts the timer even before there is a text. The timer must not own the banner, or
// a dropped one would live on for as long as it ticks.
TEST(ChatPanelsPhoneBannerLife, TheTickTimerDoesNotKeepADroppedBannerAlive) {
    pf::testing::VirtualClockScope clock;
    std::weak_ptr<kvr::AnnouncementView_iPhone> weak;
    {
        // The only strong reference the test holds ends with this block. Were the timer to hold
        // another, the weak pointer would not expire.
        auto banner = kvr::AnnouncementView_iPhone::create();
        banner->setIsFullScreen(true);
        weak = banner;
        EXPECT_TRUE(banner->hasScrollTimer());
    }
    EXPECT_TRUE(weak.expired());
    pf::testing::runFor(2);  // the stopped timer fires no more
}

// --- The chat panel with both plugged in ---

class ChatPanelsInPanel : public membertest::MemberTest {};

// Presses the real keyboard and banner buttons and checks the panel's own text and banner height,
// so it covers the delegate links between them and not the views alone.
TEST_F(ChatPanelsInPanel, KeyboardTapsEditThePanelTextAndTheBannerCloseCollapsesIt) {
    useScreen(1024, 768, true);
    auto panel = kvr::CourseChatViewController::create();
    panel->setCourseId("CR1004");
    panel->setLesson(lesson_);
    // The callbacks are dropped uncalled, so the one announcement in this test is the one inserted
    // below.
    panel->setNoticeRequest([](const std::string&, std::function<void()>, std::function<void(const nlohmann::json&)>,
                               std::function<void(const std::string&)>) {});
    panel->view()->setFrame({0, 0, 360, 700});
    window_->addSubview(panel->view());
    // The panel hands its keyboard out under a more general type. The cast shows that the real one
    // is plugged in.
    auto keyboard = std::dynamic_pointer_cast<CourseExpressionView>(panel->courseExpressionView());
    ASSERT_TRUE(keyboard);
    panel->showCoruseExpressionView();
    EXPECT_TRUE(keyboard->isShowing());
    EXPECT_EQ(panel->inputBottom(), 240);
    auto page = keyboard->pages().at(0);
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (auto& v : page->subviews())
        if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) buttons.push_back(b);
    buttons.at(0)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The text gets the face's name in brackets, the same form as in the input rules.
    const std::string face = "[" + kvr::BaseHelper::loadEmojiHanz().at(0) + "]";
    EXPECT_EQ(panel->contentTextView()->text(), face);
    // A one-character face name goes one character at a time.
    buttons.back()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The name has one character, so the face has three units and only the closing bracket goes.
    // That bracket is a single byte, which is why cutting one byte off the string is correct.
    EXPECT_EQ(panel->contentTextView()->text(), face.substr(0, face.size() - 1));

    auto chat = kvr::CourseChat::create();
    chat->setContent("明天带好课本");
    panel->announcementRecieved(chat);
    auto banner = std::dynamic_pointer_cast<kvr::AnnouncementView>(panel->announcementView());
    ASSERT_TRUE(banner);
    // The panel takes the banner's height from the banner's own measure of the text.
    EXPECT_EQ(panel->bannerHeight(), banner->totalHeight("明天带好课本"));
    EXPECT_EQ(banner->content(), "明天带好课本");
    banner->closeBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(panel->bannerHeight(), 0);
    // The flag stays true after the close; only the height of 0 says that the banner is collapsed.
    EXPECT_TRUE(panel->isAnnouncementVisable());
    panel->dismiss();
}

// --- Pictures ---

bool chatPanelsNear(const std::array<std::uint8_t, 4>& a, const std::array<std::uint8_t, 4>& b, int tolerance = 10) {
    // Compares red, green and blue and leaves alpha out. The bytes are widened to int first, so
    // the difference can be negative before abs() is applied.
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

// Saves pictures of each view for both kinds of device and reads a few pixels from a second
// rendering at scale 1, where points and pixels are the same. The tolerance of 10 a channel
// absorbs small differences in drawing.
TEST_F(ChatPanels, GalleryOfTheKeyboardPlusPanelAndBannersAtPadAndPhoneSizes) {
    const std::string folder = pf::testing::outputDirectory() + "/chat-panels";
    // Does nothing if the folder is already there, so repeated runs are fine.
    std::filesystem::create_directories(folder);
    for (bool pad : {true, false}) {
        const ui::Float w = pad ? 1024 : 375, h = pad ? 768 : 667;
        useScreen(w, h, pad);
        // The window was made for a phone in SetUp, so it is resized to the screen of each pass
        // before the views attach to it.
        window_->setFrame({0, 0, w, h});
        const std::string name = pad ? "pad" : "phone";

        auto keyboard = CourseExpressionView::create();
        keyboard->show();
        pf::testing::runFor(0.3);
        keyboard->layoutIfNeeded();
        EXPECT_TRUE(ui::render(keyboard, folder + "/emoji-keyboard-" + name + ".png", 2));
        auto shot = ui::renderToImage(*keyboard, 1);
        // The page's background, and a face drawn in its first cell.
        const auto bg = pad ? std::array<std::uint8_t, 4>{235, 240, 246, 255} : std::array<std::uint8_t, 4>{255, 255, 255, 255};
        EXPECT_TRUE(chatPanelsNear(shot->rgbaAtPixel(5, 5), bg));
        // The middle of the first face: the page's margin plus half a face, which is 20 + 15 = 35
        // on the phone and 92 by 62 on the pad.
        const int cx = pad ? 70 + 22 : 20 + 15, cy = pad ? 40 + 22 : 20 + 15;
        // Any colour clearly unlike the background shows that a face was drawn there.
        EXPECT_FALSE(chatPanelsNear(shot->rgbaAtPixel(cx, cy), bg));
        keyboard->removeFromSuperview();

        // Placed just under the screen, from where show() slides it up.
        auto plus = kvr::AddView::initWithFrame({0, h, w, 100});
        plus->setImageNames({kvr::AddViewModel::create("announcement", "摄像头"),
                             kvr::AddViewModel::create("announcement", "公告")});
        plus->show();
        pf::testing::runFor(0.3);
        plus->reloadItemsAtIndexWithStatus(1, false);
        plus->layoutIfNeeded();
        EXPECT_TRUE(ui::render(plus, folder + "/plus-panel-" + name + ".png", 2));
        auto plusShot = ui::renderToImage(*plus, 1);
        // The two items sit at the left, so a point 5 from the right edge shows the bare strip.
        EXPECT_TRUE(chatPanelsNear(plusShot->rgbaAtPixel(static_cast<int>(w) - 5, 50), {255, 255, 255, 255}));
        plus->removeFromSuperview();

        auto tablet = kvr::AnnouncementView::create();
        const std::string text = "明天带好课本[可爱]，课前十分钟进入教室";
        tablet->setFrame({0, 0, 360, tablet->totalHeight(text)});
        tablet->setContent(text);
        tablet->layoutIfNeeded();
        EXPECT_TRUE(ui::render(tablet, folder + "/banner-tablet-" + name + ".png", 2));
        // The title starts at 10, so at 4 there is just the banner's background.
        EXPECT_TRUE(chatPanelsNear(ui::renderToImage(*tablet, 1)->rgbaAtPixel(200, 4), {136, 136, 136, 255}));

        auto host = ui::View::create({0, 0, w, 120});
        host->setBackgroundColor(ui::Color::whiteColor());
        auto phone = kvr::AnnouncementView_iPhone::create();
        phone->setTranslatesAutoresizingMaskIntoConstraints(false);
        host->addSubview(phone);
        // The constraints go onto the host and no reference is kept. The height starts at 0, and
        // the banner raises it itself when it gets its text.
        host->addConstraints({phone->topAnchor().constraintEqualToAnchor(host->topAnchor()),
                              phone->leftAnchor().constraintEqualToAnchor(host->leftAnchor()),
                              phone->widthAnchor().constraintEqualToAnchor(host->widthAnchor()),
                              phone->heightAnchor().constraintLessThanOrEqualToConstant(0)});
        phone->setContentWithAnimate("本节课请提前准备好草稿纸和铅笔，下课后在作业区提交今天的练习[憨笑]", false);
        host->layoutIfNeeded();
        EXPECT_TRUE(ui::render(host, folder + "/banner-phone-" + name + ".png", 2));
        // FDE2AD at 0.9 over white.
        EXPECT_TRUE(chatPanelsNear(ui::renderToImage(*host, 1)->rgbaAtPixel(2, 2), {253, 228, 181, 255}));
    }
}

}  // namespace
}  // namespace chatpanelstest
