// The grade chooser over stored grades: pages by school section, tabs by section id,
// one grade chosen at a time, the enter button, and the retry after a failed load.

#include <gtest/gtest.h>

#include "BaseDatas/Adapter/GradeDataAdapter.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/GradeModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Choosers/SelectGradeView.h"

namespace kvr {
namespace {

// Keeps each grade handed over, so a test can check both that nothing was reported and which grade
// was.
struct GradeSink : SelectGradeViewDelegate {
    std::vector<std::shared_ptr<GradeModel>> chosen;
    void didSelectGradeModel(const std::shared_ptr<GradeModel>& grade) override { chosen.push_back(grade); }
};

std::shared_ptr<GradeModel> selectGradeTestGrade(std::int64_t id, std::int64_t section, const std::string& name) {
    auto g = GradeModel::create();
    g->setGradeId(id);
    g->setSectionId(section);
    g->setName(name);
    return g;
}

// Gives each test its own home folder, an opened public database, a phone screen with a visible
// window, and a virtual clock that moves when the test runs it.
class SelectGradeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the suite and the test, so grades stored by one test do not
        // turn up in another. The failed-load test depends on finding none.
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("PublicUIClass/") +
                                                                        info->test_suite_name() + "." + info->name())));
        ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb());
        ui::Screen::mainScreen().configureAsPhone();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        sink_ = std::make_shared<GradeSink>();
    }
    void TearDown() override {
        // Gives animations and delayed work still under way a second of virtual time to end before
        // the window is hidden.
        pf::testing::runFor(1);
        window_->setHidden(true);
        GlobalDbHelper::setDocumentsDirectory("");
    }
    // Grades have to be stored before this call if the view is to find them when it loads.
    std::shared_ptr<SelectGradeView> show() {
        auto view = SelectGradeView::initWithFrame(ui::Screen::mainScreen().bounds());
        view->setDelegate(sink_);
        window_->addSubview(view);
        return view;
    }
    // The buttons visible on the page shown, left to right, top to bottom.
    static std::vector<std::string> shownTitles(const SelectGradeView& view) {
        // A button counts when it lies wholly inside the visible span. With an offset and width of
        // 375, that is from 375 to 750; buttons on the neighbouring page fall outside.
        const ui::Float offset = view.gradeScrollView()->contentOffset().x;
        const ui::Float width = view.gradeScrollView()->frame().size.width;
        std::vector<std::string> titles;
        for (const auto& b : view.buttonsArray())
            if (b->frame().minX() >= offset && b->frame().maxX() <= offset + width)
                titles.push_back(b->currentTitle().value_or(""));
        return titles;
    }

    // Declared first and so destroyed last: the window and the sink are released while the virtual
    // clock is still in force.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<GradeSink> sink_;
};

TEST_F(SelectGradeViewTest, EachTabShowsAllTheGradesOfItsSection) {
    // Stored out of section order, with a primary grade and a senior section of four.
    GradeDataAdapter::batchInserMessageList({selectGradeTestGrade(10, 3, "高一"), selectGradeTestGrade(7, 2, "初一"), selectGradeTestGrade(1, 1, "一年级"),
                                             selectGradeTestGrade(8, 2, "初二"), selectGradeTestGrade(11, 3, "高二"), selectGradeTestGrade(9, 2, "初三"),
                                             selectGradeTestGrade(12, 3, "高三"), selectGradeTestGrade(13, 3, "高三复读")});
    auto view = show();
    // The chooser opens on the second tab, the senior grades, although the rows were stored in
    // mixed order.
    EXPECT_EQ(view->currentTabIndex(), 1);
    EXPECT_EQ(shownTitles(*view), (std::vector<std::string>{"高一", "高二", "高三", "高三复读"}));
    // The fourth senior grade starts a second row on its own page.
    const auto& fourth = *view->buttonsArray().back();
    // Three grades fit in a row, so the fourth drops to the second one, at 10 + 65 + 35 = 110.
    EXPECT_EQ(fourth.frame().minY(), 10 + 65 + 35);
    // The scroll view has to be tall enough for the longest section, or the second row would be
    // cut off.
    EXPECT_GE(view->gradeScrollView()->frame().size.height, fourth.frame().maxY());

    pf::testing::tap(view->slidingTabView()->buttonArray()[0]);
    EXPECT_EQ(view->currentTabIndex(), 0);
    EXPECT_EQ(view->gradeScrollView()->contentOffset().x, 0) << "at once, without animation";
    // The primary grade, stored with section 1, appears under neither tab.
    EXPECT_EQ(shownTitles(*view), (std::vector<std::string>{"初一", "初二", "初三"}));
    // Tab index and section id are different numbers: the tabs count from 0, the sections shown
    // here start at 2.
    EXPECT_EQ(SelectGradeView::sectionIdOfTab(0), 2);
    EXPECT_EQ(SelectGradeView::sectionIdOfTab(1), 3);
}

