/*
 * Keeps one tab's button, title, page list and selected state, and turns changes of state into
 * colours and an icon. The factory builds the button and puts a content view with icon and title
 * inside it. That view and its two parts are created on first use and then kept. The owner of the
 * tabs decides which one is selected and what a tap does; nothing here reloads the strip.
 */
#include "TAVCourse/Board/CourseWareMiniTabItem.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

namespace kvr {

namespace {
constexpr ui::Float kCourseWareMiniTabContentHeight = 18;
constexpr ui::Float kCourseWareMiniTabIconGap = 4;
constexpr ui::Float kCourseWareMiniTabCorner = 6;
}  // namespace

// Tabs have to be made here and not with the public constructor, which leaves button_ null
// although setSelected() dereferences it.
std::shared_ptr<CourseWareMiniTabItem> CourseWareMiniTabItem::initWithTitleAndType(const std::string& title,
                                                                                   std::int64_t type) {
    auto item = std::make_shared<CourseWareMiniTabItem>(title, type);
    item->button_ = ui::Button::create();
    item->button_->layer()->setCornerRadius(kCourseWareMiniTabCorner);
    item->button_->setClipsToBounds(true);
    item->button_->addSubview(item->mainView());
    // Both setters run once so that the colours and the icon match the initial state.
    item->setSelected(false);
    item->setDataCount(0);
    return item;
}

const std::shared_ptr<ui::View>& CourseWareMiniTabItem::mainView() {
    if (mainView_) return mainView_;
    mainView_ = ui::View::create();
    // Taps pass through to the tab's button.
    mainView_->setUserInteractionEnabled(false);
    // icon() and name() create the views on demand, so these calls must precede the direct uses of
    // icon_ and name_ below.
    mainView_->addSubview(icon());
    mainView_->addSubview(name());
    const ui::Float side = kCourseWareMiniTabContentHeight;
    icon_->setFrame(ui::Rect(0, 0, side, side));
    // The title is measured once, within a width of 400 and never below 1. A title 80 wide gives a
    // content width of 18 + 4 + 80 = 102; the icon's place stays reserved even when no icon is
    // shown.
    const ui::Float textWidth = std::max<ui::Float>(name_->sizeThatFits(ui::Size(400, side)).width, 1);
    name_->setFrame(ui::Rect(side + kCourseWareMiniTabIconGap, 0, textWidth, side));
    mainView_->setFrame(ui::Rect(0, 0, side + kCourseWareMiniTabIconGap + textWidth, side));
    // Four flexible margins keep the content centred if the button changes size.
    mainView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleRightMargin |
                                   ui::ViewAutoresizingFlexibleTopMargin | ui::ViewAutoresizingFlexibleBottomMargin);
    return mainView_;
}

const std::shared_ptr<ui::ImageView>& CourseWareMiniTabItem::icon() {
    if (!icon_) {
        icon_ = ui::ImageView::create();
        icon_->setContentMode(ui::ContentMode::ScaleAspectFit);
    }
    return icon_;
}

const std::shared_ptr<ui::Label>& CourseWareMiniTabItem::name() {
    if (!name_) {
        name_ = ui::Label::create();
        name_->setFont(ui::Font::systemFontOfSize(16));
        name_->setText(title_);
    }
    return name_;
}

void CourseWareMiniTabItem::setSelected(bool on) {
    selected_ = on;
    // The selected tab has the same half-transparent black as the strip's container, so the two
    // look like one surface.
    button_->setBackgroundColor(ui::Color::black().withAlpha(on ? 0.5 : 0.8));
    name()->setTextColor(on ? ThemeColorHelper::currentThemeColor() : ui::Color::white(0.5));
}

// The count may be set without a list, as the strip does for a fresh teacher tab. The next
// setDataSource() replaces it with the real size.
void CourseWareMiniTabItem::setDataCount(std::int64_t count) {
    dataCount_ = count;
    icon()->setImage(count < 1 ? BaseHelper::themeImageWithImageName("prohibit") : nullptr);
}

void CourseWareMiniTabItem::setDataSource(Pages pages) {
    dataSource_ = std::move(pages);
    // Counts the stored list, because `pages` has been moved from by now.
    setDataCount(static_cast<std::int64_t>(dataSource_.size()));
}

}  // namespace kvr
