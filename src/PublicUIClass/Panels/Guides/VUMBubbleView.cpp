/*
 * Draws a grey bubble with an arrow and shows a list of tips in it one by one. For each tip,
 * initDefaultFrame() measures the text and picks the sides, then placeLabel() and bubblePath()
 * follow the isTop_ and isLeft_ it set. A tap reaches click() through the clear button over the
 * key window; it drops the first tip and shows the next, or hides the bubble, runs the finish
 * block and removes everything.
 */
#include "PublicUIClass/Panels/Guides/VUMBubbleView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
const ui::Color kBubbleGrey = ui::Color::rgba(0.596, 0.596, 0.6, 1);
constexpr ui::Float kStroke = 1;
constexpr ui::Float kRadius = 4;
constexpr ui::Float kArrowHalfWidth = 8;
ui::FontPtr tipFont() { return ui::Font::systemFontOfSize(14); }
}  // namespace

std::shared_ptr<VUMBubbleView> VUMBubbleView::initWithDataArray(const std::vector<VUMBubbleTip>& tips) {
    if (tips.empty()) return nullptr;
    auto bubble = initWithFrameAndContent(tips.front().frame, tips.front().content);
    bubble->items_ = tips;
    return bubble;
}

std::shared_ptr<VUMBubbleView> VUMBubbleView::initWithFrameAndContent(const ui::Rect& frame,
                                                                      const std::string& content) {
    auto bubble = ui::make<VUMBubbleView>(frame);
    // Set before initDefaultFrame(), which measures content_ to get the height.
    bubble->content_ = content;
    bubble->initDefaultFrame(frame);
    bubble->setOpaque(false);
    bubble->setBackgroundColor(ui::Color::clear());
    // The outline is computed from the bounds, so a new size needs a new drawing instead of a
    // stretched old one.
    bubble->setContentMode(ui::ContentMode::Redraw);
    bubble->contentLabel_ = ui::Label::create();
    bubble->contentLabel_->setFont(tipFont());
    bubble->contentLabel_->setTextColor(ui::Color::whiteColor());
    bubble->contentLabel_->setNumberOfLines(0);
    bubble->contentLabel_->setLineBreakMode(ui::LineBreakMode::WordWrap);
    bubble->contentLabel_->setBackgroundColor(ui::Color::clear());
    bubble->addSubview(bubble->contentLabel_);
    bubble->placeLabel();
    return bubble;
}

ui::Size VUMBubbleView::getSizeWithStringFontContentWidthContentHight(const std::string& text, const ui::FontPtr& font,
                                                                      ui::Float width, ui::Float height) {
    return BaseHelper::getSizeWithStringFontContentWidthContentHight(text, font, width, height);
}

ui::Float VUMBubbleView::getHeightWithContent(const std::string& text) {
    return getSizeWithStringFontContentWidthContentHight(text, tipFont(), kTextWidth, 0).height;
}

ui::Rect VUMBubbleView::initDefaultFrame(const ui::Rect& spot) {
    const ui::Rect screen = DialogAnimator::screenBounds();
    // The 30 covers the arrow's 8 plus 10 above and 12 below the text. On a 375 by 667 screen, a
    // spot at (300, 600) with h = 50 gives 500 > 375 and 650 > 574, so the bubble opens left and
    // upwards, with its origin at (100, 550).
    const ui::Float h = getHeightWithContent(content_) + 30;
    const ui::Float x = spot.origin.x, y = spot.origin.y;
    isLeft_ = x + kWidth > screen.size.width;
    isTop_ = y + h > screen.size.height - kBottomReserve;
    const ui::Rect placed(isLeft_ ? x - kWidth : x, isTop_ ? y - h : y, kWidth, h);
    setFrame(placed);
    setNeedsDisplay();
    return placed;
}

void VUMBubbleView::placeLabel() {
    contentLabel_->setText(content_);
    // Needs isTop_ from initDefaultFrame(). With the arrow on the upper edge the text starts 8
    // lower, at 18. The width matches the one used for measuring, so the lines wrap alike.
    contentLabel_->setFrame(ui::Rect(10, isTop_ ? 10 : 18, kTextWidth, getHeightWithContent(content_)));
}

