/*
 * Supplies the app's colours: fixed ones are built from hex text or from components, and two
 * lookups choose one by a course mark or a school stage. Nothing is stored; a call builds its
 * colour anew, so calls need no set-up or order.
 */
#include "Base/Theme/ThemeColorHelper.h"

#include "Base/Theme/UIColorCategory.h"

namespace kvr {

namespace {
// Texts are given without "#": a leading one would shift the digit pairs and give a wrong colour
// without an error.
ui::Color hex(const char* text) { return UIColorCategory::colorWithHexadecimal(text); }
// Subjects and sections without a colour of their own.
ui::Color neutralColor() { return ui::Color::rgb255(125, 154, 164); }
}  // namespace

ui::Color ThemeColorHelper::currentThemeColor() { return hex("e47f11"); }
ui::Color ThemeColorHelper::baseBackgroundColor() { return hex("f7f7f7"); }
ui::Color ThemeColorHelper::theNavigationBarColor() { return hex("f7f7f7"); }
ui::Color ThemeColorHelper::barTitleTextColor() { return hex("e47f11"); }
ui::Color ThemeColorHelper::separatorColorForCell() { return hex("dddddd"); }
ui::Color ThemeColorHelper::baseBlackTitleTextColor() { return hex("333333"); }
ui::Color ThemeColorHelper::baseRedTitleTextColor() { return hex("fc3434"); }
ui::Color ThemeColorHelper::disabledColor() { return hex("dddddd"); }
ui::Color ThemeColorHelper::bgColor() { return hex("cccccc"); }
ui::Color ThemeColorHelper::bgColor_F1() { return hex("f1f1f1"); }
ui::Color ThemeColorHelper::excellentColor() { return ui::Color::rgba(1, 0, 0); }
ui::Color ThemeColorHelper::leftMenuThemeColor() { return ui::Color::rgb255(46, 81, 60); }
ui::Color ThemeColorHelper::leftMenuSeparatorColor() { return ui::Color::rgb255(24, 51, 37); }
ui::Color ThemeColorHelper::leftMenuCellSelectedColor() { return ui::Color::rgba(0, 0, 0, 0.1); }
ui::Color ThemeColorHelper::segementBackColor() { return ui::Color::rgb255(56, 143, 215); }
ui::Color ThemeColorHelper::segementInticatorColor() { return ui::Color::rgb255(29, 108, 175); }
ui::Color ThemeColorHelper::segementUnselectTitleColor() { return ui::Color::rgb255(29, 108, 175); }

ui::Color ThemeColorHelper::subjectColor(const std::optional<std::string>& subject) {
    if (!subject || subject->empty()) return neutralColor();
    // Without a comma, find returns npos and the whole text is used. "荐,优" gives "荐" and so the
    // mark colour; ",优" gives an empty part, which falls through to the theme colour and not to
    // the neutral one.
    std::string first = subject->substr(0, subject->find(','));
    if (first == "荐" || first == "优" || first == "高") return ui::Color::rgb255(252, 117, 123);
    return currentThemeColor();
}

ui::Color ThemeColorHelper::sectionBackgroundColor(const std::optional<std::string>& section) {
    // Names must match exactly; null, empty or other text ends at the neutral colour.
    if (section) {
        if (*section == "小学") return ui::Color::rgb255(144, 211, 117);
        if (*section == "初中") return ui::Color::rgb255(135, 197, 223);
        if (*section == "高中") return ui::Color::rgb255(244, 170, 115);
    }
    return neutralColor();
}

}  // namespace kvr
