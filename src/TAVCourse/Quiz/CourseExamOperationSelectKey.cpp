/*
 * Creates a button for each label of the question type and turns taps into a list of key indexes.
 * keyClick applies the rule of the type, updates the marks and the list together and then tells
 * the delegate how many keys are marked. setResult goes the other way: it marks keys from a given
 * list and locks the row. Measuring and layout share the same gap and height helpers, so the sheet
 * can reserve the width before the keys are placed.
 */
#include "TAVCourse/Quiz/CourseExamOperationSelectKey.h"

#include "Base/Images/UIImageCategory.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace kvr {

namespace {

const ui::Color kCourseExamKeyOrange = ui::Color::rgb255(228, 126, 17);
const ui::Color kCourseExamKeyDark = ui::Color::rgb255(51, 51, 51);

// Used by both widthForHeight and layoutSubviews, which must agree for the row to fit its frame.
ui::Float courseExamKeyGap() { return CourseExamConfig::usesPadSizes() ? 20 : 10; }
ui::Float courseExamKeyHeightShare() { return CourseExamConfig::usesPadSizes() ? 0.5 : 0.6; }

}  // namespace

// A type without labels gives an empty row of width 0. The row is built from the type given at
// creation; a later setType changes how taps are handled but not the keys.
void CourseExamOperationSelectKey::init() {
    View::init();
    const auto labels = CourseExamConfig::getKeys(type_).value_or(std::vector<std::string>{});
    keyCount_ = labels.size();
    const ui::Color white = ui::Color::whiteColor();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto key = ui::Button::create();
        // The tag is the key's index in the row, and it is what keyClick writes into the result.
        key->setTag(long(i));
        key->setTitleForState(labels[i], ui::ControlStateNormal);
        key->titleLabel()->setFont(ui::Font::systemFontOfSize(CourseExamConfig::usesPadSizes() ? 17 : 14));
        key->setTitleColorForState(kCourseExamKeyDark, ui::ControlStateNormal);
        key->setTitleColorForState(white, ui::ControlStateSelected);
        key->setTitleColorForState(white, ui::ControlStateHighlighted);
        key->setBackgroundImageForState(UIImageCategory::imageWithColor(white), ui::ControlStateNormal);
        key->setBackgroundImageForState(UIImageCategory::imageWithColor(white), ui::ControlStateDisabled);
        key->setBackgroundImageForState(UIImageCategory::imageWithColor(kCourseExamKeyOrange), ui::ControlStateSelected);
        key->setBackgroundImageForState(UIImageCategory::imageWithColor(kCourseExamKeyOrange),
                                        ui::ControlStateHighlighted);
        // A marked key of a published quiz stays orange while it takes no taps.
        key->setTitleColorForState(white, ui::ControlStateSelected | ui::ControlStateDisabled);
        key->setBackgroundImageForState(UIImageCategory::imageWithColor(kCourseExamKeyOrange),
                                        ui::ControlStateSelected | ui::ControlStateDisabled);
        key->layer()->setCornerRadius(5);
        key->setClipsToBounds(true);
        std::weak_ptr<CourseExamOperationSelectKey> weak = sharedAs<CourseExamOperationSelectKey>();
        key->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->keyClick(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        addSubview(key);
        keys_.push_back(key);
    }
}

void CourseExamOperationSelectKey::markKey(ui::Button& key, bool selected) {
    key.setSelected(selected);
    key.setTitleColorForState(selected ? ui::Color::whiteColor() : kCourseExamKeyDark, ui::ControlStateNormal);
}

void CourseExamOperationSelectKey::keyClick(ui::Button& key) {
    if (type_ == CourseExamConfig::kSingleChoice || type_ == CourseExamConfig::kSurvey) {
        auto current = currentKey_.lock();
        // A second tap on the marked key leaves it marked and does not notify the delegate, so a
        // single choice cannot be undone, just moved.
        if (current.get() == &key) return;
        if (current) markKey(*current, false);
        result_.assign(1, std::uint64_t(key.tag()));
        markKey(key, true);
        currentKey_ = key.sharedAs<ui::Button>();
        if (auto d = delegate()) d->courseExamOperationSelectKeySelect(1);
    } else if (type_ == CourseExamConfig::kMultipleChoice) {
        markKey(key, !key.isSelected());
        // Rebuilding the list in row order keeps it ascending whatever the order of taps: the
        // third key and then the first give {0, 2}. Clearing the last mark reports a count of 0,
        // which lets the sheet disable its main button.
        result_.clear();
        for (const auto& k : keys_)
            if (k->isSelected()) result_.push_back(std::uint64_t(k->tag()));
        if (auto d = delegate()) d->courseExamOperationSelectKeySelect(long(result_.size()));
    }
}

void CourseExamOperationSelectKey::setCanEdit(bool canEdit) {
    canEdit_ = canEdit;
    for (const auto& k : keys_) k->setEnabled(canEdit);
}

// The list is stored as given, including indexes that are skipped below. With four keys, {0, 2}
// marks the first and third, while an index of 7 marks nothing.
void CourseExamOperationSelectKey::setResult(const Result& result) {
    result_ = result;
    for (std::size_t i = 0; i < result.size() && i < keys_.size(); ++i) {
        // A published answer of another quiz may name a key this row lacks.
        if (result[i] >= keys_.size()) continue;
        auto& key = keys_[std::size_t(result[i])];
        markKey(*key, true);
        currentKey_ = key;
    }
    // Locking the row gives the marked keys the selected and disabled state, whose orange face is
    // set up in init.
    setCanEdit(false);
}

// Survey keys are wider than high, 100 for a height of 60; the others are square.
ui::Float CourseExamOperationSelectKey::keyWidthForHeight(ui::Float keyHeight) const {
    return type_ == CourseExamConfig::kSurvey ? keyHeight * 5 / 3 : keyHeight;
}

// On a pad with height 100 a square key is 50 wide and the gap 20, so four keys need 4 * 70 = 280.
// There is no gap after the last one; the sheet adds its own margin there.
ui::Float CourseExamOperationSelectKey::widthForHeight(ui::Float height) const {
    const ui::Float w = keyWidthForHeight(height * courseExamKeyHeightShare());
    return ui::Float(keys_.size()) * (courseExamKeyGap() + w);
}

// Starts one gap in from the left. In a row of height 100 on a pad, four square keys begin at 20,
// 90, 160 and 230, and the last ends at 280, as widthForHeight says.
void CourseExamOperationSelectKey::layoutSubviews() {
    View::layoutSubviews();
    const ui::Rect b = bounds();
    const ui::Float h = b.size.height * courseExamKeyHeightShare(), w = keyWidthForHeight(h), gap = courseExamKeyGap();
    ui::Float x = gap;
    for (const auto& k : keys_) {
        k->setFrame({x, (b.size.height - h) / 2, w, h});
        x += w + gap;
    }
}

}  // namespace kvr
