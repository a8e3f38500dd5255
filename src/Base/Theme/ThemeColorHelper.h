#pragma once
// The app's one colour theme.

#include <optional>
#include <string>

#include "Platform/UI/Color.h"

namespace kvr {

class ThemeColorHelper {
public:
    static ui::Color currentThemeColor();
    static ui::Color baseBackgroundColor();
    static ui::Color theNavigationBarColor();
    static ui::Color barTitleTextColor();
    static ui::Color separatorColorForCell();
    static ui::Color baseBlackTitleTextColor();
    static ui::Color baseRedTitleTextColor();
    static ui::Color disabledColor();
    static ui::Color bgColor();
    static ui::Color bgColor_F1();
    static ui::Color excellentColor();
    static ui::Color leftMenuThemeColor();
    static ui::Color leftMenuSeparatorColor();
    static ui::Color leftMenuCellSelectedColor();
    static ui::Color segementBackColor();
    static ui::Color segementInticatorColor();
    static ui::Color segementUnselectTitleColor();
    // By the first ","-separated part of a course mark ("荐", "优", "高").
    static ui::Color subjectColor(const std::optional<std::string>& subject);
    // By school stage ("小学", "初中", "高中").
    static ui::Color sectionBackgroundColor(const std::optional<std::string>& section);
};

}  // namespace kvr
