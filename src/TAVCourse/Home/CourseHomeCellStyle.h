#pragma once
// What the course home's rows share: the device's pair of sizes, the list width they lay
// out for, and the one check that keeps a server's picture address to http(s).

#include <optional>
#include <string>

#include "Platform/UI/Color.h"
#include "Platform/UI/Geometry.h"

namespace kvr::CourseHomeCellStyle {

bool isPad();
// The pad value on a tablet, else the phone value.
inline ui::Float pick(ui::Float pad, ui::Float phone) { return isPad() ? pad : phone; }
// The home's list column: 360 on a tablet, the screen's width on a phone.
ui::Float listWidth();
ui::Color hex(const std::string& rrggbb);
// The address when it is a web address, else "" (a server's text never names a file).
std::string webAddress(const std::optional<std::string>& text);
}  // namespace kvr::CourseHomeCellStyle
