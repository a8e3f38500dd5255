#pragma once
// The lesson announcement banners. The tablet one sits at the top of the chat panel: the
// heading "【公告】" over the wrapped text and a close button that tells the panel. The
// phone one is a strip of the classroom that sizes itself through the height constraint
// its host gave it; in the full-screen layout its one-line text scrolls sideways and the
// strip closes itself after 30 ticks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/View.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Chat/AnnouncementViewDelegate.h"

namespace pf {
class Timer;
}
namespace ui {
class Button;
class Label;
class LayoutConstraint;
}

namespace kvr {

class Glyphet;

class AnnouncementView : public ui::View, public CourseChatViewControllerBanner {
public:
    static constexpr const char* kAnnouncementViewHeading = "【公告】";
    static std::shared_ptr<AnnouncementView> create() { return ui::make<AnnouncementView>(ui::Rect{}); }
    // The same subviews at `frame`; the content is shown as by setContent.
    static std::shared_ptr<AnnouncementView> initWithFrameWithContent(const ui::Rect& frame, const std::string& content);

    // The text's height in the text label, measured at 196 points (15 pt, line spacing 5).
    static double caculateHeight(const std::string& text);
    // The banner height for a text: 35 + caculateHeight + 10.
    double totalHeight(const std::string& text) override;
    void setContent(const std::string& text) override;
    std::shared_ptr<ui::View> bannerView() override { return sharedView(); }
    void close();

    const std::string& content() const { return content_; }
    std::shared_ptr<AnnouncementViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<AnnouncementViewDelegate>& d) { delegate_ = d; }
    const std::shared_ptr<ui::Label>& titleLb() const { return titleLb_; }
    const std::shared_ptr<Glyphet>& contentLb() const { return contentLb_; }
    const std::shared_ptr<ui::Button>& closeBtn() const { return closeBtn_; }

protected:
    explicit AnnouncementView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> titleLb_;
    std::shared_ptr<Glyphet> contentLb_;
    std::shared_ptr<ui::Button> closeBtn_;
    std::string content_;
    std::weak_ptr<AnnouncementViewDelegate> delegate_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> layout_;
};

}  // namespace kvr
