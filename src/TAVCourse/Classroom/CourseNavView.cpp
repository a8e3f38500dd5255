/*
 * Lays the bar out once in init; later calls change its texts, one width and its place in a
 * parent. A tap runs from a button's handler through a small public method to report, which passes
 * a number to the delegate. A new head count goes into the button's title first, because the
 * button's width and its image inset are both measured from that title. Parent and delegate are
 * held weakly, and the tap handlers hold the bar weakly in turn.
 */
#include "TAVCourse/Classroom/CourseNavView.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {

namespace {

constexpr ui::Float kCourseNavStatusBarHeight = 20;

// A 64-bit count takes at most 20 characters and the Chinese suffix nine bytes in UTF-8, so the
// text with its final null fits in 48 bytes.
std::string courseNavPeopleText(long count) {
    char text[48];
    std::snprintf(text, sizeof text, "%ld人在线", count);
    return text;
}

}  // namespace

CourseNavView::~CourseNavView() { std::fprintf(stderr, "~CourseNavView[行号:%d] dealloc\n", __LINE__); }

// Building happens here and not in the constructor because initUI takes a weak pointer to the bar,
// which needs a shared owner to exist.
void CourseNavView::init() {
    View::init();
    initUI();
}

void CourseNavView::initUI() {
    setBackgroundColor(ui::Color::black().withAlpha(0.75));
    setClipsToBounds(true);
    std::weak_ptr<CourseNavView> weak = sharedAs<CourseNavView>();
    // Turns a member function into a tap handler. The bar owns the buttons and they own their
    // handlers, so a strong capture would form a cycle that keeps the bar alive.
    auto on = [weak](void (CourseNavView::*step)()) {
        return [weak, step](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*step)();
        };
    };
    backButton_ = ui::Button::create();
    backButton_->setImageForState(BaseHelper::themeImageWithImageName("back_white"), ui::ControlStateNormal);
    backButton_->addTargetActionForControlEvents(on(&CourseNavView::clickBlack), ui::ControlEventTouchUpInside);
    fullScreenButton_ = ui::Button::create();
    fullScreenButton_->setImageForState(BaseHelper::themeImageWithImageName("screen_full"), ui::ControlStateNormal);
    fullScreenButton_->addTargetActionForControlEvents(on(&CourseNavView::setFull), ui::ControlEventTouchUpInside);
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(13));
    titleLabel_->setTextColor(ui::Color::white(1));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    userListButton_ = ui::Button::create();
    userListButton_->setImageForState(BaseHelper::themeImageWithImageName("arrow_down"), ui::ControlStateNormal);
    userListButton_->setTitleForState(courseNavPeopleText(0), ui::ControlStateNormal);
    userListButton_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    userListButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(11));
    userListButton_->addTargetActionForControlEvents(on(&CourseNavView::jumpToMemberVC),
                                                     ui::ControlEventTouchUpInside);
    // The views must be in the bar before the constraints below tie them to its anchors.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{backButton_, fullScreenButton_, titleLabel_,
                                                                    userListButton_}) {
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
        addSubview(view);
    }
    // The heights form a closed chain: 4 above the title, 22 for it and 18 for the people button
    // make 44, which is kCourseNavHeight. Change one of them alone and the chain conflicts with
    // the height set in showInView. In a bar 375 wide the title runs from 45 to 330.
    ui::LayoutConstraint::activateConstraints({
        backButton_->leftAnchor().constraintEqualToAnchorConstant(leftAnchor(), 5),
        backButton_->topAnchor().constraintEqualToAnchorConstant(topAnchor(), 2),
        backButton_->widthAnchor().constraintEqualToConstant(40),
        backButton_->heightAnchor().constraintEqualToConstant(40),
        fullScreenButton_->rightAnchor().constraintEqualToAnchorConstant(rightAnchor(), -5),
        fullScreenButton_->topAnchor().constraintEqualToAnchorConstant(topAnchor(), 2),
        fullScreenButton_->widthAnchor().constraintEqualToConstant(40),
        fullScreenButton_->heightAnchor().constraintEqualToConstant(40),
        titleLabel_->leftAnchor().constraintEqualToAnchor(backButton_->rightAnchor()),
        titleLabel_->rightAnchor().constraintEqualToAnchor(fullScreenButton_->leftAnchor()),
        titleLabel_->topAnchor().constraintEqualToAnchorConstant(topAnchor(), 4),
        titleLabel_->heightAnchor().constraintEqualToConstant(22),
        userListButton_->topAnchor().constraintEqualToAnchor(titleLabel_->bottomAnchor()),
        userListButton_->heightAnchor().constraintEqualToConstant(18),
        userListButton_->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        userListButton_->centerXAnchor().constraintEqualToAnchor(centerXAnchor()),
    });
    setButtonEdgeInsets(userListButton_);
    // The width rule is kept on the bar itself, so resetButtonWidth finds it there.
    addConstraint(userListButton_->widthAnchor().constraintEqualToConstant(
        getButtonWidthAndHasImageWidth(*userListButton_, true)));
}

