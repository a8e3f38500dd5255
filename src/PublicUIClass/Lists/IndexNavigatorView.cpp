/*
 * Shows a list of titles as a vertical index strip and turns finger positions into title positions
 * for an observer. Setting the titles sorts them, drops the old labels and builds one new label
 * per title, tagged with its position in the sorted order. A touch is then matched against the
 * label frames, and the tag of the label found goes to the delegate. The label maker and the frame
 * are read only while labels are built, so both must be in place before the titles are set.
 */
#include "PublicUIClass/Lists/IndexNavigatorView.h"

#include <algorithm>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Touch.h"

namespace kvr {

std::shared_ptr<IndexNavigatorView> IndexNavigatorView::initWithFrame(const ui::Rect& frame) {
    return ui::make<IndexNavigatorView>(frame);
}

void IndexNavigatorView::init() {
    View::init();
    backgroundView_ = ui::View::create(ui::Rect(0, 0, frame().size.width, frame().size.height));
    backgroundView_->setBackgroundColor(ui::Color::whiteColor());
    // The alpha sits on a separate sibling view, so the labels added later stay fully opaque.
    backgroundView_->setAlpha(0.4);
    addSubview(backgroundView_);
}

void IndexNavigatorView::setIndexTitleArr(const std::vector<std::string>& titles) {
    // Plain comparison: by UTF-16 code unit, case-sensitive.
    std::vector<std::pair<std::u16string, std::string>> keyed;
    keyed.reserve(titles.size());
    for (const auto& t : titles) keyed.emplace_back(pf::Text::toUTF16(t), t);
    // "Z" (0x5A) therefore comes before "a" (0x61), and equal titles keep their given order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    indexTitleArr_.clear();
    for (auto& [units, text] : keyed) indexTitleArr_.push_back(std::move(text));

    for (const auto& label : indexTitleLabelArr_) label->removeFromSuperview();
    indexTitleLabelArr_.clear();
    // An empty list leaves the strip without labels, and returning here keeps the row height below
    // from dividing by zero.
    if (indexTitleArr_.empty()) return;

    const ui::Float w = frame().size.width;
    // A strip 260 high with 26 titles gives rows of 10, so the label at position 3 starts at y 30.
    const ui::Float h = frame().size.height / static_cast<ui::Float>(indexTitleArr_.size());
    for (std::size_t i = 0; i < indexTitleArr_.size(); ++i) {
        std::shared_ptr<ui::Label> label;
        if (titleLabelGenerateBlock_) {
            // The maker gets the title its label will show.
            label = titleLabelGenerateBlock_(indexTitleArr_[i]);
        }
        if (!label) {
            label = ui::Label::create(ui::Rect(0, static_cast<ui::Float>(i) * h, w, h));
            label->setFont(ui::Font::systemFontOfSize(12));
            label->setTextColor(ThemeColorHelper::currentThemeColor());
            label->setTextAlignment(ui::TextAlignment::Center);
        }
        label->setTag(static_cast<long>(i));
        label->setText(indexTitleArr_[i]);
        indexTitleLabelArr_.push_back(label);
        addSubview(label);
    }
}

std::shared_ptr<ui::Label> IndexNavigatorView::getLabelTouchedBy(const ui::Touch& touch) const {
    // The labels are direct subviews, so their frames and this point share one coordinate system.
    ui::Point p = touch.locationInView(this);
    for (const auto& label : indexTitleLabelArr_) {
        if (label->frame().containsPoint(p)) return label;
    }
    return nullptr;
}

void IndexNavigatorView::touchAction(const ui::TouchSet& touches) {
    if (touches.empty()) return;
    // One touch of the set is enough; further fingers are ignored.
    auto label = getLabelTouchedBy(**touches.begin());
    if (!label) return;
    if (auto observer = delegate()) observer->selectedIndex(label->tag());
}

// No last index is remembered, so a finger moving inside one row reports the same index
// repeatedly.
void IndexNavigatorView::touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event*) { touchAction(touches); }
void IndexNavigatorView::touchesMovedWithEvent(const ui::TouchSet& touches, ui::Event*) { touchAction(touches); }
void IndexNavigatorView::touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event*) { touchAction(touches); }
void IndexNavigatorView::touchesCancelledWithEvent(const ui::TouchSet& touches, ui::Event*) { touchAction(touches); }

}  // namespace kvr
