#pragma once
// The tablet classroom's photo-offer panel: it slides up from the bottom edge with a
// thumbnail of the photo a participant sent, the question and "取消" / "接收", plus a close
// button. The panel only reports the answer; loading or refusing is the classroom's.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class CourseCommonAlertViewDelegate {
public:
    // What the close button answers: the offer is refused as the classroom's refusal
    // confirmation reports it, on no page.
    static constexpr const char* kCourseCommonAlertRefusedResult = "10";
    static constexpr std::int64_t kCourseCommonAlertNoPage = -1;

    virtual ~CourseCommonAlertViewDelegate() = default;
    // "取消", before the panel closes (its imageUrl still holds the offer).
    virtual void courseCommonAlertViewActionLeft() = 0;
    // "接收", at the same point.
    virtual void courseCommonAlertViewActionRight() = 0;
    // The close button, at the same point: the classroom sends the refusal with this
    // result and page, so the offering member does not wait for ever.
    virtual void courseCommonAlertViewActionCloseWithResultPageId(const std::string& result, std::int64_t pageId) = 0;
};

class CourseCommonAlertView : public ui::View {
public:
    static constexpr double kCourseCommonAlertOpenHeight = 188;

    static std::shared_ptr<CourseCommonAlertView> create() { return ui::make<CourseCommonAlertView>(); }

    std::shared_ptr<CourseCommonAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseCommonAlertViewDelegate>& delegate) { delegate_ = delegate; }
    // The offered photo's address; empty once closed.
    const std::string& imageUrl() const { return imageUrl_; }

    // Docks the panel closed on the view's bottom edge, 90 from its left, 300 wide.
    void showIn(const std::shared_ptr<ui::View>& view);
    // The question by the sender's role (3 the assistant), then setImageUrl.
    void setImageUrlAndRole(const std::string& url, std::int64_t role);
    // Keeps the address, shows the photo when it may be fetched, and opens the panel.
    void setImageUrl(const std::string& url);
    void showAnimate();
    void close();
    void actionLeft();
    void actionRight();
    void actionClose();
    bool isOpen() const;

    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& labelTips() const { return labelTips_; }
    const std::shared_ptr<ui::Button>& buttonLeft() const { return buttonLeft_; }
    const std::shared_ptr<ui::Button>& buttonRight() const { return buttonRight_; }
    const std::shared_ptr<ui::Button>& buttonClose() const { return buttonClose_; }

    void layoutSubviews() override;

protected:
    CourseCommonAlertView() = default;
    void init() override;

private:
    void initUI();
    void initContent();
    std::shared_ptr<ui::LayoutConstraint> heightConstraint() const;
    void animateToHeight(double height);

    std::weak_ptr<CourseCommonAlertViewDelegate> delegate_;
    std::string imageUrl_;
    std::shared_ptr<ui::View> container_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> labelTips_;
    std::shared_ptr<ui::Button> buttonLeft_, buttonRight_, buttonClose_;
};

}  // namespace kvr
