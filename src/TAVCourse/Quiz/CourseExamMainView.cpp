/*
 * Builds the quiz result panel and routes each result to the panes that suit its type. Setting a
 * result updates the header texts, switches the visible panes and reports the total answer count
 * to the delegate, but only marks the panes' data as pending. A later refreshIfNeed() hands the
 * result to the visible panes and schedules the callback. The stored type also decides which panes
 * receive the full-screen mode, so it has to be set before that mode is passed on.
 */
#include "TAVCourse/Quiz/CourseExamMainView.h"

#include <cstdio>
#include <limits>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ExamResultItem.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"
#include "TAVCourse/Quiz/CourseExamAnswerPeopleListView.h"
#include "TAVCourse/Quiz/CourseExamChoice.h"
#include "TAVCourse/Quiz/CourseExamJudge.h"

namespace kvr {

namespace {

const ui::Color kCourseExamMainText = ui::Color::fromRGB(0x333333);
const ui::Color kCourseExamMainGrey = ui::Color::fromRGB(0xDDDDDD);

}  // namespace

void CourseExamMainView::init() {
    View::init();
    const bool pad = CourseExamConfig::usesPadSizes();
    setBackgroundColor(ui::Color::whiteColor());
    setClipsToBounds(true);
    topContainer_ = ui::View::create();
    middleContainer_ = ui::View::create();
    bottomContainer_ = ui::View::create();
    for (const auto& v : {topContainer_, middleContainer_, bottomContainer_}) addSubview(v);

    labelQuestionNum_ = ui::Label::create();
    labelQuestionNum_->setText("0");
    labelQuestionNum_->setTextAlignment(ui::TextAlignment::Center);
    labelQuestionNum_->setTextColor(ui::Color::whiteColor());
    labelQuestionNum_->setFont(ui::Font::systemFontOfSize(pad ? 16 : 15));
    labelQuestionNum_->setAdjustsFontSizeToFitWidth(true);
    labelQuestionNum_->setBackgroundColor(kCourseExamMainGrey);
    if (pad) {
        labelQuestionNum_->layer()->setCornerRadius(10);
        labelQuestionNum_->setClipsToBounds(true);
    }
    labelAnswerNum_ = ui::Label::create();
    labelAnswerNum_->setText("答题人数：0");
    labelRightPercent_ = ui::Label::create();
    labelRightPercent_->setText("正确率：0%");
    labelRightPercent_->setHidden(true);
    for (const auto& l : {labelAnswerNum_, labelRightPercent_}) {
        l->setTextColor(kCourseExamMainText);
        l->setFont(ui::Font::systemFontOfSize(fontFloat()));
        l->setAdjustsFontSizeToFitWidth(true);
    }
    for (const auto& l : {labelQuestionNum_, labelAnswerNum_, labelRightPercent_}) topContainer_->addSubview(l);

    leftContainer_ = CourseExamChoice::create();
    rightContainer_ = CourseExamAnswerPeopleListView::create();
    lineView_ = ui::View::create();
    lineView_->setBackgroundColor(kCourseExamMainGrey);
    // A child of the choice pane, so the divider disappears with it when a survey is shown.
    leftContainer_->addSubview(lineView_);
    courseExamJudge_ = CourseExamJudge::create();
    courseExamJudge_->setHidden(true);
    middleContainer_->addSubview(leftContainer_);
    middleContainer_->addSubview(rightContainer_);
    middleContainer_->addSubview(courseExamJudge_);

    viewCloseContainer_ = ui::View::create();
    viewCloseContainer_->layer()->setCornerRadius(5);
    viewCloseContainer_->setClipsToBounds(true);
    buttonClose_ = ui::Button::create();
    buttonClose_->setTitleForState(std::string("关闭结果"), ui::ControlStateNormal);
    buttonClose_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    buttonClose_->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 16 : 13));
    buttonClose_->setBackgroundColor(ui::Color::fromRGB(0x5B637B, 0.5));
    // The panel owns the button and the button owns this handler. A strong pointer here would
    // close an ownership cycle and keep the panel alive.
    std::weak_ptr<CourseExamMainView> weak = sharedAs<CourseExamMainView>();
    buttonClose_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->close();
        },
        ui::ControlEventTouchUpInside);
    // Read once while the panel is built; a later change of role does not show or hide the button.
    buttonClose_->setHidden(VNTGlobal::sharedVNTGlobal()->getIsTeacher());
    viewCloseContainer_->addSubview(buttonClose_);
    bottomContainer_->addSubview(viewCloseContainer_);

    // Above the top and middle rows: the owner's tap handling takes every touch there.
    buttonFront_ = ui::Button::create();
    addSubview(buttonFront_);
}

