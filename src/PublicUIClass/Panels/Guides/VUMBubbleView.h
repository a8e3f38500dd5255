#pragma once
// A grey speech-bubble tip pointing at a spot, white text inside. Given several tips it
// shows them in turn: each tap on the screen moves on, and after the last the bubble goes
// and the finish callback runs. It opens right or left, below or above its spot so that it
// stays on the screen.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace ui {
class BezierPath;
class Button;
class Label;
}  // namespace ui

namespace kvr {

// One tip: the spot is the frame's origin (its size is not used).
struct VUMBubbleTip {
    ui::Rect frame;
    std::string content;
};

class BubbleDelegate {
public:
    virtual ~BubbleDelegate() = default;
};

class VUMBubbleView : public ui::View {
public:
    static constexpr ui::Float kWidth = 200;
    static constexpr ui::Float kTextWidth = 190;
    static constexpr ui::Float kArrowDepth = 8;
    static constexpr ui::Float kArrowInset = 30;
    // Kept free at the bottom of the screen: a tab bar and a bar above it.
    static constexpr ui::Float kBottomReserve = 44 + 49;

    // nullptr for no tips.
    static std::shared_ptr<VUMBubbleView> initWithDataArray(const std::vector<VUMBubbleTip>& tips);
    static std::shared_ptr<VUMBubbleView> initWithFrameAndContent(const ui::Rect& frame, const std::string& content);

    // Only a bubble made from a list of tips shows; with `showBg` a tap catcher over the
    // key window moves through the tips.
    void showInViewAndShowBg(const std::shared_ptr<ui::View>& view, bool showBg);
    void addBgView(const std::shared_ptr<ui::View>& view);
    void click();
    void updateFrameWithDataArray(const std::vector<VUMBubbleTip>& tips);
    ui::Rect initDefaultFrame(const ui::Rect& spot);
    static ui::Float getHeightWithContent(const std::string& text);
    // Blank text: (0, 0); a limit of 0 is unlimited; each side rounded up.
    static ui::Size getSizeWithStringFontContentWidthContentHight(const std::string& text, const ui::FontPtr& font,
                                                                  ui::Float width, ui::Float height);
    // The outline drawn for the bubble's current size and sides.
    std::shared_ptr<ui::BezierPath> bubblePath() const;
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override;

    bool isTop() const { return isTop_; }
    bool isLeft() const { return isLeft_; }
    const std::string& content() const { return content_; }
    void setContent(const std::string& content) { content_ = content; }
    std::shared_ptr<BubbleDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<BubbleDelegate>& delegate) { delegate_ = delegate; }
    void setFinishBlock(std::function<void()> block) { finishBlock_ = std::move(block); }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Button>& backgroundButton() const { return bgButton_; }
    const std::optional<std::vector<VUMBubbleTip>>& items() const { return items_; }

protected:
    explicit VUMBubbleView(const ui::Rect& frame) : View(frame) {}

private:
    void placeLabel();

    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> bgButton_;
    bool isTop_ = false;
    bool isLeft_ = false;
    std::optional<std::vector<VUMBubbleTip>> items_;
    std::string content_;
    std::weak_ptr<BubbleDelegate> delegate_;
    std::function<void()> finishBlock_;
};

}  // namespace kvr
