// The show-once feature guide: the once flag per application version, the visit and
// close callbacks, stepping through steps and the skip button.

#include <string>
#include <vector>

#include "Base/BaseScreenTestSupport.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "PublicUIClass/NoticeTestSupport.h"
#include "PublicUIClass/Panels/Notices/BannersComboView.h"
#include "PublicUIClass/Panels/Notices/BannersComboViewHelper.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "RVUtils/RVDeviceHelper.h"

namespace {

using kvr::LeaderItem;
using kvr::LeaderStep;
using kvr::LeaderView;

// The steps hold one picture and then two, so the number of item buttons tells the tests which
// step is up.
const std::vector<LeaderStep> kLeaderTwoSteps = {
    {{"leader/leader_icon_homework_student", 208, 486, 112, 80}},
    {{"leader/leader_desc_phone", 12, 246, 308, 24}, {"leader/leader_icon_camera", 332, 232, 39, 39}},
};

// The once flag is stored under a name made of the guide's key and the application version. Each
// test therefore starts with a home folder of its own and a fixed version, 3.2.0, so that a flag
// set by one test can't keep a guide from showing in another that uses the same key.
class FeatureGuide : public basetest::ScreenTest {
protected:
    void SetUp() override {
        basetest::ScreenTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("PublicUIClass/") + info->name())));
        useVersion("3.2.0");
    }
    void TearDown() override {
        // The empty string drops the version override, so no later test runs under a version set
        // here.
        useVersion("");
        basetest::ScreenTest::TearDown();
    }
    void useVersion(const std::string& version) {
        if (version.empty()) pf::Device::resetOverrides();
        else pf::Device::setAppVersion(version);
        // The helper caches what it read about the device. Unless that is reset after each change,
        // a guide could still build its flag name from the version before.
        kvr::RVDeviceHelper::resetCachedFacts();
    }
    // The callbacks write here by reference, so a Heard has to be declared before its guide and
    // stay alive as long as the guide can still call back.
    struct Heard {
        std::vector<bool> visits;
        int closes = 0;
    };
    // Builds the guide, asks it to show and lays it out at once, so callers can read frames
    // straight away. Asking is not the same as showing: with the flag already set, the returned
    // guide has no superview.
    std::shared_ptr<LeaderView> showGuide(const std::string& key, const std::vector<LeaderStep>& steps, Heard& heard) {
        auto guide = LeaderView::initWithKeyAndDataSource(key, steps);
        guide->showAndCloseBlock([&heard](bool willShow) { heard.visits.push_back(willShow); },
                                 [&heard] { ++heard.closes; });
        guide->layoutIfNeeded();
        return guide;
    }
};

TEST_F(FeatureGuide, ShownOncePerVersionAndMarkedAsSoonAsShown) {
    Heard first, again, nextVersion;
    auto guide = showGuide("kStudentHomeworkLeader", kLeaderTwoSteps, first);
    EXPECT_EQ(guide->key(), "LeaderKey_kStudentHomeworkLeader_3.2.0");
    EXPECT_EQ(guide->superview(), window);
    EXPECT_EQ(guide->frame(), window->bounds());
    // Comparing the whole vector also proves that the callback ran just once.
    EXPECT_EQ(first.visits, std::vector<bool>{true});
    EXPECT_TRUE(pf::UserDefaults::standardUserDefaults().boolForKey("LeaderKey_kStudentHomeworkLeader_3.2.0"));
    // Left in the middle: not shown again for this version, the visit callback hears false.
    guide->removeFromSuperview();
    // This is a new object with the same key, so what stops it can only come from the stored flag,
    // not from the first guide's own state.
    auto second = showGuide("kStudentHomeworkLeader", kLeaderTwoSteps, again);
    EXPECT_FALSE(second->superview());
    EXPECT_EQ(again.visits, std::vector<bool>{false});
    // Another key is its own guide; a new version shows it once more.
    EXPECT_FALSE(LeaderView::initWithKeyAndDataSource("kStudentCourseLeader50", {})->hasVisitedLeader());
    // The flag name now ends in 3.3.0, and nothing is stored under that name yet.
    useVersion("3.3.0");
    auto third = showGuide("kStudentHomeworkLeader", kLeaderTwoSteps, nextVersion);
    EXPECT_EQ(third->superview(), window);
    EXPECT_EQ(nextVersion.visits, std::vector<bool>{true});
}

