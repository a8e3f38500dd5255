#pragma once
// Colours from hexadecimal texts and the month calendar's heights.

#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

class KVRCalendarMethodHelper {
public:
    KVRCalendarMethodHelper() = delete;

    // Six hexadecimal digits, no "#"; a text that is not that gives black.
    static ui::Color colorWithHexadecimalStr(const std::string& hex);
    // 48 on a tablet, 44 on a phone.
    static ui::Float calendarRowHeight();
    static ui::Float calculateCalendarCViewHeigh();
    static ui::Float calculateCalendarViewOverallHeight();
};

}  // namespace kvr
