#pragma once
// A pop-up menu: a dimming overlay with a white bar holding a centred row of square
// buttons (image, title or both). It scales and fades in and out and reports the chosen
// button; after a dismissal it stays in its host, invisible, until shown again.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"

namespace ui {
class ImageView;
class ViewController;
}  // namespace ui

namespace kvr {

class PopMenuView;

class PopMenuViewDelegate {
public:
    virtual ~PopMenuViewDelegate() = default;
    // A button was tapped (without an observer a tap changes nothing).
    virtual void popMenuViewDidSelectedIndex(PopMenuView& menu, long index) { (void)menu, (void)index; }
    // The menu was dismissed by a tap on the overlay.
    virtual void didInitialButtonState() {}
};

// One item of the dictionary form: "keyImage" and "keyTitle", either or both.
struct PopMenuItem {
    std::shared_ptr<ui::Image> keyImage;
    std::optional<std::string> keyTitle;
};

class PopMenuView : public ui::View {
public:
    static constexpr long kButtonTagBase = 100;
    static constexpr ui::Float kButtonSide = 80;
    static constexpr double kFadeDuration = 0.35;

    static std::shared_ptr<PopMenuView> initWithFrame(const ui::Rect& frame);

    void popMenuWithButtonDictionaryArray(const std::optional<std::vector<PopMenuItem>>& items);
    void popMenuWithImageArray(const std::vector<std::shared_ptr<ui::Image>>& images);
    // An index without an item is ignored; menus of the image form have no bar to change.
    void setMenuButtonIamgeWithIndexImageName(long index, const std::string& imageName);
    // Shows over the screen's root view.
    void showInView(const std::shared_ptr<ui::ViewController>& screen);
    void showInView(const std::shared_ptr<ui::View>& root);
    void disMiss();

    std::size_t dataCount() const { return dataCount_; }
    std::shared_ptr<PopMenuViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PopMenuViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<ui::View>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::ImageView>& bgView() const { return bgView_; }
    std::shared_ptr<ui::Button> buttonAtIndex(long index) const;

protected:
    explicit PopMenuView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    void creatTopBgView();
    void topPopMenuButtonAction(ui::Control& sender);
    void disMissOverlayView();
    void fadeIn();
    void fadeOut();
    ui::ButtonPtr makeButton(long index, std::size_t count, ui::Float y);

    std::weak_ptr<PopMenuViewDelegate> delegate_;
    std::shared_ptr<ui::View> overlayView_;
    std::shared_ptr<ui::ImageView> bgView_;
    std::vector<ui::ButtonPtr> buttons_;
    std::size_t dataCount_ = 0;
};

}  // namespace kvr