TEST_F(FeatureGuide, TapsStepThroughAndTheLastClosesOnce) {
    Heard heard;
    auto guide = showGuide("kTwoSteps", kLeaderTwoSteps, heard);
    auto items = guide->itemButtons();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->frame(), ui::Rect(208, 486, 112, 80));
    EXPECT_TRUE(items[0]->currentImage());
    // A tap on a picture moves on like a tap on the dim layer.
    pf::testing::tap(items[0]);
    // The step changes over time, so the loop has to run and the layout be redone before the new
    // pictures are read.
    pf::testing::runFor(0.3);
    guide->layoutIfNeeded();
    // The buttons belong to the current step, so the list is fetched again after the move.
    items = guide->itemButtons();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->frame(), ui::Rect(332, 232, 39, 39));
    EXPECT_EQ(guide->selectIndex(), 1);
    // The point (20, 20) lies above both pictures of the second step, which start at y 246 and
    // 232, so it is the dim layer that takes this tap. No step is left, so the guide closes.
    pf::testing::tap(guide->btnBackground(), ui::Point{20, 20});
    pf::testing::runFor(0.3);
    EXPECT_FALSE(guide->superview());
    EXPECT_EQ(heard.closes, 1);
    // Closing a guide that is not shown does nothing.
    guide->close();
    EXPECT_EQ(heard.closes, 1);
}

TEST_F(FeatureGuide, WithoutStepsOnlyTheDimLayerShowsAndTheFirstTapCloses) {
    Heard heard;
    auto guide = showGuide("kNoSteps", {}, heard);
    EXPECT_EQ(guide->superview(), window);
    EXPECT_TRUE(guide->itemButtons().empty());
    pf::testing::tap(guide->btnBackground());
    pf::testing::runFor(0.3);
    EXPECT_FALSE(guide->superview());
    EXPECT_EQ(heard.closes, 1);
}

TEST_F(FeatureGuide, TheSkipButtonClosesAtAnyStepOnceVisible) {
    Heard heard;
    auto guide = LeaderView::initWithKeyAndDataSource("kSkip", kLeaderTwoSteps);
    EXPECT_TRUE(guide->btnClose()->isHidden());
    // The skip button is hidden by default, so it is switched on and given its frame before the
    // guide is shown.
    guide->setShowCloseBtn(true);
    guide->setCloseBtnFrame(ui::Rect(10, 20, 60, 30));
    // The visit callback may be null; the close callback still works without it.
    guide->showAndCloseBlock(nullptr, [&heard] { ++heard.closes; });
    guide->layoutIfNeeded();
    EXPECT_EQ(guide->btnClose()->frame(), ui::Rect(10, 20, 60, 30));
    pf::testing::tap(guide->btnClose());
    // No time is run between the tap and this check, so the skip button must take the guide away
    // at once. The guide was still on the first of its two steps.
    EXPECT_FALSE(guide->superview());
    EXPECT_EQ(heard.closes, 1);
}

// A notice and a feature guide that come together are shown one after the other, never
// one dimmed layer over the other, whichever comes first.
TEST_F(FeatureGuide, ANoticeAndAGuideTakeTurns) {
    auto notice = noticetest::makeNotice(noticetest::noticeFields("turns", 3, "本周六晚八点系统维护一小时。"));
    auto& helper = kvr::BannersComboViewHelper::sharedBannersComboViewHelper();
    for (bool guideFirst : {true, false}) {
        SCOPED_TRACE(guideFirst ? "guide first" : "notice first");
        // Both rounds use the same guide key within one home folder. With one version for both,
        // the flag set in the first round would keep the guide from showing in the second.
        useVersion(guideFirst ? "3.3.0" : "3.3.1");
        Heard heard;
        std::shared_ptr<LeaderView> guide;
        if (guideFirst) guide = showGuide("kStudentHomeworkLeader", kLeaderTwoSteps, heard);
        helper.showNotice(notice);
        // Gives the notice time to come up, or to start waiting behind the guide, before the other
        // side is looked at.
        pf::testing::runFor(0.5);
        if (!guideFirst) guide = showGuide("kStudentHomeworkLeader", kLeaderTwoSteps, heard);
        pf::testing::runFor(0.5);
        const bool noticeUp = kvr::BannersComboView::comboViewOnScreen() != nullptr;
        // For two booleans, "not equal" means that one is true and the other false, so this fails
        // both when they overlap and when neither shows.
        EXPECT_NE(noticeUp, guide->superview() != nullptr) << "exactly one of them is on screen";
        EXPECT_EQ(noticeUp, !guideFirst);
        // The first one goes; the other follows.
        if (guideFirst) {
            guide->close();
            pf::testing::runFor(0.5);
            EXPECT_TRUE(kvr::BannersComboView::comboViewOnScreen());
            kvr::BannersComboView::dismissComboViewInKeyWindow();
        } else {
            kvr::BannersComboView::dismissComboViewInKeyWindow();
            pf::testing::runFor(0.5);
            EXPECT_FALSE(kvr::BannersComboView::comboViewOnScreen());
            EXPECT_EQ(guide->superview(), window);
            guide->close();
        }
        // The helper is shared between the rounds, so both views must be gone before the next one
        // begins.
        pf::testing::runFor(0.5);
        EXPECT_FALSE(kvr::BannersComboView::comboViewOnScreen());
        EXPECT_FALSE(guide->superview());
        // A guide that had to wait for the notice still hears one visit, and it is true: waiting
        // does not count as having been seen.
        EXPECT_EQ(heard.visits, std::vector<bool>{true});
    }
}

}  // namespace
