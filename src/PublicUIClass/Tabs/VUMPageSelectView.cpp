#include "PublicUIClass/Tabs/VUMPageSelectView.h"

#include <cfloat>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/Tabs/BasePageSelectorTitleLabel.h"

namespace kvr {

namespace {
constexpr ui::Float kTitleHeight = 30;
ui::Color lineGrey() { return ui::Color::rgb255(221, 221, 221); }
}  // namespace

VUMPageSelectView::VUMPageSelectView(const ui::Rect& frame)
    : ui::View(frame), markColor_(UIColorCategory::colorWithHexadecimal("fa4848")) {}

VUMPageSelectView::~VUMPageSelectView() { std::fprintf(stderr, "%s[行号:%d] VUMPageSelectView dealloc\n", __func__, __LINE__); }

std::shared_ptr<VUMPageSelectView> VUMPageSelectView::initWithFrame(const ui::Rect& frame) {
    return ui::make<VUMPageSelectView>(frame);
}

ui::Color VUMPageSelectView::selectedColor() const {
    return selectedTitleColor_.value_or(ui::Color::rgb255(0, 181, 141));
}

ui::Color VUMPageSelectView::normalColor() const { return normalTitleColor_.value_or(ui::Color::black()); }

std::shared_ptr<BasePageSelectorTitleLabel> VUMPageSelectView::titleAt(long index) const {
    if (index < 1 || index > static_cast<long>(lablesArray_.size())) return nullptr;
    return lablesArray_[static_cast<std::size_t>(index - 1)];
}

void VUMPageSelectView::setTitlesArray(const std::vector<std::string>& titles) {
    if (lablesArray_.empty()) {
        if (titles.empty()) return;
        titlesArray_ = titles;
        setupUI();
        return;
    }
    titlesArray_ = titles;
    for (auto& label : lablesArray_) label->setFont(titleFont_);
    // Only the tabs that exist take a new text.
    for (std::size_t i = 0; i < titles.size() && i < lablesArray_.size(); ++i)
        lablesArray_[i]->setTitleContentStr(titles[i]);
}

void VUMPageSelectView::setupUI() {
    ui::Float W = frame().size.width, H = frame().size.height;
    std::size_t n = titlesArray_.size();
    if (!titleFont_) setTitleFont(ui::Font::systemFontOfSize(16));
    selectIndex_ = 1;
    lablesArray_.clear();
    widthArrays_.clear();
    tabWidth_ = W / static_cast<ui::Float>(n);
    ui::Float labelWidth = (W - static_cast<ui::Float>(n - 1)) / static_cast<ui::Float>(n);
    std::weak_ptr<VUMPageSelectView> weak = sharedAs<VUMPageSelectView>();
    for (std::size_t i = 0; i < n; ++i) {
        ui::Float fi = static_cast<ui::Float>(i);
        auto label = BasePageSelectorTitleLabel::initWithFrame(
            ui::Rect(tabWidth_ * fi + fi, (H - kTitleHeight) / 2, labelWidth, kTitleHeight));
        label->setTitleContentStr(titlesArray_[i]);
        label->setFont(titleFont_);
        label->setTag(static_cast<long>(i) + 1);
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setUserInteractionEnabled(true);
        long tag = static_cast<long>(i) + 1;
        label->addGestureRecognizer(ui::TapGestureRecognizer::create([weak, tag](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->tapGestureAction(tag);
        }));
        label->setMarkContnetColor(markColor_);
        auto dot = ui::View::create(ui::Rect(labelWidth - 20, 5, 10, 10));
        dot->setBackgroundColor(ui::Color::clear());
        dot->layer()->setCornerRadius(5);
        dot->setClipsToBounds(true);
        dot->setHidden(true);
        label->addSubview(dot);
        addSubview(label);
        lablesArray_.push_back(label);
    }
    measureWidths();
    lablesArray_.front()->setTextColor(selectedColor());

    topSeparateLineView_ = ui::View::create(ui::Rect(0, 0, W, 1));
    topSeparateLineView_->setBackgroundColor(lineGrey());
    topSeparateLineView_->setHidden(true);
    addSubview(topSeparateLineView_);

    bottomLineImageView_ = ui::View::create(ui::Rect(bottomLineOffsetX_, H - indicatorHeight_, W, 1));
    bottomLineImageView_->setBackgroundColor(lineGrey());
    addSubview(bottomLineImageView_);

    if (needMarginLine_) {
        for (std::size_t i = 1; i < n; ++i) {
            ui::Float fi = static_cast<ui::Float>(i);
            auto line = ui::View::create(ui::Rect(tabWidth_ * fi + fi, 7, 1, 25));
            line->setBackgroundColor(ui::Color::lightGray());
            addSubview(line);
        }
    }

    indicateLabel_ = ui::View::create(ui::Rect(0, H - indicatorHeight_, tabWidth_, indicatorHeight_));
    indicateLabel_->setBackgroundColor(indicatorColor_);
    addSubview(indicateLabel_);
    refitFirstTabInTextMode();
}

void VUMPageSelectView::calculateTextWidthWithTitleStrAddTitleHeight(const std::string& title, ui::Float height) {
    ui::Size size = BaseHelper::getSizeWithStringFontContentWidthContentHight(title, titleFont_, tabWidth_, height);
    widthArrays_.push_back(size.width + 15);
}

void VUMPageSelectView::measureWidths() {
    widthArrays_.clear();
    for (auto& label : lablesArray_) calculateTextWidthWithTitleStrAddTitleHeight(label->titleContentStr(), kTitleHeight);
}

ui::Float VUMPageSelectView::startOffsetXWithTitleWidth(ui::Float width) const {
    return static_cast<ui::Float>(selectIndex_ - 1) * tabWidth_ + (tabWidth_ - width) / 2;
}

void VUMPageSelectView::updateIndicatorStartXNewWidth(ui::Float x, ui::Float width) {
    if (!indicateLabel_) return;
    ui::Rect f = indicateLabel_->frame();
    indicateLabel_->setFrame(ui::Rect(x, f.origin.y, width, f.size.height));
}

void VUMPageSelectView::moveIndicatorToSelection() {
    std::size_t s = static_cast<std::size_t>(selectIndex_ - 1);
    if (isIndicatorAndTextWidth_ && s < widthArrays_.size()) {
        ui::Float w = widthArrays_[s];
        updateIndicatorStartXNewWidth(startOffsetXWithTitleWidth(w), w);
    } else {
        updateIndicatorStartXNewWidth(static_cast<ui::Float>(selectIndex_ - 1) * tabWidth_, tabWidth_);
    }
}

void VUMPageSelectView::refitFirstTabInTextMode() {
    if (isIndicatorAndTextWidth_ && selectIndex_ == 1 && !lablesArray_.empty()) moveIndicatorToSelection();
}

void VUMPageSelectView::tapGestureAction(long tag) {
    std::fprintf(stderr, "%s[行号:%d] tag-----%ld\n", __func__, __LINE__, tag);
    if (tag == selectIndex_ || !titleAt(tag)) return;
    leaveSelectedTab(tag);
    if (auto d = delegate()) d->pageSelectViewDidChangeSelectIndex(*this, tag);
    animateToSelectedTab();
}

void VUMPageSelectView::leaveSelectedTab(long index) {
    if (auto previous = titleAt(selectIndex_)) {
        previous->setTextColor(normalColor());
        previous->changePageSelectedTitle();
    }
    selectIndex_ = index;
}

void VUMPageSelectView::animateToSelectedTab() {
    std::weak_ptr<VUMPageSelectView> weak = sharedAs<VUMPageSelectView>();
    ui::View::animateWithDurationAnimations(0.3, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->moveIndicatorToSelection();
        if (auto label = self->titleAt(self->selectIndex_)) {
            label->setTextColor(self->selectedColor());
            label->changePageSelectedTitle();
        }
    });
}

