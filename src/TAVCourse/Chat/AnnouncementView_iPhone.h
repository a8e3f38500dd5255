/*
 * Keeps one notice in two layouts, wrapped to the screen width or on a single scrolling line, with
 * a cached size for each. Callers set the text with setContentWithAnimate and change layout with
 * setIsFullScreenWithAnimate, which drive the measuring and scrolling methods themselves.
 */
#pragma once
// The phone classroom's announcement strip (see AnnouncementView.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/View.h"

namespace pf {
class Timer;
}
namespace ui {
class Button;
class LayoutConstraint;
}

namespace kvr {

class Glyphet;

class AnnouncementView_iPhone : public ui::View {
public:
    // Compared with "greater than", so at one tick a second the strip closes on tick 31 at the
    // earliest.
    static constexpr std::int64_t kAnnouncementViewPhoneTicksBeforeClose = 30;
    static std::shared_ptr<AnnouncementView_iPhone> create() { return ui::make<AnnouncementView_iPhone>(); }
    ~AnnouncementView_iPhone() override;

    static ui::Size caculateSizeNormal(const std::string& text);
    static ui::Size caculateSizeForFullScreen(const std::string& text);

    void setContentWithAnimate(const std::string& text, bool animate);
    void setIsFullScreen(bool on) { setIsFullScreenWithAnimate(on, false); }
    void setIsFullScreenWithAnimate(bool on, bool animate);
    void close();
    void resetHeight(bool animate);
    void startScroll();
    void stopScroll();
    void scrollLabel();
    // 6 + the current layout's measured height + 6.
    double totalHeight() const;

    const std::string& content() const { return content_; }
    bool isFullScreen() const { return isFullScreen_; }
    bool isShow() const { return isShow_; }
    bool isScrolling() const { return isScrolling_; }
    std::int64_t nowTime() const { return nowTime_; }
    bool hasScrollTimer() const { return timerScroll_ != nullptr; }
    ui::Size sizeNormal() const { return sizeNormal_; }
    ui::Size sizeFullScreen() const { return sizeFullScreen_; }
    const std::shared_ptr<ui::View>& container() const { return container_; }
    const std::shared_ptr<Glyphet>& contentLb() const { return contentLb_; }
    const std::shared_ptr<Glyphet>& contentLbBak() const { return contentLbBak_; }
    const std::shared_ptr<ui::Button>& closeBtn() const { return closeBtn_; }

protected:
    AnnouncementView_iPhone() = default;
    void init() override;

private:
    // Looked up anew on each call, because the constraint belongs to the superview and may change
    // with it.
    std::shared_ptr<ui::LayoutConstraint> heightConstraint() const;
    void layoutContentLb(ui::Size size);

    std::shared_ptr<ui::View> container_;
    std::shared_ptr<Glyphet> contentLb_;
    std::shared_ptr<Glyphet> contentLbBak_;
    std::shared_ptr<ui::Button> closeBtn_;
    ui::Size sizeNormal_{};
    ui::Size sizeFullScreen_{};
    // The first label's width as read at the latest tick; a scroll pass takes its distance from
    // it.
    double maxConstant_ = 0;
    bool isScrolling_ = false;
    std::shared_ptr<pf::Timer> timerScroll_;
    // Ticks since the last startScroll, not clock time.
    std::int64_t nowTime_ = 0;
    bool isFullScreen_ = false;
    bool isShow_ = false;
    // The text as given, without the prefix that the labels show.
    std::string content_;
    // The first label's constraints now in container_, kept so that the next layout can remove
    // exactly these.
    std::vector<std::shared_ptr<ui::LayoutConstraint>> contentLbLayout_;
};

}  // namespace kvr