double CourseExamMainView::fontFloat() const {
    if (CourseExamConfig::usesPadSizes()) return 16;
    return fullScreen_ ? 13 : 10;
}

void CourseExamMainView::layoutSubviews() {
    View::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Rect b = bounds();
    // The shares 5, 15 and 4 of 24 fill the whole height: a panel 240 high gets rows of 50, 150
    // and 40.
    const ui::Float w = b.size.width, topH = b.size.height * 5 / 24, midH = b.size.height * 15 / 24,
                    botH = b.size.height * 4 / 24;
    topContainer_->setFrame({0, 0, w, topH});
    middleContainer_->setFrame({0, topH, w, midH});
    bottomContainer_->setFrame({0, topH + midH, w, botH});
    // Ends where the bottom row begins, so the covering button does not take the touches meant for
    // the close button.
    buttonFront_->setFrame({0, 0, w, topH + midH});

    const ui::Float inset = pad ? 5 : 0;
    labelQuestionNum_->setFrame({w - inset - 20, inset, 20, 20});
    const ui::Float countW = w * (pad ? 5.0 / 6 : 0.9);
    const ui::Float countH = labelAnswerNum_->sizeThatFits({countW, topH}).height;
    // Placed by its lower edge, 10 points above the middle row, whatever height the font needs.
    labelAnswerNum_->setFrame({(w - countW) / 2, topH - 10 - countH, countW, countH});
    const ui::Float rightW = w * (pad ? 17.0 / 30 : 0.6);
    labelRightPercent_->setFrame({w - rightW, labelAnswerNum_->frame().origin.y, rightW, countH});

    // A golden-ratio split: of a width of 300, about 185.4 goes to the choice pane and 114.6 to
    // the ranking.
    const ui::Float leftW = w * 1.618 / 2.618;
    leftContainer_->setFrame({0, 0, leftW, midH});
    rightContainer_->setFrame({leftW, 0, w - leftW, midH});
    // In the choice pane's coordinates, this is its last point column, right beside the ranking.
    lineView_->setFrame({leftW - 1, 0, 1, midH});
    leftContainer_->bringSubviewToFront(lineView_);
    courseExamJudge_->setFrame({0, 0, w, midH});

    const ui::Float tabW = w * (pad ? 1.0 / 9 : 1.0 / 5), tabH = tabW / 2;
    // The tab hangs 5 points below the panel, which cuts off its lower rounded corners.
    viewCloseContainer_->setFrame({(w - tabW) / 2, botH + 5 - tabH, tabW, tabH});
    // Covers only the visible part of the tab. On a phone 400 wide the tab is 80 by 40 and the
    // button 35 high.
    buttonClose_->setFrame({0, 0, tabW, std::max<ui::Float>(0, tabH - 5)});
}

void CourseExamMainView::showInView(const std::shared_ptr<ui::View>& view) {
    // Null, or the view recorded by the last call, changes nothing.
    if (!view || parentView_.lock() == view) return;
    parentView_ = view;
    setClipsToBounds(true);
    view->addSubview(sharedView());
    // Fills the host at once; the flexible width and height below keep it filled when the host is
    // resized.
    setFrame(view->bounds());
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
}

void CourseExamMainView::close() { removeFromSuperview(); }

