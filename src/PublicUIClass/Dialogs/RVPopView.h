#pragma once
// A centred white card over a grey layer: a one-line title, a read-only content that
// scrolls when long, and "确 定" alone or with "取 消". The confirm callback's result
// decides whether the card closes.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Control;
class Label;
class TextView;
}  // namespace ui

namespace kvr {

class RVPopView;

class RVPopViewDelegate {
public:
    virtual ~RVPopViewDelegate() = default;
    virtual void popupControllerDidPresent(RVPopView& view) { (void)view; }
};

class RVPopView : public ui::View {
public:
    using ConfirmBlock = std::function<bool()>;
    using CancelBlock = std::function<void()>;

    static std::shared_ptr<RVPopView> initWithTitleContentIsShowCancelButton(const std::string& title,
                                                                            const std::string& content,
                                                                            bool isShowCancelButton);
    // 360 on a pad, the screen's width less 50 on a phone.
    static ui::Float cardWidth();

    void show();
    void dismiss();

    void setConfirmBlock(ConfirmBlock block) { confirmBlock_ = std::move(block); }
    void setCancelBlock(CancelBlock block) { cancelBlock_ = std::move(block); }
    // Kept (not weak): the pop-up owns its delegate.
    void setDelegate(std::shared_ptr<RVPopViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<RVPopViewDelegate>& delegate() const { return delegate_; }

    const std::shared_ptr<ui::Control>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::TextView>& contentTextView();
    // nullptr when the card has no cancel button.
    const std::shared_ptr<ui::Button>& cancleButton();
    const std::shared_ptr<ui::Button>& confirmButton();
    double buttonPaddingLeft() const { return buttonPaddingLeft_; }
    double contentHeight() const { return contentHeight_; }

protected:
    explicit RVPopView(const ui::Rect& frame) : View(frame) {}

private:
    void setUpPopupView();
    void actionButtonPressed(bool confirm);

    std::shared_ptr<ui::Control> overlayView_;
    std::string title_;
    std::string content_;
    bool isShowCancelButton_ = false;
    double buttonPaddingLeft_ = 0;
    double contentHeight_ = 0;
    std::shared_ptr<RVPopViewDelegate> delegate_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextView> contentTextView_;
    std::shared_ptr<ui::Button> cancleButton_;
    std::shared_ptr<ui::Button> confirmButton_;
    ConfirmBlock confirmBlock_;
    CancelBlock cancelBlock_;
};

}  // namespace kvr