// Moves the bar to a parent, or does nothing for a null one. The old constraints go first, then
// the bar joins the new parent, and only then are constraints naming both views added, since they
// need a common hierarchy.
void CourseNavView::showInView(const std::shared_ptr<ui::View>& view) {
    if (!view || view == parentView_.lock()) return;
    // Rules built against an earlier parent cannot live in the new one.
    ui::LayoutConstraint::deactivateConstraints(mainConstraints_);
    ui::LayoutConstraint::deactivateConstraints(mainConstraintsFullScreen_);
    ui::LayoutConstraint::deactivateConstraints(placeConstraints_);
    mainConstraints_.clear();
    mainConstraintsFullScreen_.clear();
    parentView_ = view;
    setClipsToBounds(true);
    view->addSubview(sharedView());
    setTranslatesAutoresizingMaskIntoConstraints(false);
    // The status bar height is read at this moment, so a later rotation does not alter the
    // constraint built from it.
    const std::map<std::string, double> metrics{{"top", getStatusBarHeight()}, {"height", kCourseNavHeight}};
    const std::map<std::string, std::shared_ptr<ui::View>> views{{"viewSelf", sharedView()}};
    // Both vertical sets fix the bar's top, this one at 0 and the next at the status bar height.
    // Only the second is added below; with a height of 20 the two cannot hold together.
    mainConstraintsFullScreen_ =
        ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews("V:|[viewSelf(height)]", 0, metrics, views);
    mainConstraints_ = ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews("V:|-top-[viewSelf(height)]",
                                                                                             0, metrics, views);
    placeConstraints_ =
        ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews("|[viewSelf]|", 0, metrics, views);
    view->addConstraints(placeConstraints_);
    view->addConstraints(mainConstraints_);
    view->setNeedsLayout();
}

void CourseNavView::close() { removeFromSuperview(); }

void CourseNavView::setTitle(const std::string& title) {
    title_ = title;
    titleLabel_->setText(title);
}

// The order matters: the title is the source of the measured width, so it is replaced before the
// width and the inset are worked out again.
void CourseNavView::setPeopleNumber(long count) {
    peopleNumber_ = count;
    userListButton_->setTitleForState(courseNavPeopleText(count), ui::ControlStateNormal);
    resetButtonWidth(userListButton_);
    setButtonEdgeInsets(userListButton_);
}

ui::Float CourseNavView::getStatusBarHeight() {
    const auto orientation = ui::Application::shared().statusBarOrientation();
    // Orientation values up to 2 count as upright and give 20; higher ones give 0.
    return static_cast<int>(orientation) <= 2 ? kCourseNavStatusBarHeight : 0;
}

// Text measuring 41.3 is rounded up to 42, which gives 62 with room for the image and 52 without.
ui::Float CourseNavView::getButtonWidthAndHasImageWidth(const ui::Button& button, bool hasImage) {
    const ui::Size size = getSizeWithStringFontContentWidthContentHeight(
        button.titleForState(ui::ControlStateNormal).value_or(""), button.titleLabel()->font(),
        std::numeric_limits<double>::max(), 20);
    return size.width + (hasImage ? 20 : 10);
}

ui::Size CourseNavView::getSizeWithStringFontContentWidthContentHeight(const std::string& text,
                                                                       const ui::FontPtr& font, ui::Float width,
                                                                       ui::Float height) {
    // Blank text skips the measuring, so a button without a title gets just the padding as its
    // width.
    if (pf::Text::trimWhitespaceAndNewlines(text).empty()) return {};
    const ui::Size box{width == 0 ? FLT_MAX : width, height == 0 ? FLT_MAX : height};
    ui::TextAttributes attributes;
    attributes.font = font;
    ui::ParagraphStyle paragraph;
    paragraph.lineBreakMode = ui::LineBreakMode::WordWrap;
    attributes.paragraphStyle = paragraph;
    // The line fragment option makes the text wrap inside the box instead of being measured as a
    // single line.
    const ui::Rect rect = ui::TextLayout::boundingRectWithSizeOptionsAttributes(
        text, box, ui::StringDrawingUsesLineFragmentOrigin, attributes);
    // Rounding up keeps a fraction of a point from cutting off the last character.
    return {std::ceil(rect.size.width), std::ceil(rect.size.height)};
}

// Changes the constant of the width constraint added in initUI, as a second width constraint would
// contradict the first. The search covers the bar's own constraints, so one kept on another view
// is not found.
void CourseNavView::resetButtonWidth(const std::shared_ptr<ui::Button>& button) {
    const ui::Float width = getButtonWidthAndHasImageWidth(*button, true);
    for (const auto& constraint : constraints())
        if (constraint->firstItem() == button && constraint->firstAttribute() == ui::LayoutAttribute::Width)
            constraint->setConstant(width);
    layoutIfNeeded();
}

// Pushes the image to the right of the text: for text 42 wide the left inset is 52 within a button
// of 62.
void CourseNavView::setButtonEdgeInsets(const std::shared_ptr<ui::Button>& button) {
    button->setTitleEdgeInsets({0, 0, 0, 0});
    button->setImageEdgeInsets({0, getButtonWidthAndHasImageWidth(*button, false), 0, 0});
}

// A delegate that is unset or already gone means the tap is dropped.
void CourseNavView::report(long action) {
    if (auto delegate = delegate_.lock()) delegate->courseNavViewOperationAction(action);
}

}  // namespace kvr