// Switches the panes as a group so that the choice and survey panes are never both made visible.
// The right percentage appears for multiple choice only. A choice type is also passed to the
// choice pane, which needs its option keys before the result arrives.
void CourseExamMainView::setType(std::uint64_t type) {
    type_ = type;
    switch (type) {
        case CourseExamConfig::kSingleChoice:
        case CourseExamConfig::kMultipleChoice:
            leftContainer_->setHidden(false);
            rightContainer_->setHidden(false);
            courseExamJudge_->setHidden(true);
            labelRightPercent_->setHidden(type == CourseExamConfig::kSingleChoice);
            leftContainer_->setExamType(type);
            break;
        case CourseExamConfig::kSurvey:
            leftContainer_->setHidden(true);
            rightContainer_->setHidden(true);
            courseExamJudge_->setHidden(false);
            labelRightPercent_->setHidden(true);
            break;
        // Any other type, such as the 0 used for a null result, is stored but leaves the visible
        // panes as they were.
        default:
            break;
    }
}

// Keeps two decimals: 1 right of 3 gives "正确率：33.33%".
std::string CourseExamMainView::rightPercentText(std::uint64_t rightCount, std::uint64_t attendCount) {
    // A received result may claim right answers with no answers at all: that is 0, not a
    // division by zero.
    const double percent = attendCount == 0 ? 0.0 : double(rightCount) / double(attendCount) * 100;
    char text[64];
    std::snprintf(text, sizeof text, "正确率：%.2f%%", percent);
    return text;
}

void CourseExamMainView::setExamResultModel(const std::shared_ptr<ExamResultModel>& result) {
    // The panes are not touched here. The flag makes the next refreshIfNeed() hand them this
    // result.
    needRefreshResult_ = true;
    examResultModel_ = result;
    // Runs before the null check, so a null result resets type_ to 0 and the two counters below to
    // "0".
    setType(result ? result->examType() : 0);
    labelQuestionNum_->setText(std::to_string(result ? result->examOrder() : 0));
    labelAnswerNum_->setText("答题人数：" + std::to_string(result ? result->attendCount() : 0));
    if (!result) return;
    if (result->rightCount() > 0)
        labelRightPercent_->setText(rightPercentText(result->rightCount(), result->attendCount()));
    const auto& details = result->answerDetails();
    auto d = delegate();
    // Without details or a delegate there is nothing to report, and the delegate is not called
    // with 0.
    if (details.empty() || !d) return;
    std::uint64_t total = 0;
    for (const auto& item : details) {
        if (!item) continue;
        const std::uint64_t c = item->count();
        // Saturating sum: the room left is compared before adding, because an unsigned addition
        // would wrap around to a small total.
        total = c > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                      : total + c;
    }
    // The delegate takes a long, so a larger total is capped at the largest long instead of
    // turning negative in the conversion.
    d->courseExamResultCount(total > std::uint64_t(std::numeric_limits<long>::max()) ? std::numeric_limits<long>::max()
                                                                                    : long(total));
}

// Does its work once per result set: a second call without a new setExamResultModel() neither
// feeds the panes nor calls back. With a null result or another type no pane is fed, yet the
// callback is still scheduled. It receives true after half a second, not during this call.
void CourseExamMainView::refreshIfNeed(RefreshCallback callback) {
    if (needRefreshResult_) {
        const std::uint64_t type = examResultModel_ ? examResultModel_->examType() : 0;
        if (examResultModel_ && (type == CourseExamConfig::kSingleChoice || type == CourseExamConfig::kMultipleChoice)) {
            leftContainer_->setExamResultModel(examResultModel_);
            rightContainer_->setExamResultModel(examResultModel_);
        } else if (examResultModel_ && type == CourseExamConfig::kSurvey) {
            courseExamJudge_->setExamResultModel(examResultModel_);
        }
        // Holds the callback, not the panel: a panel removed meanwhile may go.
        if (callback)
            NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
                nullptr, [callback = std::move(callback)] { callback(true); }, 0.5);
    }
    // Cleared on every path, so the next result has to raise it again.
    needRefreshResult_ = false;
}

void CourseExamMainView::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    labelAnswerNum_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    labelRightPercent_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    // Only the panes of the current type get the mode. With any other type, just the two header
    // labels change size.
    if (type_ == CourseExamConfig::kSingleChoice || type_ == CourseExamConfig::kMultipleChoice) {
        leftContainer_->setFullScreen(fullScreen);
        rightContainer_->setFullScreen(fullScreen);
    } else if (type_ == CourseExamConfig::kSurvey) {
        courseExamJudge_->setFullScreen(fullScreen);
    }
    setNeedsLayout();
}

}  // namespace kvr
