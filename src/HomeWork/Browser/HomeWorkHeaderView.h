/*
 * Declares the header bar and the delegate that hears its two buttons. Create it through one of
 * the factories, which fix the editing mode, then set the delegate and the page text. The bar owns
 * its controls but not its delegate.
 */
#pragma once
// The picture browser's header bar: close button, the page text ("2/5") and, in editing
// mode, the delete button.

#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class HomeWorkHeaderViewDelegate {
public:
    virtual ~HomeWorkHeaderViewDelegate() = default;
    // The empty bodies let a delegate override only the taps it cares about.
    virtual void homeWorkHeaderViewCloseBtnClicked(ui::Button& button) { (void)button; }
    virtual void homeWorkHeaderViewDeleteBtnClicked(ui::Button& button) { (void)button; }
};

class HomeWorkHeaderView : public ui::View {
public:
    static std::shared_ptr<HomeWorkHeaderView> create() { return initWithEditting(false); }
    static std::shared_ptr<HomeWorkHeaderView> initWithEditting(bool isEditting) {
        return ui::make<HomeWorkHeaderView>(isEditting);
    }

    bool isEditting() const { return isEditting_; }
    std::shared_ptr<HomeWorkHeaderViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<HomeWorkHeaderViewDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::Button>& closeBtn();
    const std::shared_ptr<ui::Label>& pageLb();
    // Creates the button even when the header is not in editing mode, but only an editing header
    // places it in the bar.
    const std::shared_ptr<ui::Button>& deleteBtn();
    void setPage(const std::string& text);

protected:
    explicit HomeWorkHeaderView(bool isEditting) : ui::View(ui::Rect{}), isEditting_(isEditting) {}
    void init() override;

private:
    void closeBtnClick();
    void deleteBtnClick();

    bool isEditting_ = false;
    // Held weakly: the owner must keep the delegate alive, or taps go unheard.
    std::weak_ptr<HomeWorkHeaderViewDelegate> delegate_;
    std::shared_ptr<ui::Button> closeBtn_;
    std::shared_ptr<ui::Label> pageLb_;
    std::shared_ptr<ui::Button> deleteBtn_;
};

}  // namespace kvr
