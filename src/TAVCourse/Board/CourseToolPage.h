/*
 * Declares the indicator view and the delegate that answers its arrows. The owner sets the
 * delegate, feeds in page numbers and, after a tap, decides itself whether the page changes.
 */
#pragma once
// The tool bar's page indicator: back and forward arrows around "n / m".

#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

// Both callbacks have empty bodies, so an implementer overrides just the ones it needs.
class CourseToolPageDelegate {
public:
    virtual ~CourseToolPageDelegate() = default;
    virtual void clickWithPrev() {}
    virtual void clickWithNext() {}
};

class CourseToolPage : public ui::View {
public:
    static std::shared_ptr<CourseToolPage> create(const ui::Rect& frame = {}) { return ui::make<CourseToolPage>(frame); }

    std::shared_ptr<CourseToolPageDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseToolPageDelegate>& delegate) { delegate_ = delegate; }
    // Not validated: index n shows n + 1.
    void setPageWithNowPageAndAllPage(int nowPage, int allPage);
    // Swaps the normal-state arrow images only; the highlighted ones stay as init set them.
    void setStyleWithFullScreen(bool fullScreen);
    // Public, so a caller can trigger the same delegate call as a tap on the arrow.
    void pagePrev();
    void pageNext();

    const std::shared_ptr<ui::Button>& prevButton() const { return prevButton_; }
    const std::shared_ptr<ui::Button>& nextButton() const { return nextButton_; }
    const std::shared_ptr<ui::Label>& nowPage() const { return nowPage_; }
    const std::shared_ptr<ui::Label>& middlePage() const { return middlePage_; }
    const std::shared_ptr<ui::Label>& allPage() const { return allPage_; }

    void layoutSubviews() override;

protected:
    explicit CourseToolPage(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    // Weak, so the view does not keep its delegate alive; whoever sets it must hold it elsewhere.
    std::weak_ptr<CourseToolPageDelegate> delegate_;
    std::shared_ptr<ui::Button> prevButton_, nextButton_;
    std::shared_ptr<ui::Label> nowPage_, middlePage_, allPage_;
    std::shared_ptr<ui::View> block_;
};

}  // namespace kvr
