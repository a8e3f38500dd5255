/*
 * Builds seven action buttons once, all hidden, and from then on just shows, enables and places
 * them. The action code ties everything together: it is a button's tag, its column in the
 * visibility table, its index in the place table and the value its tap sends to the delegate.
 * setStyle picks a table row and asks the superview for a new layout, because the answer sheet
 * sizes its clock and texts from visibleWidthForHeight. A tap changes no state here; the delegate
 * decides what follows.
 */
#include "TAVCourse/Quiz/CourseExamOperationButtons.h"

#include <algorithm>
#include <array>

#include "Base/Images/UIImageCategory.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace kvr {

namespace {

const ui::Color kCourseExamButtonsOrange = ui::Color::rgb255(228, 126, 17);
const ui::Color kCourseExamButtonsGrey = ui::Color::rgb255(170, 170, 170);
const ui::Color kCourseExamButtonsDark = ui::Color::rgb255(51, 51, 51);

// Visible buttons per style, by action code.
constexpr std::array<std::array<bool, 7>, 5> kCourseExamButtonsVisible{{
    {true, true, false, false, false, false, false},
    {false, false, false, true, false, false, true},
    {false, false, false, true, true, true, false},
    {false, false, false, true, false, false, false},
    {false, false, true, false, false, false, false},
}};

// A button's place in its chain, counted from the right edge, by action code.
constexpr std::array<int, 7> kCourseExamButtonsFromRight{1, 2, 1, 1, 2, 3, 2};

}  // namespace

// A main button rests on the orange face of the selected state, the others on the white face with
// a dark title. The result starts hidden, so it shows up when a style that includes its code is
// set.
std::shared_ptr<ui::Button> CourseExamOperationButtons::makeButton(long code, const std::string& title, bool main) {
    auto b = ui::Button::create();
    b->setTag(code);
    b->layer()->setCornerRadius(5);
    b->setClipsToBounds(true);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(CourseExamConfig::usesPadSizes() ? 16 : 13));
    b->setTitleForState(title, ui::ControlStateNormal);
    const ui::Color white = ui::Color::whiteColor();
    b->setTitleColorForState(main ? white : kCourseExamButtonsDark, ui::ControlStateNormal);
    b->setTitleColorForState(white, ui::ControlStateHighlighted);
    b->setTitleColorForState(white, ui::ControlStateSelected);
    b->setBackgroundImageForState(UIImageCategory::imageWithColor(white), ui::ControlStateNormal);
    b->setBackgroundImageForState(UIImageCategory::imageWithColor(kCourseExamButtonsGrey), ui::ControlStateDisabled);
    b->setBackgroundImageForState(UIImageCategory::imageWithColor(kCourseExamButtonsOrange), ui::ControlStateSelected);
    b->setBackgroundImageForState(UIImageCategory::imageWithColor(kCourseExamButtonsOrange),
                                  ui::ControlStateHighlighted);
    // Being selected is the resting look of a main button. Disabling it makes it selected and
    // disabled at once, which is why that combined state gets its own colours.
    if (main) {
        b->setSelected(true);
        // Selected and disabled: grey face, white title, so a main button reads as off.
        b->setTitleColorForState(white, ui::ControlStateSelected | ui::ControlStateDisabled);
        b->setBackgroundImageForState(UIImageCategory::imageWithColor(kCourseExamButtonsGrey),
                                      ui::ControlStateSelected | ui::ControlStateDisabled);
    } else {
        b->setTitleColorForState(white, ui::ControlStateDisabled);
    }
    b->setHidden(true);
    // The button belongs to this view and stores the handler, so a strong capture would be a cycle
    // that keeps both alive.
    std::weak_ptr<CourseExamOperationButtons> weak = sharedAs<CourseExamOperationButtons>();
    b->addTargetActionForControlEvents(
        [weak, code](ui::Control&) {
            if (auto self = weak.lock())
                if (auto d = self->delegate()) d->courseExamOperationAction(code);
        },
        ui::ControlEventTouchUpInside);
    addSubview(b);
    return b;
}

