/*
 * Declares the failure view and the delegate that hears of a tap on its button. The view starts no
 * reload itself: it only forwards the tap.
 */
#pragma once
// "课件加载失败" with a "重试" button, over a courseware page whose picture did not load.

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class CourseWareLoadErrorDelegate {
public:
    virtual ~CourseWareLoadErrorDelegate() = default;
    // The empty default body lets a delegate ignore the tap.
    virtual void courseWareLoadErrorClick() {}
};

// create goes through ui::make and the constructor is protected, so callers get the view as a
// shared pointer, which the weak pointer taken in init relies on.
class CourseWareLoadError : public ui::View {
public:
    static std::shared_ptr<CourseWareLoadError> create(const ui::Rect& frame = {}) {
        return ui::make<CourseWareLoadError>(frame);
    }
    std::shared_ptr<CourseWareLoadErrorDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseWareLoadErrorDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<ui::ImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<ui::View>& rightView() const { return rightView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Button>& actionButton() const { return actionButton_; }

    void layoutSubviews() override;

protected:
    explicit CourseWareLoadError(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    // Weak, so the view does not keep its delegate alive; delegate() returns null once that is
    // gone.
    std::weak_ptr<CourseWareLoadErrorDelegate> delegate_;
    std::shared_ptr<ui::ImageView> logoView_;
    std::shared_ptr<ui::View> rightView_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::Button> actionButton_;
};

}  // namespace kvr
