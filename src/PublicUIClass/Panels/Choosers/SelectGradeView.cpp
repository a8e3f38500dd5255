/*
 * Builds a grade chooser: two tabs over a strip with one page of round grade buttons each, a load
 * error with a retry, and a button that confirms the choice. Grades come from the store, or from a
 * request when the store is empty; both ways end in takeGrades, which groups them by tab and has
 * crateGradesView lay them out. gradesArray_ and buttonsArray_ run in parallel, and a button's tag
 * is its index there plus one. Tapping a grade records that index and enables the confirm button,
 * which hands the grade to the delegate and dismisses the view.
 */
#include "PublicUIClass/Panels/Choosers/SelectGradeView.h"

#include <algorithm>
#include <cstdio>

#include "Base/Screens/BaseViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// Tab order: the junior section, then the senior one.
constexpr std::int64_t kSelectGradeTabSections[] = {2, 3};
// Must equal the length of kSelectGradeTabSections and the number of titles given to the tab view;
// it also sets how many pages the scroll content has.
constexpr long kSelectGradeTabCount = 2;

// The position counts within one section, not over the whole list. Position 4 is the middle column
// (4 % 3 = 1) and gets "6dc778"; from the tenth button on, one shared colour is used.
ui::Color selectGradeColorAt(std::size_t position) {
    if (position >= 9) return UIColorCategory::colorWithHexadecimal("ccdae0");
    static const char* const kByColumn[] = {"65bde2", "6dc778", "f0b440"};
    return UIColorCategory::colorWithHexadecimal(kByColumn[position % 3]);
}

}  // namespace

// An index outside the tabs gives 0, which is not the section of either tab.
std::int64_t SelectGradeView::sectionIdOfTab(long index) {
    return index >= 0 && index < kSelectGradeTabCount ? kSelectGradeTabSections[index] : 0;
}

// The width of one tab's page. The scroll view's frame, its content size and its offsets all use
// it, so the pages line up only while they share this value.
ui::Float SelectGradeView::pageWidth() const {
    return ui::Screen::mainScreen().isPad() ? 370 : ui::Screen::mainScreen().bounds().size.width;
}

void SelectGradeView::init() {
    ui::View::init();
    setBackgroundColor(ui::Color::white(0.965));
    crateView();
}

