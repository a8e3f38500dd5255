/*
 * Builds a row of equal columns from caption and icon pairs, draws the dividing lines and maps a
 * finished touch to a column number. The column count drives all three: createLabel, drawRect and
 * columnForX each divide the panel's width by nSumOfLine_, so pictures, lines and touches agree.
 */
#include "PublicUIClass/Menus/RectViewForMessage.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Touch.h"

namespace kvr {

std::shared_ptr<RectViewForMessage> RectViewForMessage::initWithFrameArShowSperaBg(const ui::Rect& frame,
                                                                                 std::vector<Entry> entries,
                                                                                 bool showSpera,
                                                                                 const std::string& bgName) {
    // Counted before entries is moved into the panel.
    const auto n = static_cast<std::int64_t>(entries.size());
    auto panel = ui::make<RectViewForMessage>(frame, std::move(entries), n, showSpera, bgName);
    panel->createLabel();
    return panel;
}

// Skips createLabel, so the panel has no background, icons or captions, yet it still reports
// touches by column.
std::shared_ptr<RectViewForMessage> RectViewForMessage::initWithFrameSumOfLine(const ui::Rect& frame,
                                                                             std::int64_t k) {
    return ui::make<RectViewForMessage>(frame, std::vector<Entry>{}, k + 1, false, std::string());
}

void RectViewForMessage::createLabel() {
    const ui::Float W = frame().size.width, H = frame().size.height;
    setBackgroundColor(ui::Color::whiteColor());
    auto background = ui::ImageView::create(bounds());
    background->setTag(kBackgroundTag);
    background->setImage(BaseHelper::imageFromBundleName("Base", bgName_));
    addSubview(background);
    // Guards the division below; an empty list leaves just the background.
    if (nSumOfLine_ <= 0) return;
    const ui::Float c = W / static_cast<ui::Float>(nSumOfLine_);
    const ui::Float u = H / 6;
    // The icon is a square limited by the column or half the height. For W = 320, H = 120 and 4
    // entries: c = 80, u = 20, s = 60, so the first icon is at x = 10, y = 20 and its caption
    // fills y = 80 to 120.
    const ui::Float s = std::min(c, 3 * u);
    for (std::size_t i = 0; i < arData_.size(); ++i) {
        const auto x = static_cast<ui::Float>(i) * c;
        auto icon = ui::ImageView::create(ui::Rect(x + (c - s) / 2, u, s, s));
        icon->setImage(arData_[i].second);
        icon->setTag(kFirstIconTag + static_cast<long>(i));
        addSubview(icon);
        auto caption = ui::Label::create(ui::Rect(x, icon->frame().maxY(), c - 1, 2 * u));
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setFont(ui::Font::systemFontOfSize(13));
        caption->setText(arData_[i].first);
        addSubview(caption);
    }
}

std::int32_t RectViewForMessage::columnForX(ui::Float x) const {
    if (nSumOfLine_ <= 0) return 0;
    const ui::Float c = frame().size.width / static_cast<ui::Float>(nSumOfLine_);
    if (c <= 0) return 0;
    // Truncates towards zero: with 80-point columns x = 170 gives 2, x = -10 still gives 0, and x
    // = 330 gives 4, one past the last of four.
    return static_cast<std::int32_t>(std::trunc(x / c));
}

void RectViewForMessage::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    if (!bSpera_ || nSumOfLine_ <= 1) return;
    const ui::Float W = frame().size.width, H = frame().size.height;
    ctx.setStrokeColor(ui::Color::gray());
    ctx.setLineWidth(0.5);
    // Inner borders only: four columns over 320 points get lines at 80, 160 and 240.
    for (std::int64_t i = 1; i < nSumOfLine_; ++i) {
        const ui::Float x = static_cast<ui::Float>(i) * W / static_cast<ui::Float>(nSumOfLine_);
        ctx.beginPath();
        ctx.moveToPoint(x, 0);
        ctx.addLineToPoint(x, H);
        ctx.strokePath();
    }
}

void RectViewForMessage::touchesBeganWithEvent(const ui::TouchSet&, ui::Event*) {}

void RectViewForMessage::touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event*) {
    if (touches.empty()) return;
    // One touch of the set is used, so several fingers lifted together give one report.
    const ui::Point p = (*touches.begin())->locationInView(this);
    if (auto observer = delegate()) observer->pressIndex(*this, columnForX(p.x));
}

}  // namespace kvr