void VUMPageSelectView::setPageSelectedWithIndexNeedDelegate(long index, bool needDelegate) {
    if (!titleAt(index)) return;
    // Made even when the tab is already selected.
    leaveSelectedTab(index);
    animateToSelectedTab();
    if (needDelegate)
        if (auto d = delegate()) d->pageSelectViewDidChangeSelectIndex(*this, index);
}

void VUMPageSelectView::changePageSelectedTitleWithIndexTargetStr(long index, const std::string& count) {
    auto label = titleAt(index);
    if (!label) return;
    label->setMarkCountTipsContentStr(pf::Text::leadingInteger(count).value > 0 ? count : "");
    label->changePageSelectedTitle();
}

void VUMPageSelectView::changePageSelectedTitleWithTargetTitleArrays(const std::vector<std::string>& counts) {
    if (counts.empty()) return;
    for (std::size_t i = 0; i < lablesArray_.size() && i < counts.size(); ++i) {
        lablesArray_[i]->setMarkCountTipsContentStr(counts[i]);
        lablesArray_[i]->changePageSelectedTitle();
    }
}

void VUMPageSelectView::setSelectFlagIndexShow(std::size_t index, bool show) {
    if (index >= lablesArray_.size()) return;
    for (auto& dot : lablesArray_[index]->subviews()) {
        dot->setBackgroundColor(ui::Color::red());
        dot->setHidden(!show);
    }
}