// Views are placed from top to bottom, each from the frame of the one above, so the order of
// creation matters. The grades are loaded only once the scroll view, the error label and the retry
// button exist, because takeGrades and reloadGrades use them.
void SelectGradeView::crateView() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const ui::Float W = screen.size.width, H = screen.size.height;
    const bool pad = ui::Screen::mainScreen().isPad();
    const ui::Float P = pageWidth();

    titleLabel_ = ui::Label::create({10, pad ? 128.0 : 60.0, W - 20, 30});
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(pad ? 18 : 17));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setText("选择年级");
    titleLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
    addSubview(titleLabel_);

    detailLabel_ = ui::Label::create({10, titleLabel_->frame().maxY() + 16, W - 20, 20});
    detailLabel_->setFont(ui::Font::systemFontOfSize(pad ? 15 : 13));
    detailLabel_->setTextAlignment(ui::TextAlignment::Center);
    detailLabel_->setText("方便豆豆为您推荐课程");
    detailLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("888888"));
    addSubview(detailLabel_);

    // A screen whose longer side is 640 points gets a gap of 10 instead of 60, to save height.
    const ui::Float gap = std::max(W, H) == 640 ? 10 : 60;
    slidingTabView_ = SlidingTabView::initWithFrame(
        {pad ? (W - 280) / 2 : 0, detailLabel_->frame().maxY() + gap, pad ? 280.0 : W, 40});
    slidingTabView_->setBackgroundColor(ui::Color::clear());
    // The titles must stay in the order of kSelectGradeTabSections, since a tab's index selects
    // its section.
    slidingTabView_->setDataArray(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"初中", "高中"}));
    slidingTabView_->setDelegate(std::weak_ptr<SlidingTabViewDelegate>(sharedAs<SelectGradeView>()));
    addSubview(slidingTabView_);

    gradeScrollView_ = ui::ScrollView::create(
        {pad ? (W - 370) / 2 : 0, slidingTabView_->frame().maxY() + 25, P, pad ? 210.0 : 180.0});
    gradeScrollView_->setBackgroundColor(ui::Color::clear());
    gradeScrollView_->setShowsHorizontalScrollIndicator(false);
    gradeScrollView_->setShowsVerticalScrollIndicator(false);
    // Dragging is off, so the page follows the tabs and cannot drift away from currentTabIndex_.
    gradeScrollView_->setScrollEnabled(false);
    gradeScrollView_->setContentSize({P * kSelectGradeTabCount, gradeScrollView_->frame().size.height});
    gradeScrollView_->setContentOffset({P * currentTabIndex_, 0});
    addSubview(gradeScrollView_);

    // The load error sits on the page shown, so it reads the same on either tab.
    const ui::Rect area = gradeScrollView_->frame();
    errorLabel_ = ui::Label::create({area.origin.x, area.origin.y + 40, area.size.width, 20});
    errorLabel_->setTextAlignment(ui::TextAlignment::Center);
    errorLabel_->setFont(ui::Font::systemFontOfSize(14));
    errorLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("888888"));
    errorLabel_->setText(kLoadFailedText);
    retryButton_ = ui::Button::create({(W - 120) / 2, errorLabel_->frame().maxY() + 16, 120, 36});
    retryButton_->setTitleForState(std::string(kRetryTitle), ui::ControlStateNormal);
    retryButton_->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    retryButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    retryButton_->layer()->setBorderColor(ThemeColorHelper::currentThemeColor());
    retryButton_->layer()->setBorderWidth(1);
    retryButton_->layer()->setCornerRadius(18);
    std::weak_ptr<SelectGradeView> weakSelf = sharedAs<SelectGradeView>();
    retryButton_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock()) self->reloadGrades();
        },
        ui::ControlEventTouchUpInside);
    addSubview(errorLabel_);
    addSubview(retryButton_);
    // Both error views stay hidden until a load fails.
    showLoadError(false);

    // Section 0 is used to fetch the grades of both tabs in one call; takeGrades then sorts them
    // out by their own section id.
    auto stored = CommonalityModuleData::sharedCommonalityModuleData()->loadGradeBySectionId(0);
    if (!stored.empty())
        takeGrades(stored);
    else
        reloadGrades();

    // On a pad the position is read after the stored grades are laid out, as they may have made
    // the scroll area taller. Elsewhere the button keeps 80 points from the bottom of the screen.
    const ui::Float jumpY = pad ? gradeScrollView_->frame().maxY() + 100 : H - 80;
    jumpButton_ = ui::Button::create({(W - 235) / 2, jumpY, 235, 42});
    jumpButton_->layer()->setCornerRadius(20);
    jumpButton_->layer()->setBorderWidth(1);
    const ui::Color idle = UIColorCategory::colorWithHexadecimal("c0c5c7");
    jumpButton_->layer()->setBorderColor(idle);
    jumpButton_->setTitleForState(std::string("进入Kivora"), ui::ControlStateNormal);
    jumpButton_->setTitleColorForState(idle, ui::ControlStateNormal);
    jumpButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 15 : 14));
    // Stays off until a grade is tapped. takeGrades sets currentButtonIndex_ to 0, which
    // jumpButtonAction would accept as a choice of the first grade.
    jumpButton_->setUserInteractionEnabled(false);
    jumpButton_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock()) self->jumpButtonAction();
        },
        ui::ControlEventTouchUpInside);
    addSubview(jumpButton_);
}

