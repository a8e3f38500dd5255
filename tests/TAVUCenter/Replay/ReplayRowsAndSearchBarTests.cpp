// The replay search bar and rows: the bar's layout by device, what it reports on the
// search key, on typing and on "取消"; the rows' texts, first-line layout, heights and the
// tablet row's separator and corners.

#include <gtest/gtest.h>

#include "Platform/Foundation/Device.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "TAVDatas/Model/SketchTAVModel.h"
#include "TAVUCenter/Replay/AllCoursePlayBackRowText.h"
#include "TAVUCenter/Replay/AllCoursePlayBackSearchView.h"
#include "TAVUCenter/Replay/AllCoursePlayBackTableViewCellPad.h"
#include "TAVUCenter/Replay/AllCoursePlayBackTableViewCellPhone.h"

namespace kvr {
namespace {

// Drives the replay search bar and the replay rows as real views and reads back frames, texts and
// recorded calls. For the bar, the fixture first sets screen and idiom, then builds it inside a
// key window and attaches a recording delegate, so a test acts on the field or button and
// afterwards looks at the delegate's counters. For the rows, a test builds a cell directly, gives
// it a model from replayPackage() and compares its frames with the height the cell class computes.
// Device, screen and application state is shared by the whole process, so teardown puts it back to
// the phone.
class RecordingSearchDelegate : public AllCoursePlayBackSearchViewDelegate {
public:
    void searchViewCancelClick(ui::Button&) override { ++cancels; }
    void searchViewSearchTextChangedAndToSearch(const std::string& text) override { searches.push_back(text); }
    int cancels = 0;
    std::vector<std::string> searches;
};

// Subject and teacher stay optional so that a case can tell an absent value from an empty string;
// the other fields always hold a value.
std::shared_ptr<SketchTAVModel> replayPackage(std::optional<std::string> subject, std::optional<std::string> teacher,
                                              const std::string& title = "七年级数学同步提高",
                                              const std::string& student = "张小明") {
    auto p = SketchTAVModel::create();
    p->setSketchId("SK1001");
    p->setTitle(title);
    p->setSubjectName(std::move(subject));
    p->setTeaName(std::move(teacher));
    p->setGradeName("七年级");
    p->setStuName(student);
    return p;
}

// The fixture holds the delegate itself, so its counters can still be read after a test has taken
// it off the bar.
class ReplayWidgets : public ::testing::Test {
protected:
    void SetUp() override { ui::Application::shared().reset(); }
    // Text input is reset while the window still exists, and the window is hidden before it is
    // released. The screen and device come last, so the next test starts as a phone even after a
    // tablet case.
    void TearDown() override {
        pf::testing::resetTextInput();
        if (window_) window_->setHidden(true);
        window_.reset();
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    // Both branches set screen and idiom in full, because one test calls this twice and the second
    // call must not inherit the first device. They are set before the bar is created, so that it
    // is built for that device.
    std::shared_ptr<AllCoursePlayBackSearchView> barIn(bool pad) {
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        }
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        auto bar = AllCoursePlayBackSearchView::create(ui::Rect(20, 0, 335, 30));
        window_->addSubview(bar);
        bar->setDelegate(delegate_);
        // Lays the bar out now, since callers read its frames straight away without running the
        // loop.
        bar->layoutIfNeeded();
        return bar;
    }
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RecordingSearchDelegate> delegate_ = std::make_shared<RecordingSearchDelegate>();
};

TEST_F(ReplayWidgets, SearchBarLaysOutByDevice) {
    // With a bar 335 wide, the phone's button covers 295 to 335 and the field ends at 290; the
    // tablet's button covers 275 to 335 and the field ends at 265.
    struct Case {
        bool pad;
        ui::Float cancelWidth, gap, titleSize;
    } cases[] = {{false, 40, 5, 14}, {true, 60, 10, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pad ? "tablet" : "phone");
        auto bar = barIn(c.pad);
        const ui::Rect cancel = bar->cancelBtn()->frame();
        EXPECT_EQ(cancel.size.width, c.cancelWidth);
        EXPECT_EQ(cancel.maxX(), 335);
        EXPECT_EQ(cancel.size.height, 30);
        EXPECT_EQ(bar->bgView()->frame().maxX(), cancel.minX() - c.gap);
        EXPECT_EQ(bar->searchTextField()->frame().maxX(), cancel.minX() - c.gap);
        // The icon covers 10 to 30 across, which leaves 10 points before the field's start at 40.
        EXPECT_EQ(bar->leftImgView()->frame(), ui::Rect(10, 5, 20, 20));
        EXPECT_EQ(bar->searchTextField()->frame().minX(), 40);
        EXPECT_EQ(bar->cancelBtn()->titleLabel()->font()->pointSize(), c.titleSize);
        EXPECT_EQ(bar->cancelBtn()->titleForState(ui::ControlStateNormal).value_or(""), "取消");
        EXPECT_EQ(bar->searchTextField()->returnKeyType(), ui::ReturnKeyType::Search);
        // The next barIn() replaces window_, so this one is hidden first and does not stay on show
        // beside it.
        window_->setHidden(true);
    }
}

TEST_F(ReplayWidgets, SearchKeyReportsTheTextTypingNothing) {
    auto bar = barIn(false);
    auto& field = *bar->searchTextField();
    // Typed text goes to the first responder, so without focus the following steps would test
    // nothing.
    ASSERT_TRUE(field.becomeFirstResponder());
    pf::testing::typeText("林可欣");
    EXPECT_TRUE(delegate_->searches.empty()) << "typing searches nothing";
    pf::testing::pressReturn();
    EXPECT_EQ(delegate_->searches, std::vector<std::string>{"林可欣"});
    EXPECT_FALSE(field.isFirstResponder()) << "the keyboard goes away";
    // An empty field is searched too.
    field.setText("");
    ASSERT_TRUE(field.becomeFirstResponder());
    pf::testing::pressReturn();
    // Had the empty search been swallowed, the last entry would still be the name typed before, so
    // this comparison also proves that a second report came.
    EXPECT_EQ(delegate_->searches.back(), "");
}

TEST_F(ReplayWidgets, CancelEmptiesTheFieldAndReportsAlsoWhenNotEditing) {
    auto bar = barIn(false);
    bar->searchTextField()->setText("王");
    // Setting the text from code starts no editing, so the cancel below has to work without an end
    // of editing to set it off.
    EXPECT_FALSE(bar->searchTextField()->isEditing());
    bar->cancelBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(bar->searchTextField()->text(), "");
    EXPECT_EQ(delegate_->cancels, 1);
    // Without a delegate nothing is called.
    bar->setDelegate({});
    // Called directly, with no delegate to receive it; the count staying at 1 shows that the
    // former delegate is no longer reached.
    bar->cancelBtnClick();
    EXPECT_EQ(delegate_->cancels, 1);
}

// The slash appears only when both parts have text: one absent part gives the other alone, and two
// empty strings give an empty text, not "/".
TEST_F(ReplayWidgets, RowTextsJoinSubjectAndTeacherWithOneSlash) {
    struct Case {
        std::optional<std::string> subject, teacher;
        std::string shown;
    } cases[] = {
        {"数学", "王建国", "数学/王建国"},
        {"数学", std::nullopt, "数学"},
        {std::nullopt, "王建国", "王建国"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        auto package = replayPackage(c.subject, c.teacher);
        // The shared function is checked before the two cells, so a failure shows whether the
        // joining or a cell's use of it went wrong.
        EXPECT_EQ(AllCoursePlayBackRowText::subjectAndTeacher(*package), c.shown);
        auto phone = AllCoursePlayBackTableViewCellPhone::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                                     "cell");
        phone->setModel(package);
        // The label's content can hold more than one type; std::get throws if it is not a plain
        // string, which fails the test too.
        EXPECT_EQ(std::get<std::string>(phone->subTeaLb()->emojiText()), c.shown);
        auto pad = AllCoursePlayBackTableViewCellPad::create();
        pad->setModel(package);
        EXPECT_EQ(std::get<std::string>(pad->subTeaLb()->emojiText()), c.shown);
    }
}

TEST_F(ReplayWidgets, PhoneRowsFirstLineNeverOverlaps) {
    auto row = AllCoursePlayBackTableViewCellPhone::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                               "cell");
    EXPECT_EQ(row->layer()->cornerRadius(), 10);
    EXPECT_EQ(row->backgroundColor(), ui::Color::clear());
    // The cases are an ordinary pair, a long title, a long subject and both long. One row serves
    // them all, so a width left over from the previous case would show up as well.
    struct Case {
        std::string title, subject;
    } cases[] = {
        {"七年级数学同步提高", "数学"},
        {"一个很长很长很长很长很长很长很长很长很长很长的课程名称", "数学"},
        {"短", "一个很长很长很长很长很长很长很长的科目名称"},
        {"一个很长很长很长很长很长很长很长很长的课程名称", "一个很长很长很长很长很长很长的科目名称"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title + " | " + c.subject);
        auto package = replayPackage(c.subject, "王建国", c.title);
        row->setModel(package);
        // The height is asked for before the row has its frame, as a table would do, and the last
        // check ties it to the real layout: the student's name must end 15 above the bottom.
        const ui::Float height = AllCoursePlayBackTableViewCellPhone::getTotalHeightWithModel(package);
        row->setFrame(ui::Rect(0, 0, 335, height));
        row->layoutIfNeeded();
        const ui::Rect title = row->courseLb()->frame(), sub = row->subTeaLb()->frame();
        EXPECT_EQ(title.minX(), 10);
        EXPECT_EQ(title.minY(), 15);
        EXPECT_EQ(sub.minY(), 15);
        EXPECT_EQ(sub.maxX(), 325);
        // At least 10 points must separate the two labels; the 0.001 only absorbs floating-point
        // rounding.
        EXPECT_LE(title.maxX() + 10, sub.minX() + 0.001);
        EXPECT_GT(title.size.width, 0);
        EXPECT_GT(sub.size.width, 0);
        EXPECT_EQ(row->gradeLb()->frame().minY(), title.maxY() + 10);
        EXPECT_EQ(row->stuLb()->frame().minX(), row->gradeLb()->frame().maxX() + 5);
        EXPECT_EQ(row->stuLb()->frame().maxY(), height - 15);
    }
}

TEST_F(ReplayWidgets, RowHeightsAddTheTitleAndTheStudentsName) {
    auto package = replayPackage("数学", "王建国");
    const ui::Float title = AllCoursePlayBackRowText::textSize("七年级数学同步提高", 15, 500).height;
    const ui::Float name = AllCoursePlayBackRowText::textSize("张小明", 13, 500).height;
    EXPECT_GT(title, 0);
    EXPECT_GT(name, 0);
    // The fixed part is 40 on the phone (15 + 10 + 15) and 50 on the tablet (20 + 10 + 20); the
    // measured title and name heights are added to it.
    EXPECT_DOUBLE_EQ(AllCoursePlayBackTableViewCellPhone::getTotalHeightWithModel(package), 15 + title + 10 + name + 15);
    auto pad = AllCoursePlayBackTableViewCellPad::create();
    EXPECT_DOUBLE_EQ(pad->getTotalHeightWithModel(package), 20 + title + 10 + name + 20);
    // A name of several lines makes the row taller.
    auto longName = replayPackage("数学", "王建国", "七年级数学同步提高", std::string(60, 'W') + "长名字");
    EXPECT_GT(pad->getTotalHeightWithModel(longName), pad->getTotalHeightWithModel(package));
}

TEST_F(ReplayWidgets, PadRowsSeparatorAndCorners) {
    auto row = AllCoursePlayBackTableViewCellPad::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "cell");
    row->setFrame(ui::Rect(0, 0, 534, 80));
    row->layoutIfNeeded();
    EXPECT_TRUE(row->lineView()->isHidden());
    row->setHasLine(true);
    EXPECT_FALSE(row->lineView()->isHidden());
    // The line is inset 20 on both sides, 534 - 40 = 494, and lies within the row's last half
    // point, 80 - 0.5 = 79.5.
    EXPECT_EQ(row->lineView()->frame(), ui::Rect(20, 79.5, 494, 0.5));
    row->setHasDownCornerRadius(false);
    EXPECT_FALSE(row->layer()->mask()) << "NO adds nothing";
    row->setHasUpCornerRadius(true);
    // Kept so that the later mask can be compared with it by identity: the layer has room for one
    // mask only, so the last corner setting wins.
    auto up = row->layer()->mask();
    ASSERT_TRUE(up);
    row->setHasDownCornerRadius(true);
    ASSERT_TRUE(row->layer()->mask());
    EXPECT_NE(row->layer()->mask(), up) << "the bottom mask replaces the top one";
    EXPECT_EQ(row->layer()->mask()->frame(), ui::Rect(0, 0, 534, 80));
    row->setHasUpCornerRadius(false);
    EXPECT_TRUE(row->layer()->mask()) << "NO removes nothing";
    // Since setting either flag to false leaves the mask in place, reuse is the step that has to
    // drop it.
    row->prepareForReuse();
    EXPECT_FALSE(row->layer()->mask()) << "a reused row starts square";
}

}  // namespace
}  // namespace kvr