void VUMPageSelectView::setTitleFont(ui::FontPtr font) {
    titleFont_ = std::move(font);
    measureWidths();
    for (auto& label : lablesArray_) label->setFont(titleFont_);
    refitFirstTabInTextMode();
}

void VUMPageSelectView::setIsIndicatorAndTextWidth(bool on) {
    isIndicatorAndTextWidth_ = on;
    measureWidths();
    refitFirstTabInTextMode();
}

void VUMPageSelectView::setIndicatorColor(std::optional<ui::Color> color) {
    indicatorColor_ = color;
    if (indicateLabel_) indicateLabel_->setBackgroundColor(color);
}

void VUMPageSelectView::setIndicatorHeight(ui::Float height) {
    indicatorHeight_ = height;
    if (!indicateLabel_) return;
    ui::Rect f = indicateLabel_->frame();
    indicateLabel_->setFrame(ui::Rect(f.origin.x, frame().size.height - height, f.size.width, height));
}

void VUMPageSelectView::setSelectedTitleColor(std::optional<ui::Color> color) {
    selectedTitleColor_ = color;
    if (!lablesArray_.empty()) lablesArray_.front()->setTextColor(selectedColor());
}

void VUMPageSelectView::setNormalTitleColor(std::optional<ui::Color> color) {
    normalTitleColor_ = color;
    for (std::size_t i = 1; i < lablesArray_.size(); ++i) lablesArray_[i]->setTextColor(normalColor());
}

void VUMPageSelectView::setLabelColor(std::optional<ui::Color> color) {
    labelColor_ = color;
    for (auto& label : lablesArray_) label->setBackgroundColor(color);
}

void VUMPageSelectView::setMarkColor(const ui::Color& color) {
    markColor_ = color;
    for (auto& label : lablesArray_) label->setMarkContnetColor(color);
}

void VUMPageSelectView::setIsNeedBottomLine(bool on) {
    isNeedBottomLine_ = on;
    if (bottomLineImageView_) bottomLineImageView_->setHidden(!on);
}

void VUMPageSelectView::setHasTopSeparateLine(bool on) {
    hasTopSeparateLine_ = on;
    if (topSeparateLineView_) topSeparateLineView_->setHidden(!on);
}

void VUMPageSelectView::setBottomLineOffsetX(ui::Float x) {
    bottomLineOffsetX_ = x;
    if (!bottomLineImageView_) return;
    ui::Rect f = bottomLineImageView_->frame();
    bottomLineImageView_->setFrame(ui::Rect(x, f.origin.y, frame().size.width - 2 * x, f.size.height));
}

}  // namespace kvr
