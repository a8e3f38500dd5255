// The phone start badge and the tablet ready prompt, fed by the lesson clock.

#include "ClockFixture.h"
#include "TAVCourse/Classroom/CountdownView.h"
#include "TAVCourse/Classroom/CourseReadyAlertView.h"

namespace clocktest {
namespace {

using kvr::CountdownView;
using kvr::CourseReadyAlertView;

class ClockStartViews : public ClockTest {};

TEST_F(ClockStartViews, TheBadgeShowsTheTimeLeftAndKeepsItOnANegativeValue) {
    auto badge = CountdownView::create({0, 0, 60, 30});
    EXPECT_EQ(badge->desc()->text(), "距离上课");
    EXPECT_EQ(badge->timeLabel()->text(), "00:00");
    for (auto [left, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {3725, "01:02:05"}, {3600, "01:00:00"}, {3599, "59:59"}, {60, "01:00"}, {59, "00:59"}, {0, "00:00"}}) {
        badge->setRestTime(left);
        EXPECT_EQ(badge->timeLabel()->text(), text) << left;
    }
    badge->setRestTime(59);
    badge->setRestTime(-1);
    EXPECT_EQ(badge->timeLabel()->text(), "00:59");
    EXPECT_EQ(badge->restTime(), 59);
}

TEST_F(ClockStartViews, ThePromptTakesItsSlotOnceAndComesBackAfterClosing) {
    auto main = ui::View::create({0, 0, 1024, 768});
    window_->addSubview(main);
    auto prompt = CourseReadyAlertView::initWithTimeLabel(nullptr);
    ASSERT_TRUE(prompt->textLabel());
    prompt->showView(main);
    prompt->showView(main);
    EXPECT_EQ(std::count(main->subviews().begin(), main->subviews().end(), prompt), 1);
    const ui::Rect slot{90, 768 - 60 - 188, 330, 188};
    EXPECT_EQ(prompt->frame(), slot);
    // The slot stays pinned to the left and bottom edges when the main view grows.
    main->setFrame({0, 0, 1366, 1024});
    EXPECT_EQ(prompt->frame(), (ui::Rect{90, 1024 - 60 - 188, 330, 188}));
    main->setFrame({0, 0, 1024, 768});
    press(prompt->closeButton());
    EXPECT_FALSE(prompt->superview());
    prompt->showView(main);
    EXPECT_EQ(prompt->superview(), main);
    EXPECT_EQ(prompt->frame(), slot);
}

// The teacher's countdown writes into the prompt and shows it while time remains.
TEST_F(ClockStartViews, TheTeacherClockDrivesThePrompt) {
    auto main = ui::View::create({0, 0, 1024, 768});
    window_->addSubview(main);
    auto b = makeButton();
    auto prompt = CourseReadyAlertView::initWithTimeLabel(b->timeLabel());
    EXPECT_EQ(prompt->textLabel(), b->timeLabel());
    prompt->setHidden(true);
    prompt->showView(main);
    b->willStartClassWithDateAndEndAndClickStartTimeAndClickEndTimeAndServerTime(in(5), in(2705), std::nullopt,
                                                                                std::nullopt, in(0));
    pf::testing::runFor(1);
    EXPECT_FALSE(prompt->isHidden());
    EXPECT_EQ(prompt->textLabel()->text(), "距离上课时间还有4秒钟");
    // Closed, it still follows the ticks; hidden meanwhile, the next tick shows it again.
    prompt->closeView();
    prompt->setHidden(true);
    pf::testing::runFor(1);
    EXPECT_FALSE(prompt->isHidden());
    EXPECT_EQ(prompt->textLabel()->text(), "距离上课时间还有3秒钟");
    prompt->showView(main);
    pf::testing::runFor(3);
    EXPECT_TRUE(prompt->isHidden());
    EXPECT_EQ(prompt->superview(), main);
}

}  // namespace
}  // namespace clocktest
