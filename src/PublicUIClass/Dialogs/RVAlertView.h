/*
 * Declares an alert that is built complete by one of three static functions, then put up with show
 * or showInView and taken down with dismiss. One of the functions takes a weakly held delegate
 * that is told the index of the pressed button; the other two take a callback per button, which
 * the alert stores. The getters hand out the live overlay, labels and buttons, so a holder of the
 * alert can adjust them.
 */
#pragma once
// A small alert card whose one to three buttons are filled, rounded colour blocks with
// white titles, laid out by fixed frames from the screen's width when it is built.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/View.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace ui {
// Declared by name only, since this header just holds shared pointers to them; code that calls
// their methods must include their own headers.
class Button;
class Control;
class Label;
}  // namespace ui

namespace kvr {

class RVAlertView;

class RVAlertViewDelegate {
public:
    virtual ~RVAlertViewDelegate() = default;
    // Has an empty body rather than being pure, so a delegate may leave it out; the void casts
    // only silence unused-parameter warnings.
    virtual void alertViewDidSelectedIndex(RVAlertView& alertView, long index) { (void)alertView, (void)index; }
};

class RVAlertView : public ui::View {
public:
    using Action = std::function<void()>;
    using ButtonCallback = std::function<void(const std::shared_ptr<ui::Button>& first,
                                              const std::shared_ptr<ui::Button>& second)>;
    using ButtonsCallback = std::function<void(const std::shared_ptr<ui::Button>&, const std::shared_ptr<ui::Button>&,
                                               const std::shared_ptr<ui::Button>&)>;

    static std::shared_ptr<RVAlertView> initWithTitleMessageDelegateButtonTitlesColors(
        const std::optional<std::string>& title, const std::optional<std::string>& message,
        const std::weak_ptr<RVAlertViewDelegate>& delegate,
        const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors);
    // "确定" (0) and "取消" (1).
    static std::shared_ptr<RVAlertView> initWithTitleMessageButtonCallbackConfirmCancel(
        const std::optional<std::string>& title, const std::optional<std::string>& message,
        ButtonCallback buttonCallback, Action confirm, Action cancel);
    // "保存" (0), "不保存" (1) and "取消" (2).
    static std::shared_ptr<RVAlertView> initWithTitleMessageButtonSavebackSaveNosaveCancel(
        const std::optional<std::string>& title, const std::optional<std::string>& message,
        ButtonsCallback buttonSaveback, Action save, Action nosave, Action cancel);

    // In the last window of the application.
    void show();
    void showInView(const std::shared_ptr<ui::View>& view);
    void dismiss();

    bool canCancelTouch() const { return canCancelTouch_; }
    // True also lets an overlay tap close the alert (setting false later keeps that).
    void setCanCancelTouch(bool on);
    // An empty optional means that no title was given, which differs from a title that is an empty
    // string.
    const std::optional<std::string>& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    // Null when no delegate was set or the delegate has been destroyed, so test the result before
    // using it.
    std::shared_ptr<RVAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<RVAlertViewDelegate>& delegate) { delegate_ = delegate; }

    // These getters return references to members, which end with the alert. Copy the shared
    // pointer or the vector to keep it longer.
    const std::shared_ptr<ui::Control>& overlayView() const { return overlayView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return messageLabel_; }
    const std::vector<std::shared_ptr<ui::Button>>& buttons() const { return buttons_; }
    const std::vector<ButtonTitleColor>& btnTitleArray() const { return btnTitleArray_; }

protected:
    // Protected, so outside code gets an alert from the static functions, already owned by a
    // shared pointer.
    explicit RVAlertView(const ui::Rect& frame) : View(frame) {}

private:
    static std::shared_ptr<RVAlertView> make(const std::optional<std::string>& title,
                                             const std::optional<std::string>& message,
                                             std::vector<ButtonTitleColor> entries);
    void setup();
    void configTitle(ui::Float& h);
    void configMessage(ui::Float& h);
    std::shared_ptr<ui::Button> getBtn();
    void selectBtn(ui::Button& button);

    std::shared_ptr<ui::Control> overlayView_;
    bool isMultiButton_ = false;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> messageLabel_;
    std::vector<ButtonTitleColor> btnTitleArray_;
    std::size_t btnCount_ = 0;
    ButtonCallback selfButtonCallback_;
    Action selfConfirm_;
    Action selfCancel_;
    ButtonsCallback selfButtonSaveBack_;
    Action selfSave_;
    Action selfNoSave_;
    bool canCancelTouch_ = false;
    // Kept apart from canCancelTouch_ because closing by an overlay tap, once turned on, outlasts
    // a later false.
    bool overlayCloses_ = false;
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    // Weak, so the alert does not keep its delegate alive; some other owner has to.
    std::weak_ptr<RVAlertViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
};

}  // namespace kvr
