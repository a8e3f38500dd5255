/*
 * Drives a date picker inside a touch window and checks the date or duration it ends up with.
 * Tests set the mode, limits, interval or locale from code, may turn wheels through pick or a
 * drag, and read back the value, the row counts or the titles. The fixture's change handler
 * appends to dates, so the length of that list tells user turns, which report, from setter calls,
 * which do not. Rows count from zero, and columns follow the order in which the current mode shows
 * its wheels.
 */
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/Render.h"
#include "TouchTestSupport.h"

namespace {

// Builds expected dates in the zone the fixture gives the picker. The result is dereferenced
// without a check, so the components must name a real date.
pf::Date utc(int y, int mo, int d, int h = 0, int mi = 0) {
    pf::DateComponents c;
    c.year = y;
    c.month = mo;
    c.day = d;
    c.hour = h;
    c.minute = mi;
    c.second = 0;
    return *pf::Calendar::gregorian("UTC").dateFromComponents(c);
}

class DatePickerTest : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        dp = ui::DatePicker::create(ui::Rect(0, 200, 320, 216));
        // The zone matches utc(), so wheels and expected dates agree whatever machine runs the
        // test.
        dp->setTimeZone("UTC");
        dp->setLocale("en_US");
        window->addSubview(dp);
        dp->addTargetActionForControlEvents([this](ui::Control&) { dates.push_back(dp->date()); },
                                            ui::ControlEventValueChanged);
    }
    // Turns a wheel as a user would.
    void pick(long row, long column) { pf::testing::selectPickerRow(*dp->pickerView(), row, column); }
    std::shared_ptr<ui::DatePicker> dp;
    std::vector<pf::Date> dates;
};

TEST_F(DatePickerTest, MinuteIntervalMustDivideTheHour) {
    for (long bad : {0L, 7L, 31L, 45L, -5L}) {
        dp->setMinuteInterval(bad);
        EXPECT_EQ(dp->minuteInterval(), 1) << bad;
    }
    dp->setMinuteInterval(15);
    EXPECT_EQ(dp->minuteInterval(), 15);
    // Column 4 holds the minutes here: 60 / 15 leaves four rows.
    EXPECT_EQ(dp->pickerView()->numberOfRowsInComponent(4), 4);
}

TEST_F(DatePickerTest, DatesStayWithinTheLimits) {
    dp->setMinimumDate(utc(2026, 1, 1));
    dp->setMaximumDate(utc(2026, 6, 30, 12));
    dp->setDate(utc(2030, 1, 1));
    EXPECT_EQ(dp->date(), utc(2026, 6, 30, 12));
    dp->setDate(utc(2020, 1, 1));
    EXPECT_EQ(dp->date(), utc(2026, 1, 1));
    EXPECT_TRUE(dates.empty());  // code changes are silent

    // A turn past the maximum lands on it and reports; one more turn that way changes nothing.
    dp->setDate(utc(2026, 6, 10, 12));
    pick(8, 1);  // September
    // 10 September is clamped to 30 June, which differs from 10 June, so it reports. October
    // clamps to the same 30 June and so does not.
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dp->date(), utc(2026, 6, 30, 12));
    pick(9, 1);
    EXPECT_EQ(dates.size(), 1u);
    // Narrowing the limits moves the date in too.
    dp->setMaximumDate(utc(2026, 3, 1));
    EXPECT_EQ(dp->date(), utc(2026, 3, 1));
}

TEST_F(DatePickerTest, DayIsKeptWithinTheChosenMonth) {
    dp->setDatePickerMode(ui::DatePickerMode::Date);
    dp->setDate(utc(2026, 1, 31, 9, 30));
    EXPECT_EQ(dp->pickerView()->numberOfComponents(), 3);
    pick(1, 1);  // February
    // February 2026 has no 31st, so the day drops to 28. The 9:30 survives although this mode has
    // no time wheels.
    EXPECT_EQ(dp->date(), utc(2026, 2, 28, 9, 30));
    EXPECT_EQ(dp->pickerView()->numberOfRowsInComponent(2), 28);
    ASSERT_EQ(dates.size(), 1u);
}

