#pragma once
// An alert whose body is a view the caller supplies (a scroll view with long content, say)
// under an optional title and above a row of item buttons, in an alert window of its own
// above every other window. One alert of this kind is up at a time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"

namespace ui {
class Button;
class Label;
class Window;
}  // namespace ui

namespace kvr {

class RVScrollviewAlertView : public ui::View {
public:
    static constexpr long kAlertTag = 13692;
    static constexpr ui::Float kBarHeight = 51;

    // The cancel item is the first button; the others end at the first null item.
    static std::shared_ptr<RVScrollviewAlertView> initWithTitleContentViewCancelButtonItemOtherButtonItems(
        const std::optional<std::string>& title, const std::shared_ptr<ui::View>& contentView,
        const KVRAlertButtonItemPtr& cancelButtonItem, const std::vector<KVRAlertButtonItemPtr>& otherButtonItems);

    // The shared alert window while one exists.
    static std::shared_ptr<ui::Window> scrollviewAlertView();

    void show();
    void dismiss();
    void setContentView(const std::shared_ptr<ui::View>& view);
    void updateLayout();

    const std::optional<std::string>& title() const { return title_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    // The vertical lines between buttons.
    const std::vector<std::shared_ptr<ui::View>>& buttonLines() const { return buttonLines_; }
    bool manualDisMiss() const { return manualDisMiss_; }
    void setManualDisMiss(bool on) { manualDisMiss_ = on; }
    bool alreadyExist() const { return alreadyExist_; }
    void setAlreadyExist(bool on) { alreadyExist_ = on; }

protected:
    explicit RVScrollviewAlertView(const ui::Rect& frame) : View(frame) {}

private:
    void initSubViews();
    void buttonClicked(ui::Button& button);

    std::optional<std::string> title_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> contentView_;
    bool manualDisMiss_ = false;
    bool alreadyExist_ = false;
    std::vector<KVRAlertButtonItemPtr> items_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::vector<std::shared_ptr<ui::View>> buttonLines_;
    ui::Float contentTop_ = 0;
};

}  // namespace kvr