// Serves both the first load and the retry button. It hides any earlier error first, then shows it
// again if the request fails or if the store is still empty after a success.
void SelectGradeView::reloadGrades() {
    showLoadError(false);
    std::weak_ptr<SelectGradeView> weakSelf = sharedAs<SelectGradeView>();
    auto service = CommonalityModuleData::sharedCommonalityModuleData();
    service->requestGradeWithSectionIdStartSuccessFailure(
        0, nullptr,
        [weakSelf](const std::vector<std::shared_ptr<GradeModel>>&) {
            auto self = weakSelf.lock();
            // The view may have been dismissed while the request ran.
            if (!self) return;
            // The request has stored them; the table keeps the stored order.
            auto stored = CommonalityModuleData::sharedCommonalityModuleData()->loadGradeBySectionId(0);
            if (stored.empty())
                self->showLoadError(true);
            else
                self->takeGrades(stored);
        },
        [weakSelf](const std::string& message) {
            std::fprintf(stderr, "%s[行号:%d] %s\n", "reloadGrades", __LINE__, message.c_str());
            if (auto self = weakSelf.lock()) self->showLoadError(true);
        });
}

void SelectGradeView::showLoadError(bool shown) {
    errorLabel_->setHidden(!shown);
    retryButton_->setHidden(!shown);
}

// Replaces all grades and their buttons. The old buttons must leave the scroll view before the
// array is cleared, or they would stay on screen under the new ones. Stored sections 3, 2, 3
// become 2, 3, 3; null entries and grades of other sections are dropped.
void SelectGradeView::takeGrades(const std::vector<std::shared_ptr<GradeModel>>& stored) {
    for (const auto& button : buttonsArray_) button->removeFromSuperview();
    buttonsArray_.clear();
    gradesArray_.clear();
    // Each tab's page holds every grade of its section, in stored order.
    for (long tab = 0; tab < kSelectGradeTabCount; ++tab)
        for (const auto& grade : stored)
            if (grade && grade->sectionId() == sectionIdOfTab(tab)) gradesArray_.push_back(grade);
    currentButtonIndex_ = 0;
    crateGradesView();
}

// Places three buttons to a row. On a 375-point phone s = 65 and m = (375 - 195) / 4 = 45, so
// columns start at 45, 155 and 265 and leave 45 at the right. On a pad P = 370 gives s = 70, m =
// 40 and starts at 40, 150 and 260.
void SelectGradeView::crateGradesView() {
    const bool pad = ui::Screen::mainScreen().isPad();
    const ui::Float P = pageWidth();
    const ui::Float s = pad ? 70 : 65;
    const ui::Float m = (P - 3 * s) / 4;
    const ui::Float columnStep = pad ? s + 40 : s + m;
    const ui::Float rowStep = pad ? s + 40 : s + 35;
    ui::Float bottom = 0;
    std::size_t position = 0;
    long page = -1;
    std::int64_t pageSection = -1;
    for (std::size_t i = 0; i < gradesArray_.size(); ++i) {
        const auto& grade = gradesArray_[i];
        // A change of section starts a new page at its first cell. This relies on takeGrades
        // having grouped the grades by section; mixed sections would restart the count and stack
        // buttons on each other.
        if (grade->sectionId() != pageSection) {
            pageSection = grade->sectionId();
            page = pageSection == sectionIdOfTab(0) ? 0 : 1;
            position = 0;
        }
        const auto column = static_cast<ui::Float>(position % 3);
        const auto row = static_cast<ui::Float>(position / 3);
        const ui::Rect frame{m + column * columnStep + static_cast<ui::Float>(page) * P, 10 + row * rowStep, s, s};
        auto button = addButtonWithFrameTitle(frame, grade->name().value_or(""), selectGradeColorAt(position));
        // gradeButtonAction takes the 1 off again to get the index into gradesArray_.
        button->setTag(static_cast<long>(i) + 1);
        gradeScrollView_->addSubview(button);
        buttonsArray_.push_back(button);
        bottom = std::max(bottom, frame.maxY());
        ++position;
    }
    // A section with more rows than the area shows makes the area taller, not scrollable.
    ui::Rect area = gradeScrollView_->frame();
    // The lowest button of either page decides. Two rows on a phone end at 10 + 100 + 65 = 175,
    // and 175 + 10 exceeds 180, so the height becomes 185; on a pad they end at 190 and the 210
    // suffices.
    if (bottom + 10 > area.size.height) {
        area.size.height = bottom + 10;
        gradeScrollView_->setFrame(area);
    }
    gradeScrollView_->setContentSize({P * kSelectGradeTabCount, area.size.height});
    // Keeps the page of the current tab in view when grades arrive after a tab change.
    gradeScrollView_->setContentOffset({P * static_cast<ui::Float>(currentTabIndex_), 0});
}