void VUMBubbleView::showInViewAndShowBg(const std::shared_ptr<ui::View>& view, bool showBg) {
    if (!items_ || items_->empty() || !view) return;
    // The tap catcher goes in first, so that the bubble ends up above it when `view` is the key
    // window itself.
    if (showBg) addBgView(view);
    view->addSubview(sharedView());
}

void VUMBubbleView::addBgView(const std::shared_ptr<ui::View>&) {
    auto window = DialogAnimator::keyWindow();
    if (!window) return;
    bgButton_ = ui::Button::create(DialogAnimator::screenBounds());
    bgButton_->setBackgroundColor(ui::Color::clear());
    bgButton_->setAlpha(0.1);
    std::weak_ptr<VUMBubbleView> weak = sharedAs<VUMBubbleView>();
    bgButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->click();
        },
        ui::ControlEventTouchUpInside);
    window->addSubview(bgButton_);
}

void VUMBubbleView::updateFrameWithDataArray(const std::vector<VUMBubbleTip>& tips) {
    items_ = tips;
    if (tips.empty()) return;
    content_ = tips.front().content;
    initDefaultFrame(tips.front().frame);
    placeLabel();
}

void VUMBubbleView::click() {
    auto self = sharedAs<VUMBubbleView>();
    if (items_ && items_->size() > 1) {
        // The first entry is the tip on screen. Three tips shrink to two, then one; the tap on
        // that last one falls through to the ending below.
        std::vector<VUMBubbleTip> rest(items_->begin() + 1, items_->end());
        updateFrameWithDataArray(rest);
        setNeedsDisplay();
        return;
    }
    if (bgButton_) bgButton_->setHidden(true);
    setHidden(true);
    // Runs when the bubble is already hidden but not yet removed; `self` keeps it alive should the
    // callback release it.
    if (finishBlock_) finishBlock_();
    if (bgButton_) bgButton_->removeFromSuperview();
    removeFromSuperview();
}

std::shared_ptr<ui::BezierPath> VUMBubbleView::bubblePath() const {
    // The body is inset by the stroke width so its line stays within the view. At a height of 60
    // with the arrow up, the arrow edge is 7, the far edge 59 and the tip 0; with the arrow down
    // they are 51, 1 and 59. Swapping these values lets one sequence of points serve both
    // directions.
    const ui::Float w = bounds().size.width, h = bounds().size.height, s = kStroke, r = kRadius - kStroke;
    const ui::Float ax = isLeft_ ? w - kArrowInset : kArrowInset;
    auto path = ui::BezierPath::bezierPath();
    // The body's edge on the arrow's side, and the far edge.
    const ui::Float arrowEdge = isTop_ ? h - kArrowDepth - s : kArrowDepth - s;
    const ui::Float farEdge = isTop_ ? s : h - s;
    const ui::Float tipY = isTop_ ? h - s : 0;
    path->moveToPoint(ui::Point(kRadius + s, arrowEdge));
    path->addLineToPoint(ui::Point(ax - kArrowHalfWidth, arrowEdge));
    path->addLineToPoint(ui::Point(ax, tipY));
    path->addLineToPoint(ui::Point(ax + kArrowHalfWidth, arrowEdge));
    path->addArcToPoint(ui::Point(w - s, arrowEdge), ui::Point(w - s, farEdge), r);
    path->addArcToPoint(ui::Point(w - s, farEdge), ui::Point(s, farEdge), r);
    path->addArcToPoint(ui::Point(s, farEdge), ui::Point(s, arrowEdge), r);
    path->addArcToPoint(ui::Point(s, arrowEdge), ui::Point(kRadius + s, arrowEdge), r);
    path->closePath();
    return path;
}

void VUMBubbleView::drawRect(ui::GraphicsContext& ctx, const ui::Rect&) {
    auto path = bubblePath();
    ctx.setFillColor(kBubbleGrey);
    ctx.setStrokeColor(kBubbleGrey);
    ctx.setLineWidth(kStroke);
    ctx.setLineJoin(ui::LineJoin::Round);
    ctx.addPath(*path);
    ctx.fillPath();
    // Filling uses up the context's current path, as in Core Graphics, so it is added again for
    // the stroke.
    ctx.addPath(*path);
    ctx.strokePath();
}

}  // namespace kvr