TEST_F(DatePickerTest, TimeIsRoundedDownToTheInterval) {
    dp->setDatePickerMode(ui::DatePickerMode::Time);
    dp->setDate(utc(2026, 5, 5, 10, 7));
    dp->setMinuteInterval(15);
    // 7 minutes round down to row 0. Turning the hour then gives 11:00 and not 11:07, and row 3
    // stands for 3 * 15 = 45 minutes.
    EXPECT_EQ(dp->pickerView()->selectedRowInComponent(1), 0);
    pick(11, 0);
    EXPECT_EQ(dp->date(), utc(2026, 5, 5, 11, 0));
    pick(3, 1);
    EXPECT_EQ(dp->date(), utc(2026, 5, 5, 11, 45));
    EXPECT_EQ(dates.size(), 2u);
}

TEST_F(DatePickerTest, WheelsTurnByDragging) {
    dp->setDatePickerMode(ui::DatePickerMode::Time);
    dp->setDate(utc(2026, 5, 5, 10, 0));
    dp->layoutIfNeeded();
    // The hour wheel is the left half; two rows up.
    pf::testing::drag(dp->pickerView(), ui::Point(80, 150), ui::Point(80, 150 - 64), 4);
    // 64 points for two rows makes 32 a row, and dragging up goes forward, from 10 to 12. The
    // whole drag reports once, not once for each row passed.
    EXPECT_EQ(dp->date(), utc(2026, 5, 5, 12, 0));
    EXPECT_EQ(dates.size(), 1u);
}

TEST_F(DatePickerTest, CountDownKeepsWholeStepsUnderADay) {
    dp->setDatePickerMode(ui::DatePickerMode::CountDownTimer);
    struct Case {
        double in;
        long interval;
        double out;
    };
    // 3725 s is 62 min 5 s: whole minutes give 3720, steps of five give 60 min, or 3600. A
    // negative value stops at 0, and 90000 s, which is 25 hours, at 23:59, or 86340.
    for (auto c : {Case{3725, 1, 3720}, Case{-10, 1, 0}, Case{90000, 1, 86340}, Case{3725, 5, 3600}}) {
        dp->setMinuteInterval(c.interval);
        dp->setCountDownDuration(c.in);
        EXPECT_EQ(dp->countDownDuration(), c.out) << c.in;
    }
    dp->setMinuteInterval(1);
    dp->setCountDownDuration(0);
    pick(2, 0);
    pick(30, 1);
    EXPECT_EQ(dp->countDownDuration(), 2 * 3600 + 30 * 60);
    // Two turns, two reports: the setter calls in the loop added none.
    EXPECT_EQ(dates.size(), 2u);
}

}  // namespace

namespace {

TEST_F(DatePickerTest, ShowsTheChosenValuesOnTheCentreLine) {
    dp->setDate(utc(2026, 3, 9, 14, 5));
    dp->layoutIfNeeded();
    auto picker = dp->pickerView();
    std::vector<std::string> shown;
    for (long c = 0; c < picker->numberOfComponents(); ++c)
        shown.push_back(picker->titleForRowForComponent(picker->selectedRowInComponent(c), c));
    // Minutes are padded to two digits, the day is not.
    EXPECT_EQ(shown, (std::vector<std::string>{"2026", "Mar", "9", "14", "05"}));
    EXPECT_TRUE(ui::render(*dp, pf::testing::outputDirectory() + "/date_picker.png"));
}

TEST_F(DatePickerTest, MonthNamesAreChineseUnlessALocaleIsGiven) {
    // Whatever the device's own locale, the wheels speak the app's language.
    pf::LocaleScope device("en_US");
    dp->setDate(utc(2026, 3, 9, 14, 5));
    struct Case {
        const char* locale;
        const char* march;
        const char* december;
    };
    for (const Case& c : {Case{"", "3月", "12月"}, Case{"en_US", "Mar", "Dec"}, Case{"zh_CN", "3月", "12月"}}) {
        SCOPED_TRACE(c.locale);
        dp->setLocale(c.locale);
        dp->layoutIfNeeded();
        auto picker = dp->pickerView();
        EXPECT_EQ(picker->titleForRowForComponent(picker->selectedRowInComponent(1), 1), c.march);
        // December is read while the wheel stays on March, as titles can be asked for rows that
        // are not selected.
        EXPECT_EQ(picker->titleForRowForComponent(11, 1), c.december);
    }
    dp->setLocale("");
    EXPECT_TRUE(ui::render(*dp, pf::testing::outputDirectory() + "/date_picker_chinese.png"));
}

}  // namespace
