#include "TAVCourse/Home/CourseHomeCellStyle.h"

#include "Base/Screens/BaseViewController.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Url.h"
#include "Platform/UI/Screen.h"

namespace kvr::CourseHomeCellStyle {

bool isPad() { return isPadDevice(); }

ui::Float listWidth() { return isPad() ? 360 : ui::Screen::mainScreen().bounds().width(); }

ui::Color hex(const std::string& rrggbb) { return UIColorCategory::colorWithHexadecimal(rrggbb); }

std::string webAddress(const std::optional<std::string>& text) {
    if (!text || text->empty()) return {};
    auto url = pf::Url::parse(*text);
    return url && url->isWeb() ? *text : std::string();
}

}  // namespace kvr::CourseHomeCellStyle