TEST_F(SelectGradeViewTest, OneGradeIsChosenAndHandedOver) {
    GradeDataAdapter::batchInserMessageList({selectGradeTestGrade(7, 2, "初一"), selectGradeTestGrade(8, 2, "初二"), selectGradeTestGrade(9, 2, "初三"),
                                             selectGradeTestGrade(10, 3, "高一"), selectGradeTestGrade(11, 3, "高二"), selectGradeTestGrade(12, 3, "高三")});
    auto view = show();
    auto& jump = *view->jumpButton();
    EXPECT_EQ(jump.frame().minY(), ui::Screen::mainScreen().bounds().size.height - 80);
    // The button takes the tap without a choice made, but reports no grade.
    pf::testing::tap(jump);
    EXPECT_TRUE(sink_->chosen.empty()) << "nothing until a grade is chosen";

    // A reference to the view's own array, so the loop below sees the selection as it stands after
    // both taps.
    const auto& buttons = view->buttonsArray();
    ASSERT_EQ(buttons.size(), 6u);
    pf::testing::tap(buttons[3]);
    // Choosing a second grade has to clear the first. Index 4 is the fifth grade stored, 高二 with
    // id 11, which is the id expected further down.
    pf::testing::tap(buttons[4]);
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->isSelected(), i == 4) << i;
    EXPECT_EQ(jump.currentTitleColor(), ui::Color::fromHex("e47f11"));
    pf::testing::tap(jump);
    ASSERT_EQ(sink_->chosen.size(), 1u);
    EXPECT_EQ(sink_->chosen[0]->gradeId(), 11);
    // The view leaves its superview only after a closing animation, so the clock runs on before
    // the check.
    pf::testing::runFor(0.4);
    EXPECT_EQ(view->superview(), nullptr);
}

TEST_F(SelectGradeViewTest, AFailedLoadOffersARetry) {
    // No grades stored and no server to ask.
    auto view = show();
    // The load fails some time after the view is shown, so the test waits for the retry button,
    // for 20 seconds at most.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !view->retryButton()->isHidden(); }, 20));
    EXPECT_FALSE(view->errorLabel()->isHidden());
    EXPECT_EQ(view->errorLabel()->text(), SelectGradeView::kLoadFailedText);
    EXPECT_TRUE(view->buttonsArray().empty());
    // With no grades there is nothing to enter, so the button is closed to touches altogether,
    // unlike the state with grades but no choice.
    EXPECT_FALSE(view->jumpButton()->isUserInteractionEnabled());

    // Grades that arrived meanwhile are not read before the retry asks again.
    pf::testing::tap(view->retryButton());
    // Checked before the clock moves on, so the button must be hidden by the tap itself and not by
    // a later answer.
    EXPECT_TRUE(view->retryButton()->isHidden()) << "hidden while asking";
    // A second failure brings the button back, so the retry can be repeated.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !view->retryButton()->isHidden(); }, 20));
}

}  // namespace
}  // namespace kvr
