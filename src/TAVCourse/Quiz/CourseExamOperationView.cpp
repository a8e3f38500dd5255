/*
 * Assembles the answer sheet from keys, clock, buttons and result line, and acts as the delegate
 * of the first three. A key tap arrives as a count and enables or disables the main button; a
 * button tap arrives as an action code, updates the sheet and goes on to the owner; the clock's
 * pulse becomes a request for a shot while results are showing. The style held by the buttons is
 * the stage of the quiz, and several decisions here read it. showInView attaches the sheet and
 * starts a student's clock.
 */
#include "TAVCourse/Quiz/CourseExamOperationView.h"

#include <algorithm>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"
#include "TAVCourse/Quiz/CourseExamOperationResult.h"

namespace kvr {

std::shared_ptr<CourseExamOperationView> CourseExamOperationView::initWithCourseIdAndPageIdAndType(
    const std::string& courseId, std::uint64_t pageId, std::uint64_t type) {
    return ui::make<CourseExamOperationView>(courseId, pageId, type);
}

// Gives null for a null exam, and an empty course id where the exam has none. The exam is attached
// after creation, so init has to work from the type alone.
std::shared_ptr<CourseExamOperationView> CourseExamOperationView::initWithPublishExamModel(
    const std::shared_ptr<PublishExamModel>& exam) {
    if (!exam) return nullptr;
    auto sheet = ui::make<CourseExamOperationView>(exam->courseId().value_or(""), exam->pageId(), exam->examType());
    sheet->publishExamModel_ = exam;
    return sheet;
}

void CourseExamOperationView::init() {
    View::init();
    setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.75));
    // The parts keep their delegate weakly, so handing them the sheet creates no ownership cycle.
    auto self = sharedAs<CourseExamOperationView>();
    buttons_ = CourseExamOperationButtons::initWithType(type_);
    buttons_->setDelegate(std::static_pointer_cast<CourseExamOperationButtonsDelegate>(self));
    addSubview(buttons_);
    selectKey_ = CourseExamOperationSelectKey::initWithType(type_);
    selectKey_->setDelegate(std::static_pointer_cast<CourseExamOperationSelectKeyDelegate>(self));
    addSubview(selectKey_);
    time_ = CourseExamOperationTime::initWithType(type_);
    time_->setDelegate(std::static_pointer_cast<CourseExamOperationTimeDelegate>(self));
    addSubview(time_);
    labelTips_ = ui::Label::create();
    labelTips_->setText("·测验结果已同步至学生端，退出请点击“结束测验”");
    labelTips_->setFont(ui::Font::systemFontOfSize(16));
    labelTips_->setTextColor(ui::Color::whiteColor());
    labelTips_->setHidden(true);
    addSubview(labelTips_);
    result_ = CourseExamOperationResult::create();
    result_->setHidden(true);
    addSubview(result_);
}

// On a phone with a sheet of 400 by 55, h is 50 and a button 60 by 30, so the longest chain takes
// 3 * 75 = 225. In style 4 one button is visible and the free room ends at 325. Four square keys
// take 160, the clock starts at 170 and gets 155. The free width depends on the style, which is
// why setStyle asks for this layout again.
void CourseExamOperationView::layoutSubviews() {
    View::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Float padding = 5, left = pad ? 20 : 10;
    const ui::Rect b = bounds();
    // showInView pins the bottom edge 5 below the parent's, so the content uses the height that
    // remains above that edge.
    const ui::Float h = std::max<ui::Float>(0, b.size.height - padding);
    // The buttons' longest chain: three buttons twice as wide as high, a gap after each.
    const ui::Float buttonH = h * (pad ? 0.5 : 0.6);
    const ui::Float buttonsW = std::min(b.size.width, 3 * (2 * buttonH + (pad ? 20 : 15)));
    buttons_->setFrame({b.size.width - buttonsW, 0, buttonsW, h});
    // The clock and the texts end where the stage's visible buttons begin, not where the
    // longest chain would: a narrow phone has no room to spare for hidden buttons.
    const ui::Float freeRight = b.size.width - std::min(buttonsW, buttons_->visibleWidthForHeight(h));
    const ui::Float keysW = selectKey_->widthForHeight(h);
    selectKey_->setFrame({0, 0, keysW, h});
    const ui::Float timeX = keysW + left;
    time_->setFrame({timeX, 0, std::max<ui::Float>(0, freeRight - timeX), h});
    result_->setFrame({left, 0, std::max<ui::Float>(0, freeRight - left), h});
    const ui::Size tips = labelTips_->sizeThatFits({b.size.width, b.size.height});
    // The 2.5 is half of that lower strip and centres the tips on the same line as the other
    // parts.
    labelTips_->setFrame({20, b.size.height / 2 - 2.5 - tips.height / 2,
                          std::min(tips.width, std::max<ui::Float>(0, freeRight - 20)), tips.height});
}