// setStyle has to stay last: it looks up all seven buttons and dereferences them without a null
// check.
void CourseExamOperationButtons::init() {
    View::init();
    const bool teacher = VNTGlobal::sharedVNTGlobal()->getIsTeacher();
    buttonCreate_ = makeButton(0, "发布测验", true);
    buttonCancel_ = makeButton(1, "取消", false);
    buttonSumit_ = makeButton(2, "提交", true);
    buttonEnd_ = makeButton(3, teacher ? "结束测验" : "退出", false);
    buttonResultSend_ = makeButton(4, "发布结果", false);
    buttonQuestionLook_ = makeButton(5, "查看题目", false);
    buttonResultLook_ = makeButton(6, "统计结果", false);
    // For types other than the survey this button waits for setSelected(true), which the sheet
    // sends once enough keys are marked.
    buttonCreate_->setEnabled(type_ == CourseExamConfig::kSurvey);
    buttonSumit_->setEnabled(false);
    buttonResultSend_->setEnabled(false);
    setStyle(teacher ? 0 : 4);
}

// Must cover 0 to 6 without a hole, since the loops in this class use the returned pointer
// directly.
std::shared_ptr<ui::Button> CourseExamOperationButtons::buttonForCode(long code) const {
    switch (code) {
        case 0: return buttonCreate_;
        case 1: return buttonCancel_;
        case 2: return buttonSumit_;
        case 3: return buttonEnd_;
        case 4: return buttonResultSend_;
        case 5: return buttonQuestionLook_;
        case 6: return buttonResultLook_;
        default: return nullptr;
    }
}

// Style 1, for example, shows codes 3 and 6 and hides the other five. A number outside the table
// leaves the visible buttons as they were, yet it is stored, and setSelected then enables nothing.
void CourseExamOperationButtons::setStyle(std::int64_t style) {
    style_ = style;
    if (style < 0 || style >= std::int64_t(kCourseExamButtonsVisible.size())) return;
    for (long code = 0; code < 7; ++code)
        buttonForCode(code)->setHidden(!kCourseExamButtonsVisible[std::size_t(style)][std::size_t(code)]);
    // The sheet gives the room the stage leaves free to its clock and texts.
    if (auto sheet = superview()) sheet->setNeedsLayout();
}

// Takes the farthest occupied place, not the number of visible buttons. On a pad with height 100 a
// button is 100 wide and the gap 20, so style 2 with places 1, 2 and 3 needs 3 * 120 = 360. The
// factors must match those in layoutSubviews, or the sheet's texts would run under the buttons.
ui::Float CourseExamOperationButtons::visibleWidthForHeight(ui::Float height) const {
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Float w = 2 * height * (pad ? 0.5 : 0.6), gap = pad ? 20 : 15;
    int places = 0;
    for (long code = 0; code < 7; ++code)
        if (!buttonForCode(code)->isHidden()) places = std::max(places, kCourseExamButtonsFromRight[std::size_t(code)]);
    return places * (w + gap);
}

// Despite the name this changes whether the button can be tapped, not its selected state, which
// for a main button is just its colour.
void CourseExamOperationButtons::setSelected(bool selected) {
    selected_ = selected;
    if (style_ == 0)
        buttonCreate_->setEnabled(selected);
    else if (style_ == 4)
        buttonSumit_->setEnabled(selected);
}

// Applied in any style, so the button is already in the right state when style 2 brings it up.
void CourseExamOperationButtons::setCanSendResult(bool canSendResult) {
    canSendResult_ = canSendResult;
    buttonResultSend_->setEnabled(canSendResult);
}

// Hidden buttons get frames too, so a style change needs no new layout of this view. Codes 0, 2
// and 3 share the rightmost place and 1, 4 and 6 the second; this works because no style shows two
// buttons of one place. With width 360, button 100 and gap 20, place 1 starts at 240 and leaves a
// gap of 20 at the edge.
void CourseExamOperationButtons::layoutSubviews() {
    View::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Rect b = bounds();
    const ui::Float h = b.size.height * (pad ? 0.5 : 0.6), w = 2 * h, gap = pad ? 20 : 15;
    const ui::Float y = (b.size.height - h) / 2;
    // Chains ending at the right edge: the rightmost button of a stage sits there.
    for (long code = 0; code < 7; ++code)
        buttonForCode(code)->setFrame(
            {b.size.width - (w + gap) * kCourseExamButtonsFromRight[std::size_t(code)], y, w, h});
}

}  // namespace kvr
