/*
 * Checks two input controls: a wheel that belongs to a text field, and a date picker shown over a
 * dimmed window. Observers write each callback into a log of strings, so one comparison covers
 * which reports came, how often and in what order. The wheel is driven through its field: becoming
 * first responder shows it, and the toolbar's buttons report and hide it. The date control is
 * shown by a call and leaves with a short fade, so those tests move a virtual clock forward before
 * they look at the views. Each fixture resets the shared application after its test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Pickers/DatePickerViewControl.h"
#include "PublicUIClass/Pickers/PickerViewControl.h"

namespace {

using kvr::DatePickerViewControl;
using kvr::PickerViewControl;

// Besides the event, the log records the control's state at the moment of the call. This is how
// the tests see that a confirm arrives after the wheel is hidden, but a cancel while the field is
// still being edited.
class WheelObserver : public kvr::PickerViewControlDelegate {
public:
    std::vector<std::string> log;
    void didSelectedAtRowPickerViewControl(long row, PickerViewControl&) override {
        log.push_back("row " + std::to_string(row));
    }
    void doneSelectPickerViewControlAtRowIndexPath(PickerViewControl& c, long row,
                                                   const std::optional<ui::IndexPath>& ip) override {
        // The " at" part appears only if the control has an index path, so "done 2 at 4" means row
        // 2 of the wheel for the path whose row is 4.
        log.push_back("done " + std::to_string(row) + (ip ? " at " + std::to_string(ip->row) : ""));
        log.push_back(c.isInputShown() ? "still shown" : "hidden");
    }
    void cancelSelectPickerViewControl(PickerViewControl& c) override {
        log.push_back(std::string("cancel") + (c.textField()->isFirstResponder() ? " while editing" : ""));
    }
};

class PickerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 375, 667));
        window->makeKeyAndVisible();
        control = PickerViewControl::create();
        control->setDataSource({"cn", "us", "jp"});
        control->setDelegate(observer);
        control->textField()->setFrame(ui::Rect(20, 100, 200, 30));
        // The field has to be in a window before it can become first responder, and that is what
        // brings up the wheel.
        window->addSubview(control->textField());
    }
    void TearDown() override {
        // Editing ends first and gets a second to settle, so the input views are gone before the
        // application and its windows are reset.
        control->textField()->resignFirstResponder();
        pf::testing::runFor(1);
        ui::Application::shared().reset();
    }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<PickerViewControl> control;
    // Resetting this pointer is how the cancel test gets to a confirm with no observer behind it.
    std::shared_ptr<WheelObserver> observer = std::make_shared<WheelObserver>();
};

// The index path is set once and comes back with all three confirms. The row comes from the last
// turn by the user or, without one, from the wheel itself.
TEST_F(PickerControlTest, EditingShowsTheWheelAndConfirmReportsTheRow) {
    EXPECT_FALSE(control->isInputShown());
    ASSERT_TRUE(control->textField()->becomeFirstResponder());
    EXPECT_TRUE(control->isInputShown());
    auto wheel = control->pickerView();
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 3);
    // The toolbar sits right above the wheel at the bottom of the window.
    ui::Rect toolbar = control->inputToolbar()->convertRectToView(control->inputToolbar()->bounds(), window.get());
    ui::Rect picker = wheel->convertRectToView(wheel->bounds(), window.get());
    EXPECT_EQ(toolbar.size.height, 44);
    EXPECT_EQ(toolbar.maxY(), picker.minY());
    EXPECT_EQ(picker.maxY(), 667);

    // Not turned by the user: the wheel's own selection is read.
    wheel->selectRowInComponentAnimated(2, 0, false);
    control->setIndexPath(ui::IndexPath{0, 4});
    pf::testing::tap(control->doneItem());
    EXPECT_EQ(observer->log, (std::vector<std::string>{"done 2 at 4", "hidden"}));
    EXPECT_FALSE(control->textField()->isFirstResponder());

    // Turned to a row: that row; turned back to row 0: the wheel is read again.
    observer->log.clear();
    control->textField()->becomeFirstResponder();
    // Acts as a turn by hand: unlike a selection in code it reaches the control, which reports the
    // row and remembers it.
    wheel->userDidSelectRowInComponent(1, 0);
    EXPECT_EQ(control->currentSelectRow(), 1);
    pf::testing::tap(control->doneItem());
    control->textField()->becomeFirstResponder();
    wheel->userDidSelectRowInComponent(0, 0);
    pf::testing::tap(control->doneItem());
    EXPECT_EQ(observer->log, (std::vector<std::string>{"row 1", "done 1 at 4", "hidden", "row 0", "done 0 at 4", "hidden"}));
}

// The remembered row can outlive the list it was chosen from. Here row 5 of six is confirmed, then
// the list shrinks to two, and the next confirm must give row 1, the last one there is. Both
// orders are run: the new list set before the wheel is shown again, and while it is showing.
TEST_F(PickerControlTest, ConfirmAfterAShorterListReportsARowOfIt) {
    control->setDataSource({"a", "b", "c", "d", "e", "f"});
    auto wheel = control->pickerView();
    for (bool whileShown : {false, true}) {
        SCOPED_TRACE(whileShown);
        observer->log.clear();
        // Puts the six rows back for the second pass, which otherwise would start with the two
        // left by the first and have no row 5 to turn to.
        control->setDataSource({"a", "b", "c", "d", "e", "f"});
        control->textField()->becomeFirstResponder();
        wheel->userDidSelectRowInComponent(5, 0);
        pf::testing::tap(control->doneItem());
        if (whileShown) {
            control->textField()->becomeFirstResponder();
            control->setDataSource({"x", "y"});
        } else {
            control->setDataSource({"x", "y"});
            control->textField()->becomeFirstResponder();
        }
        EXPECT_EQ(wheel->numberOfRowsInComponent(0), 2);
        pf::testing::tap(control->doneItem());
        // The wheel shows the last row of the new list, and that is the one reported.
        EXPECT_EQ(wheel->selectedRowInComponent(0), 1);
        EXPECT_EQ(observer->log, (std::vector<std::string>{"row 5", "done 5", "hidden", "done 1", "hidden"}));
    }
}

// Cancelling reports before the field gives up editing, the reverse of confirming. An observer may
// therefore still find the field active when it hears of the cancel.
TEST_F(PickerControlTest, CancelReportsFirstThenHides) {
    control->textField()->becomeFirstResponder();
    pf::testing::tap(control->cancelItem());
    EXPECT_EQ(observer->log, (std::vector<std::string>{"cancel while editing"}));
    EXPECT_FALSE(control->isInputShown());
    // Without an observer confirming still hides the wheel and leaves the row alone.
    observer.reset();
    control->textField()->becomeFirstResponder();
    control->pickerView()->selectRowInComponentAnimated(2, 0, false);
    pf::testing::tap(control->doneItem());
    EXPECT_FALSE(control->isInputShown());
    // The wheel stands at row 2, yet the remembered row is still 0: selecting in code does not
    // change it, and neither does confirming.
    EXPECT_EQ(control->currentSelectRow(), 0);
}

// The show type decides how a row is drawn. The starting type gives a view with two subviews, the
// second a label with the text in capitals, "cn" as "CN". Type 5 gives a plain label with the text
// unchanged, and type 3 gives no view, leaving the row to its title.
TEST_F(PickerControlTest, RowLooksByShowType) {
    auto wheel = control->pickerView();
    auto row = control->pickerViewViewForRowForComponentReusingView(*wheel, 0, 0, nullptr);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->frame(), ui::Rect(0, 0, 100, 32));
    ASSERT_EQ(row->subviews().size(), 2u);
    auto label = std::dynamic_pointer_cast<ui::Label>(row->subviews()[1]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "CN");
    EXPECT_EQ(label->frame(), ui::Rect(40, 0, 100, 32));
    control->setPickerViewShowType(5);
    auto plain = std::dynamic_pointer_cast<ui::Label>(control->pickerViewViewForRowForComponentReusingView(*wheel, 1, 0, nullptr));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->text(), "us");
    EXPECT_EQ(plain->frame().size, (ui::Size{300, 37}));
    control->setPickerViewShowType(3);
    EXPECT_FALSE(control->pickerViewViewForRowForComponentReusingView(*wheel, 1, 0, nullptr));
    EXPECT_EQ(control->pickerViewTitleForRowForComponent(*wheel, 1, 0), "us");
    EXPECT_FALSE(control->pickerViewViewForRowForComponentReusingView(*wheel, 9, 0, nullptr));
}

class DateObserver : public kvr::DatePickerViewControlDelegate {
public:
    std::vector<std::string> log;
    void dateChangedFromDatePickerViewControl(DatePickerViewControl&) override { log.push_back("changed"); }
    void doneSelectDatePickerViewControl(DatePickerViewControl&) override { log.push_back("done"); }
    void cancelSelectDatePickerViewControl(DatePickerViewControl&) override { log.push_back("cancel"); }
};

// Noon keeps the date well away from midnight. The result is dereferenced unchecked, so the parts
// passed in must form a real date.
pf::Date localDate(int y, int m, int d) {
    pf::DateComponents c;
    c.year = y, c.month = m, c.day = d, c.hour = 12, c.minute = 0, c.second = 0;
    return *pf::Calendar::current().dateFromComponents(c);
}

class DateControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 375, 667));
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::testing::runFor(1);
        ui::Application::shared().reset();
    }
    // Builds a new control on each call, because a dismissed one has already faded to alpha 0 and
    // left the window.
    std::shared_ptr<DatePickerViewControl> shown() {
        auto control = DatePickerViewControl::initWithFrame(ui::Rect(20, 200, 335, 260));
        control->setDelegate(observer);
        control->showDatePicker();
        return control;
    }
    // The fixed zone makes the expected hours the same on any machine. Shanghai is eight hours
    // ahead of UTC.
    pf::TimeZoneScope zone{"Asia/Shanghai"};
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<DateObserver> observer = std::make_shared<DateObserver>();
};

// The dimming layer must lie directly beneath the control, or it would cover it. The done button
// takes the right half of the width, 335 / 2 = 167.5, and the toolbar starts 44 above the lower
// edge, at 260 - 44 = 216.
TEST_F(DateControlTest, ShowsOverADimmingLayerWithOneShortPulse) {
    auto control = shown();
    ASSERT_GE(window->subviews().size(), 2u);
    EXPECT_EQ(window->subviews().back(), control);
    EXPECT_EQ(window->subviews()[window->subviews().size() - 2], control->overlayView());
    EXPECT_EQ(control->overlayView()->alpha(), 0.5);
    EXPECT_EQ(control->backgVIew()->frame(), ui::Rect(0, 0, 335, 260));
    EXPECT_EQ(control->inputToobarView()->frame().origin.y, 216);
    EXPECT_EQ(control->doneButton()->frame(), ui::Rect(167.5, 9, 167.5, 25));
    auto pulse = std::dynamic_pointer_cast<ui::BasicAnimation>(control->layer()->animationForKey(DatePickerViewControl::kPulseKey));
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->repeatCount(), 1);
    EXPECT_TRUE(pulse->autoreverses());
    pf::testing::runFor(0.5);
    // The pulse runs once there and back, and after half a second it is no longer on the layer.
    EXPECT_FALSE(control->layer()->animationForKey(DatePickerViewControl::kPulseKey));
}

// Each way out gives exactly one report. Calling dismiss directly counts as a cancel, just like
// the button and the tap on the dimming layer, while done reports only itself.
TEST_F(DateControlTest, OnlyCancelAndTheDimmingTapReportCancellation) {
    struct Case {
        const char* how;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case{"cancel", {"cancel"}}, Case{"done", {"done"}}, Case{"overlay", {"cancel"}},
                          Case{"dismiss", {"cancel"}}}) {
        observer->log.clear();
        auto control = shown();
        std::string how = c.how;
        if (how == "cancel") pf::testing::tap(control->cancelButton());
        if (how == "done") pf::testing::tap(control->doneButton());
        // The point (10, 10) lies outside the control's frame, which starts at (20, 200), so it is
        // a spot where the dimming layer is not covered.
        if (how == "overlay") pf::testing::tap(control->overlayView(), ui::Point{10, 10});
        if (how == "dismiss") control->dismiss();
        EXPECT_EQ(observer->log, c.log) << how;
        // The report is there at once but the views leave later: after 0.15 seconds the control is
        // still in the window, and after 0.35 in all it and the dimming layer are gone.
        pf::testing::runFor(0.15);
        EXPECT_EQ(control->superview(), window) << how;
        pf::testing::runFor(0.2);
        EXPECT_FALSE(control->superview()) << how;
        EXPECT_FALSE(control->overlayView()->superview()) << how;
        EXPECT_EQ(control->alpha(), 0);
    }
}

// The text supplies only the year, while the month comes from the picker and the day is always 1.
// With the picker on 15 July 2016, "2017" gives 1 July 2017. The hour is 8 because midnight UTC is
// eight in the morning in Shanghai. October covers a month with two digits, and a text that is no
// year gives no date.
TEST_F(DateControlTest, YearTextGivesTheFirstOfThePickersMonth) {
    auto control = DatePickerViewControl::initWithFrame(ui::Rect(20, 200, 335, 260));
    auto picker = control->datePicker();
    picker->setDate(localDate(2016, 7, 15));
    auto july = control->dateFromString("2017");
    ASSERT_TRUE(july);
    auto parts = pf::Calendar::current().components(
        pf::CalendarUnitYear | pf::CalendarUnitMonth | pf::CalendarUnitDay | pf::CalendarUnitHour, *july);
    EXPECT_EQ(parts.year, 2017);
    EXPECT_EQ(parts.month, 7);
    EXPECT_EQ(parts.day, 1);
    EXPECT_EQ(parts.hour, 8);
    picker->setDate(localDate(2016, 10, 3));
    auto october = control->dateFromString("2017");
    ASSERT_TRUE(october);
    EXPECT_EQ(pf::Calendar::current().component(pf::CalendarUnitMonth, *october), 10);
    EXPECT_FALSE(control->dateFromString("year"));

    // The minimum date goes to the picker, which refuses earlier dates.
    pf::Date min = localDate(2016, 1, 1);
    control->setMinDate(min);
    EXPECT_EQ(control->minDate(), min);
    EXPECT_EQ(picker->minimumDate(), min);
    // A date before the minimum is set on purpose: the picker must end up at the minimum or later,
    // not in June 2015.
    picker->setDate(localDate(2015, 6, 1));
    EXPECT_GE(picker->date().timeIntervalSince1970, min.timeIntervalSince1970);
}

}  // namespace