std::shared_ptr<ui::Button> SelectGradeView::addButtonWithFrameTitle(const ui::Rect& frame, const std::string& title,
                                                                     const ui::Color& selectedColor) {
    auto button = ui::Button::create(frame);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(ui::Screen::mainScreen().isPad() ? 16 : 15));
    button->setBackgroundImageForState(UIImageCategory::imageWithColor(UIColorCategory::colorWithHexadecimal("ccdae0")),
                                       ui::ControlStateNormal);
    button->setBackgroundImageForState(UIImageCategory::imageWithColor(selectedColor), ui::ControlStateSelected);
    // Half the width makes the square a circle; clipping is needed so that the background images
    // are cut to it too.
    button->layer()->setCornerRadius(frame.size.width / 2);
    button->setClipsToBounds(true);
    std::weak_ptr<SelectGradeView> weakSelf = sharedAs<SelectGradeView>();
    button->addTargetActionForControlEvents(
        [weakSelf](ui::Control& sender) {
            // Does nothing if the view is gone or the sender is not a button, since the tag is
            // read from the button.
            auto self = weakSelf.lock();
            if (auto tapped = dynamic_cast<ui::Button*>(&sender); self && tapped) self->gradeButtonAction(*tapped);
        },
        ui::ControlEventTouchUpInside);
    return button;
}

// Called by the tab view as its delegate. Only the page moves: a grade chosen on the other tab
// stays chosen.
void SelectGradeView::selectedTabIndex(long index) {
    currentTabIndex_ = index;
    gradeScrollView_->setContentOffset(
        {pageWidth() * static_cast<ui::Float>(index), gradeScrollView_->contentOffset().y});
}

void SelectGradeView::gradeButtonAction(ui::Button& button) {
    currentButtonIndex_ = button.tag() - 1;
    const ui::Color theme = ThemeColorHelper::currentThemeColor();
    jumpButton_->layer()->setBorderColor(theme);
    jumpButton_->setTitleColorForState(theme, ui::ControlStateNormal);
    jumpButton_->setUserInteractionEnabled(true);
    // Runs over the buttons of both pages. Tags are unique across them, so a choice on one tab
    // clears an earlier one on the other.
    for (const auto& b : buttonsArray_) b->setSelected(b->tag() == button.tag());
}

void SelectGradeView::jumpButtonAction() {
    // Covers an empty list and an index left outside it; then neither the delegate is told nor the
    // view dismissed.
    if (currentButtonIndex_ < 0 || static_cast<std::size_t>(currentButtonIndex_) >= gradesArray_.size()) return;
    // A shared copy, so the grade outlives any change the delegate causes to gradesArray_.
    auto grade = gradesArray_[static_cast<std::size_t>(currentButtonIndex_)];
    if (auto delegate = delegate_.lock()) delegate->didSelectGradeModel(grade);
    dismissView();
}

void SelectGradeView::showGradeView() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    auto root = window->rootViewController();
    // Without a root view controller the window itself becomes the host.
    auto host = root ? root->view() : std::shared_ptr<ui::View>(window);
    host->addSubview(sharedAs<ui::View>());
}

void SelectGradeView::dismissView() {
    // The strong reference held by both closures keeps the view alive until the animation has
    // ended and it has left its host.
    auto self = sharedAs<SelectGradeView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.3, [self] { self->setAlpha(0.3); }, [self](bool) { self->removeFromSuperview(); });
}

}  // namespace kvr
