/*
 * Turns six-digit hexadecimal texts into colours and derives the calendar's heights from one row
 * height per device kind.
 */
#include "CourseCalendar/Classes/Views/KVRCalendarView/KVRCalendarMethodHelper.h"

#include "Platform/Foundation/Device.h"

namespace kvr {

namespace {

// Gives -1 for a character that is no hexadecimal digit, so the caller can tell it from a real 0.
int calendarHexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ui::Color KVRCalendarMethodHelper::colorWithHexadecimalStr(const std::string& hex) {
    if (hex.size() != 6) return ui::Color::black();
    int channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const int high = calendarHexDigit(hex[static_cast<std::size_t>(2 * i)]);
        const int low = calendarHexDigit(hex[static_cast<std::size_t>(2 * i + 1)]);
        if (high < 0 || low < 0) return ui::Color::black();
        // Two digits make one channel: "e4" is 14 * 16 + 4 = 228.
        channels[i] = high * 16 + low;
    }
    return ui::Color::rgb255(channels[0], channels[1], channels[2]);
}

ui::Float KVRCalendarMethodHelper::calendarRowHeight() {
    return pf::Device::idiom() == pf::DeviceIdiom::Pad ? 48 : 44;
}

// Six rows hold the 42 days even when a month needs fewer: 264 on a phone, 288 on a tablet.
ui::Float KVRCalendarMethodHelper::calculateCalendarCViewHeigh() { return 6 * calendarRowHeight(); }

// The 70 must equal kCalendarViewTopHeight, where the page strip starts; a phone gets 70 + 264 =
// 334.
ui::Float KVRCalendarMethodHelper::calculateCalendarViewOverallHeight() { return 70 + 6 * calendarRowHeight(); }

}  // namespace kvr