// Does nothing for a null parent or the one last shown in, so a repeated call adds no second set
// of constraints.
void CourseExamOperationView::showInView(const std::shared_ptr<ui::View>& parent) {
    if (!parent || parentView_.lock() == parent) return;
    parentView_ = parent;
    const bool pad = CourseExamConfig::usesPadSizes();
    setClipsToBounds(true);
    parent->addSubview(sharedView());
    if (pad)
        layer()->setCornerRadius(5);
    else
        parent->bringSubviewToFront(sharedView());
    setTranslatesAutoresizingMaskIntoConstraints(false);
    auto me = sharedView();
    const double share = pad ? 0.1 : 0.15;
    // A height of 5 with the bottom edge 5 below the parent's puts the sheet just under the
    // visible area, from where it slides up.
    auto height = ui::LayoutAnchor::heightAnchor(me).constraintEqualToConstant(5);
    parent->addConstraints({
        height,
        ui::LayoutAnchor::bottomAnchor(me).constraintEqualToAnchorConstant(ui::LayoutAnchor::bottomAnchor(parent), 5),
        ui::LayoutAnchor::widthAnchor(me).constraintEqualToAnchorMultiplier(ui::LayoutAnchor::widthAnchor(parent),
                                                                             pad ? 0.95 : 1),
        ui::LayoutAnchor::centerXAnchor(me).constraintEqualToAnchor(ui::LayoutAnchor::centerXAnchor(parent)),
    });
    // Settles the starting position before the animation; without it there would be no laid out
    // state to animate from. The target follows the parent's width: 1000 on a pad gives 100, 400
    // on a phone gives 60.
    parent->layoutIfNeeded();
    const double target = parent->bounds().size.width * share;
    // The animation blocks may run after the sheet or its parent has gone, so they hold both
    // weakly and give up when one is missing.
    std::weak_ptr<ui::View> weakParent = parent;
    std::weak_ptr<ui::View> weakSelf = me;
    std::weak_ptr<ui::LayoutConstraint> weakHeight = height;
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [weakParent, weakHeight, target] {
            auto p = weakParent.lock();
            auto c = weakHeight.lock();
            if (!p || !c) return;
            c->setConstant(target);
            p->layoutIfNeeded();
        },
        [weakParent, weakSelf, weakHeight, share](bool) {
            auto p = weakParent.lock();
            auto s = weakSelf.lock();
            auto c = weakHeight.lock();
            // The sheet may have been taken out or moved during the animation; a constraint
            // between it and its former parent must not be added then.
            if (!p || !s || !c || s->superview() != p) return;
            // From now on the strip keeps its proportion when the parent is resized.
            p->removeConstraint(c);
            // Replaces the fixed height, which is removed first because the two would conflict
            // once the parent's width changes.
            p->addConstraint(ui::LayoutAnchor::heightAnchor(s).constraintEqualToAnchorMultiplier(
                ui::LayoutAnchor::widthAnchor(p), share));
            p->setNeedsLayout();
        });
    // A teacher gets a visible clock, which this call does not start. A student's clock runs
    // unseen from here and supplies the answer time on submit.
    if (VNTGlobal::sharedVNTGlobal()->getIsTeacher())
        time_->setShowTime(true);
    else
        time_->startTimer();
}

// Brings the sheet back to a quiz already under way: the published answer is marked and locked,
// the statistics stage is set and the clock counts from this call.
void CourseExamOperationView::setExamNoComplete() {
    if (publishExamModel_) selectKey_->setResult(ReplyExamModel::answerFromJsonText(publishExamModel_->answer()));
    buttons_->setStyle(2);
    time_->startTimer();
}

// One key is enough, except when a multiple choice quiz is being composed, which takes two. So a
// count of 1 leaves the button disabled in style 0 but enables it in style 4, where a student may
// answer with a single option.
void CourseExamOperationView::courseExamOperationSelectKeySelect(long count) {
    bool enabled = count >= 1;
    if (count == 1 && type_ == CourseExamConfig::kMultipleChoice) enabled = buttons_->style() == 4;
    buttons_->setSelected(enabled);
}

// Updates the sheet first and informs the owner last, so the owner finds the new style, texts and
// time in place. Codes 0, 1, 3 and 4 change nothing here and are just passed on.
void CourseExamOperationView::courseExamOperationAction(long code) {
    // Held across the owner's call, which may drop the sheet.
    auto keep = sharedView();
    if (code == 2) {
        const std::string right =
            publishExamModel_ ? CourseExamConfig::getAnswerAndTypeFromJson(publishExamModel_->answer(),
                                                                           publishExamModel_->examType())
                              : std::string();
        result_->setDataAndYourResult(right, CourseExamConfig::getAnswerAndType(selectKey_->result(), type_));
        // Stopping the clock fixes costTime before the owner hears of the submit.
        time_->stopTimer();
    } else if (code == 5) {
        // The style changes before the request, so the delegate already meets the new stage when
        // it is asked for a shot.
        buttons_->setStyle(1);
        if (auto d = delegate()) d->courseExamOperationNeedShot();
    } else if (code == 6) {
        buttons_->setStyle(2);
        if (auto d = delegate()) d->courseExamOperationNeedShot();
    }
    // The delegate is looked up again because the request above may have released or replaced it.
    if (auto d = delegate()) d->courseExamOperationViewClick(code);
}

// Arrives on every second tick of the clock. Only styles 2 and 3 pass it on, so composing, viewing
// the question and answering cause no periodic requests.
void CourseExamOperationView::courseExamOperationTimeInterval() {
    const auto style = buttons_->style();
    if (style == 2 || style == 3)
        if (auto d = delegate()) d->courseExamOperationNeedShot();
}

}  // namespace kvr
