/*
 * Shows one or two pairs of title and answer on a single line. setDataAndYourResult decides
 * between them: without a right answer the first pair carries the student's own in white,
 * otherwise it carries the right one in green and the second pair appears on a mismatch.
 * layoutSubviews then packs the labels from the left by their measured widths.
 */
#include "TAVCourse/Quiz/CourseExamOperationResult.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace kvr {

namespace {

const ui::Color kCourseExamResultGreen = ui::Color::rgb255(119, 217, 116);
const ui::Color kCourseExamResultRed = ui::Color::rgb255(230, 30, 25);

}  // namespace

void CourseExamOperationResult::init() {
    View::init();
    fontFloat_ = CourseExamConfig::usesPadSizes() ? 16 : 14;
    auto makeLabel = [this](const std::string& text, const ui::Color& color) {
        auto l = ui::Label::create();
        l->setText(text);
        l->setTextColor(color);
        l->setFont(ui::Font::systemFontOfSize(fontFloat_));
        addSubview(l);
        return l;
    };
    labelResultRightTitle_ = makeLabel("·正确答案：", ui::Color::whiteColor());
    labelResultRight_ = makeLabel("", kCourseExamResultGreen);
    labelResultWrongTitle_ = makeLabel("你的答案：", ui::Color::whiteColor());
    labelResultWrongTitle_->setHidden(true);
    labelResultWrong_ = makeLabel("", kCourseExamResultRed);
    labelResultWrong_->setHidden(true);
}

void CourseExamOperationResult::setDataAndYourResult(const std::optional<std::string>& right,
                                                     const std::string& yours) {
    labelResultRight_->setText(right.value_or(""));
    labelResultWrong_->setText(yours);
    // A missing and an empty right answer are treated alike, so the other branch can dereference
    // the optional.
    if (NSStringCategory::isNullOrEmpty(right)) {
        // A survey has no right answer: the line shows the own answer alone.
        labelResultRightTitle_->setText("·你的答案：");
        labelResultRight_->setText(yours);
        labelResultRight_->setTextColor(ui::Color::whiteColor());
    } else {
        labelResultRightTitle_->setText("·正确答案：");
        labelResultRight_->setTextColor(kCourseExamResultGreen);
        // This is a plain text comparison, so both texts must list their letters in the same
        // order: "AC" against "AC" hides the second pair, "AC" against "A" shows it.
        const bool same = *right == yours;
        labelResultWrongTitle_->setHidden(same);
        labelResultWrong_->setHidden(same);
    }
    setNeedsLayout();
}

void CourseExamOperationResult::layoutSubviews() {
    View::layoutSubviews();
    const ui::Rect b = bounds();
    const ui::Float gap = CourseExamConfig::usesPadSizes() ? 20 : 10;
    ui::Float x = 0;
    int i = 0;
    // The extra gap goes before the third label, between the pairs. With widths 80 and 20 and a
    // gap of 20, the second title starts at 120. Hidden labels are measured and placed as well.
    for (const auto& l : {labelResultRightTitle_, labelResultRight_, labelResultWrongTitle_, labelResultWrong_}) {
        if (i++ == 2) x += gap;
        const ui::Float w = l->sizeThatFits({b.size.width, b.size.height}).width;
        l->setFrame({x, 0, w, b.size.height});
        x += w;
    }
}

}  // namespace kvr
